/*
 * Moves a picture through a list of waypoints read in Init, blending position and grey tint
 * between the previous waypoint and the next. A "move" message starts the travel; Update then
 * alternates between travelling and waiting by itself until the index runs past the list and
 * drawing stops. Init has to run first, because the waypoints are stored as absolute positions
 * built from the descriptor's.
 */
#include "game/quest/objects/QuestBookPolka.h"

#include <algorithm>

#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/objects/BankaLid.h"
#include "game/quest/objects/ObjectRecords.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

void QuestBookPolka::Init()
{
    position = descriptor->GetPosition();
    color = Color(255, 255, 255, 255);
    moves.clear();
    auto document = Xml::LoadDocument(BankaLid::kSettingsFile);
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    const TiXmlElement* list = root ? root->FirstChildElement("Moves") : nullptr;
    for (const TiXmlElement* key = list ? list->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement()) {
        ShelfMove move;
        move.grey = math::Clamp(0, 255, Xml::ReadInt(key, "color"));
        move.time = Xml::ReadFloat(key, "time");
        move.wait = Xml::ReadFloat(key, "wait");
        // Offsets in the settings are relative to the descriptor's position, so placing the object
        // elsewhere shifts the whole path with it.
        move.position = position + FPoint(Xml::ReadFloat(key, "deltaX"), Xml::ReadFloat(key, "deltaY"));
        moves.push_back(move);
    }
}

void QuestBookPolka::AcceptMessage(std::string text)
{
    // A finished shelf, or one with no travel, has no move to read.
    if (text == "move" && state != 3 && moves.size() >= 2 && index < static_cast<int>(moves.size()))
        state = 2;
}

void QuestBookPolka::Update(float dt)
{
    if (state == 2) {
        // Reading index and index - 1 unchecked relies on index starting at 1 and on state 2 being
        // entered only while index is below the list size. Waypoint 0 is thus just a starting
        // point, and its time and wait go unread.
        const ShelfMove& cur = moves[static_cast<std::size_t>(index)];
        const ShelfMove& prev = moves[static_cast<std::size_t>(index) - 1];
        time += dt;
        // A travel time of 0 or less arrives at once.
        const float f = cur.time > 0.0f ? std::min(1.0f, time / cur.time) : 1.0f;
        position = prev.position + (cur.position - prev.position) * f;
        const auto g = static_cast<std::uint8_t>(math::LerpInt(prev.grey, cur.grey, f));
        color = Color(g, g, g, 255);
        if (time > cur.time) {
            ++index;
            state = 1;
            time = 0.0f;
        }
    } else if (state == 1) {
        time += dt;
        // The wait read here belongs to the waypoint about to be approached, not to the one just
        // reached.
        if (index < static_cast<int>(moves.size()) && time > moves[static_cast<std::size_t>(index)].wait) {
            state = 2;
            time = 0.0f;
        }
    }
    // Past the last waypoint; a shelf without any stays where it is.
    if (!moves.empty() && index > static_cast<int>(moves.size()) - 1)
        state = 3;
}

void QuestBookPolka::Draw()
{
    Render::Texture* texture = descriptor->GetTexture();
    if (state == 3 || !texture)
        return;
    const IRect rect = texture->GetRect();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    Render::device->Translate(math::Vector3(-rect.width * 0.5f, -rect.height * 0.5f, 0.0f));
    Render::PushColor(color);
    texture->Draw(IPoint(0, 0));
    Render::PopColor();
    Render::device->PopMatrix();
}

bool QuestBookPolka::SaveState()
{
    if (!QuestItem::SaveState())
        return false;
    // Index and time are not written, so a journey cannot be resumed from a save.
    std::int32_t s = state;
    return SerializeInt(s);
}

bool QuestBookPolka::LoadState()
{
    if (!QuestItem::LoadState())
        return false;
    std::int32_t s = 0;
    if (!SerializeInt(s))
        return false;
    // Checked before state is assigned, so a refused record leaves the current state alone.
    if (s < 0 || s > 3)
        return RefuseRecord(objectId, "shelf state");
    // A shelf that had started moving is gone after a load.
    state = s == 0 ? 0 : 3;
    return true;
}

}  // namespace Quest
