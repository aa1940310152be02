/*
 * Moves a jar, built from two quest items, and its lid along named curves read from XML.
 * PlayAnimation selects a set of curves, and Update turns its progress into one offset and one
 * angle, which both items read when they place and tilt their pictures. The item with the id
 * "banka_down" is the one that advances the shared record, and the other draws the lid. Opening
 * ends the curves and hands over to a particle effect.
 */
#include "game/quest/objects/BankaLid.h"

#include <cstring>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/objects/ObjectRecords.h"
#include "particles/ParticleEffectWrapper.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

using Node = rapidxml::xml_node<char>;

// Leaves the device matrix changed, so it belongs between PushMatrix and PopMatrix. The hinge is
// in the coordinates of the picture being drawn.
void Rotate(const FPoint& hinge, float angle)
{
    Render::device->Translate(math::Vector3(hinge.x, hinge.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Translate(math::Vector3(-hinge.x, -hinge.y, 0.0f));
}

}  // namespace

BankaLid::BankaLid() = default;
BankaLid::~BankaLid() = default;

bool BankaLid::Load()
{
    int size = 0;
    std::unique_ptr<char[]> text = ReadWholeFile(kSettingsFile, &size, 1);
    texture = Core::resourceManager.GetTexture("krishkaTexture");
    // The reset comes before the check of the text, so a failed read still leaves a closed lid
    // with no animations.
    state = 0;
    current.clear();
    angle = 0.0f;
    animations.clear();
    offset = FPoint(0.0f, 0.0f);
    if (!text) {
        Log::Instance().WriteError("Quest settings", std::string(kSettingsFile) + " cannot be read");
        return false;
    }
    // The parser needs zero-terminated text, so the buffer must have room for one byte past size.
    text[size] = '\0';
    return Parse(text.get());
}

bool BankaLid::Load(const char* text, std::size_t size)
{
    // rapidxml writes into the text it parses, so the caller's constant text is copied first, with
    // the terminating zero added.
    std::vector<char> copy(text, text + size);
    copy.push_back('\0');
    texture = Core::resourceManager.GetTexture("krishkaTexture");
    state = 0;
    current.clear();
    angle = 0.0f;
    animations.clear();
    offset = FPoint(0.0f, 0.0f);
    return Parse(copy.data());
}

bool BankaLid::Parse(char* text)
{
    // The nodes point into the text and are good only within this call; what outlives it is copied
    // into strings, numbers and curves.
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(text);
    } catch (const rapidxml::parse_error& error) {
        Log::Instance().WriteError("Quest settings", std::string(kSettingsFile) + " does not parse: " + error.what());
        return false;
    }
    const Node* root = document.first_node();
    if (!root) {
        Log::Instance().WriteError("Quest settings", std::string(kSettingsFile) + " has no root element");
        return false;
    }
    if (const Node* textures = root->first_node("Textures")) {
        for (const Node* t = textures->first_node("texture2D"); t; t = t->next_sibling("texture2D"))
            if (Xml::RapidReadString(t, "id") == "krishkaTexture")
                lidPosition = FPoint(Xml::RapidReadFloat(t, "x"), Xml::RapidReadFloat(t, "y"));
    }
    // The resting place is kept apart, because Update rebuilds lidPosition from it each time.
    // Adding to lidPosition itself would pile the offsets up.
    basePosition = lidPosition;
    if (const Node* splines = root->first_node("Splines")) {
        for (const Node* s = splines->first_node("spline"); s; s = s->next_sibling("spline")) {
            BankaLidAnimation animation;
            animation.duration = Xml::RapidReadFloat(s, "time");
            for (const Node* key = s->first_node("key"); key; key = key->next_sibling("key")) {
                // Key times are fractions of the whole animation, not seconds: Update looks the
                // curves up with a progress between 0 and 1.
                const float t = Xml::RapidReadFloat(key, "time");
                animation.xCurve.AddKey(t, Xml::RapidReadFloat(key, "x"));
                animation.yCurve.AddKey(t, Xml::RapidReadFloat(key, "y"));
                animation.angleCurve.AddKey(t, Xml::RapidReadFloat(key, "angle"));
            }
            const std::string name = Xml::RapidReadString(s, "name");
            // The first animation of a name is kept; a later one is reported and dropped.
            if (animations.count(name) != 0) {
                ErrorMessage("Две анимации банки с именем: " + name);
                continue;
            }
            animations.emplace(name, std::move(animation));
        }
    }
    if (const Node* effect = root->first_node("effectOpen"))
        openEffect = std::make_shared<ParticleEffectWrapper>(
            Xml::RapidReadString(effect, "name"),
            FPoint(Xml::RapidReadFloat(effect, "x"), Xml::RapidReadFloat(effect, "y")));
    offset = FPoint(0.0f, 0.0f);
    return true;
}

// A known name starts from the beginning, even if it is already playing. An unknown one leaves the
// current animation running.
bool BankaLid::PlayAnimation(const std::string& name)
{
    auto found = animations.find(name);
    if (found == animations.end())
        return false;
    current = name;
    found->second.progress = 0.0f;
    found->second.finished = false;
    return true;
}

void BankaLid::Update(float dt)
{
    if (state == 0 && !current.empty()) {
        auto found = animations.find(current);
        if (found == animations.end()) {
            current.clear();
            return;
        }
        BankaLidAnimation& a = found->second;
        if (!a.finished) {
            // A time of 0 or less reaches the last key in this update.
            a.progress = a.duration > 0.0f ? a.progress + dt / a.duration : 2.0f;
            // With a duration of 2 seconds, an update of 0.5 adds 0.25. Progress of exactly 1 is
            // not yet finished and takes one more update.
            if (a.progress > 1.0f)
                a.finished = true;
        }
        // Progress can overshoot 1 in the last step, so the lookup is held to the end of the
        // curves.
        const float p = std::min(1.0f, std::max(0.0f, a.progress));
        angle = a.angleCurve.ValueAt(p);
        offset = FPoint(a.xCurve.ValueAt(p), a.yCurve.ValueAt(p));
        lidPosition = basePosition + offset;
        // Cleared only after the last pose has been taken, so the jar keeps that offset and angle
        // until another animation plays.
        if (a.finished)
            current.clear();
    } else if (state == 1) {
        offset = FPoint(0.0f, 0.0f);
        if (openEffect && !openEffect->IsFinished())
            openEffect->Update(dt);
    }
}

void BankaLid::Draw()
{
    if (state == 0) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(lidPosition.x, lidPosition.y, 0.0f));
        // The lid tips over one of two hinges, chosen by the sign of the angle. An angle of 0
        // takes the second, where a turn of 0 changes nothing.
        Rotate(angle > 0.0f ? FPoint(-10.0f, -95.0f) : FPoint(68.0f, -99.0f), angle);
        if (texture)
            texture->Draw(IPoint(0, 0));
        Render::device->PopMatrix();
    } else if (openEffect && !openEffect->IsFinished()) {
        openEffect->Draw();
    }
}

namespace Quest {

QuestBankaItem::QuestBankaItem(QuestItemDescriptor* d, BankaLid* l) : QuestItemMessage(d), lid(l)
{
    // The stored centre as it stands now, not a fresh scan of the picture.
    restOffset = d->GetPosition().ToIPoint() - d->GetStoredOpaqueCentre();
    drawPosition = FPoint(static_cast<float>(restOffset.x), static_cast<float>(restOffset.y));
}

void QuestBankaItem::Update(float dt)
{
    // Only one of the two items advances the lid; if both did, the animation would run at double
    // speed. An item updated before the back part still uses the previous offset.
    if (objectId == "banka_down")
        lid->Update(dt);
    drawPosition = lid->offset + FPoint(static_cast<float>(restOffset.x), static_cast<float>(restOffset.y));
}

void QuestBankaItem::Draw()
{
    const bool back = objectId == "banka_down";
    const bool positive = lid->angle > 0.0f;
    FPoint hinge;
    // Each part has hinges in its own picture's coordinates, but both choose by the same sign as
    // the lid, so that the three tilt the same way.
    if (back)
        hinge = positive ? FPoint(6.0f, -4.0f) : FPoint(84.0f, -8.0f);
    else
        hinge = positive ? FPoint(21.0f, 7.0f) : FPoint(99.0f, 3.0f);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(drawPosition.x, drawPosition.y, 0.0f));
    Rotate(hinge, lid->angle);
    if (Render::Texture* texture = descriptor->GetTexture()) {
        texture->Bind(0, 0);
        texture->Draw(IPoint(0, 0));
    }
    Render::device->PopMatrix();
    // The lid is drawn after the front part, so it lies on top, and after PopMatrix, so it does
    // not take on the front's transform as well.
    if (!back)
        lid->Draw();
}

void QuestBankaItem::AcceptMessage(std::string text)
{
    static const std::string kPlay = "play animation:";
    if (text == "open banka")
        lid->Open();
    else if (text.find(kPlay) != std::string::npos)
        lid->PlayAnimation(text.substr(kPlay.size()));
}

bool QuestBankaItem::SaveState()
{
    if (!QuestItem::SaveState())
        return false;
    // States 1 and 2 are both stored as 1. The byte follows the base record, and LoadState reads
    // in the same order.
    std::uint8_t open = lid->state != 0 ? 1 : 0;
    return TransferByte(open);
}

bool QuestBankaItem::LoadState()
{
    if (!QuestItem::LoadState())
        return false;
    std::uint8_t open = 0;
    if (!TransferByte(open))
        return false;
    if (open > 1)
        return RefuseRecord(objectId, "jar open");
    // A loaded open jar gets 2, not 1, so Update does not run the opening effect for it.
    if (open == 1)
        lid->state = 2;
    return true;
}

}  // namespace Quest
