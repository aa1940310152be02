/*
 * Runs the mirror game as a chain of timed states: 0, 2, 4, 5, 3, 1 and back to idle. SetState
 * does the work of entering a state, Update moves the progress and picks the next state, and Draw
 * chooses the layers by state. Presses count in state 4 alone, where they pass shards between the
 * loose list, the hand and the placed list. LoadSettings builds the pieces, and until it has run
 * the messages, updates and drawing do nothing.
 */
#include "game/quest/minigames/QuestMirrorMiniGame.h"

#include <algorithm>
#include <cmath>

#include "app/LuaMessageCall.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/minigames/MiniGameFrame.h"
#include "render/ColorStack.h"

namespace Quest {

QuestMirrorMiniGame::QuestMirrorMiniGame(QuestItemDescriptor* descriptor)
    : QuestMiniGame(descriptor, "QuestMirrorMiniGame", nullptr) {}

QuestMirrorMiniGame::~QuestMirrorMiniGame() = default;

std::string QuestMirrorMiniGame::SettingsFile() const
{
    // The file comes from the quest item, so different items can open different mirrors; without a
    // descriptor the name is empty.
    return descriptor ? descriptor->GetAttribute("xml") : std::string();
}

// A null root or a missing "MirrorGame" still builds all the pieces, just empty ones, so the other
// methods can use them without null checks.
void QuestMirrorMiniGame::LoadSettings(const TiXmlElement* root, const std::string& /*source*/)
{
    const TiXmlElement* game = root ? root->FirstChildElement("MirrorGame") : nullptr;
    if (root && !game)
        Log::Instance().WriteError("QuestMirrorMiniGame", "no \"MirrorGame\" element");
    // The settings must be final before the parts are built, because a shard works out its first
    // tilt from them in its constructor.
    MirrorSettings& settings = MirrorSettings::Get();
    const TiXmlElement* setting = game ? game->FirstChildElement("Setting") : nullptr;
    settings.r = setting ? Xml::ReadFloatOr(setting, "r", 10.0f) : 10.0f;
    settings.rRot = setting ? Xml::ReadFloatOr(setting, "rRot", 50.0f) : 50.0f;
    settings.angle = setting ? Xml::ReadFloatOr(setting, "angle", 50.0f) : 50.0f;
    // The tilt and the hit tests turn by these; a value that is no number
    // falls back to its default.
    if (!std::isfinite(settings.r) || !std::isfinite(settings.angle)) {
        Log::Instance().WriteError("QuestMirrorMiniGame", "\"r\" and \"angle\" must be numbers; the defaults are used");
        settings.r = std::isfinite(settings.r) ? settings.r : 10.0f;
        settings.angle = std::isfinite(settings.angle) ? settings.angle : 50.0f;
    }
    // The tilt divides by it.
    if (!(settings.rRot > 0.0f) || !std::isfinite(settings.rRot)) {
        // The test is written as "not above 0" so that a value that is no number fails it too.
        Log::Instance().WriteError("QuestMirrorMiniGame", "\"rRot\" must be above 0; 50 is used");
        settings.rRot = 50.0f;
    }
    const auto child = [game](const char* name) { return game ? game->FirstChildElement(name) : nullptr; };
    mirror = std::make_shared<QuestMirrorElement>(child("Mirror"));
    shadow = std::make_shared<QuestMirrorElement>(child("Shadow"));
    // Made before the parts, since the shards share this one sky and its scroll time.
    sky = std::make_shared<QuestMirrorSky>(child("Sky"));
    frame1 = std::make_shared<QuestMirrorElement>(child("Frame"));
    frame2 = std::make_shared<QuestMirrorElement>(child("Frame"));
    base = std::make_shared<QuestMirrorElement>(child("Base"));
    morph = std::make_shared<QuestMirrorMorph>(child("Morph"));
    send = std::make_shared<QuestMirrorSend>(child("Send"));
    roots = std::make_shared<QuestMirrorRoots>(child("Roots"));
    loose.clear();
    placed.clear();
    held.reset();
    if (const TiXmlElement* parts = child("Parts"))
        for (const TiXmlElement* part = parts->FirstChildElement("Part"); part != nullptr;
             part = part->NextSiblingElement("Part"))
            loose.push_back(std::make_shared<QuestMirrorPart>(part, sky));
    finish = ParticleEffectWrapper("Earth_Quest_Mirror_Finish", descriptor ? descriptor->GetPosition() : FPoint());
    glareTimer = 0.0f;
    glarePeriod = 2.0f;
    // The first flash goes to the shard after this one, so with two or more shards the second in
    // the list flashes first.
    lastGlare = loose.empty() ? std::weak_ptr<QuestMirrorPart>() : loose.front();
}

// Restarts the progress and does the entry work of the new state. States 4 and 6 need none beyond
// that.
void QuestMirrorMiniGame::SetState(std::int32_t newState)
{
    state = newState;
    progress = 0.0f;
    switch (newState) {
    case 0:
        morph->SetProgress(0.0f);
        morph->Forward();
        break;
    case 1:
        // The morph isn't rewound here: entering state 3 did that and its updates leave the morph
        // alone, so the way back still starts at 0.
        SendEndMiniGame();
        CallLuaFunctionWithMessage("QuestEvent", Message("Mirror_end"));
        break;
    case 2:
        SendStartMiniGame();
        break;
    case 3:
        morph->SetProgress(0.0f);
        morph->SwitchBack();
        break;
    case 5:
        finish.Restart();
        break;
    default:
        break;
    }
}

void QuestMirrorMiniGame::AcceptMessage(std::string text)
{
    if (!morph)
        return;  // before Init
    // "hide" works as a toggle: from idle it opens the game, from any other state it starts
    // closing the board.
    if (text == "hide")
        SetState(state == kIdle ? 0 : 3);
    else if (text == "show")
        SetState(0);
    else if (text == "skip" && state != 1 && state != 5 && state != kIdle)
        SetState(5);
}

void QuestMirrorMiniGame::UpdateGlare(float dt)
{
    if (loose.empty())
        return;
    // Counts in shares of the period, so 0.1 s of a 2 s period adds 0.05. The first wait is 2 s,
    // later ones 3 s.
    glareTimer += dt / glarePeriod;
    if (glareTimer <= 1.0f)
        return;
    // The last shard may since have been picked up or destroyed. It is then not found in the list,
    // and the round starts again at the front.
    const std::shared_ptr<QuestMirrorPart> last = lastGlare.lock();
    auto it = std::find(loose.begin(), loose.end(), last);
    if (it == loose.end() || std::next(it) == loose.end())
        it = loose.begin();
    else
        ++it;
    (*it)->glareProgress = 0.0f;
    (*it)->glareDuration = 0.5f + 0.1f * math::RandFraction();
    lastGlare = *it;
    glareTimer = 0.0f;
    glarePeriod = 3.0f;
}

void QuestMirrorMiniGame::UpdateElements(float dt)
{
    sky->Update(dt);
    send->Update(dt);
    roots->Update(dt);
    UpdateGlare(dt);
    // Placed shards still need updates, as a shard joins this list while it is sliding into its
    // slot.
    for (const auto& shard : placed)
        shard->Update(dt);
    for (const auto& shard : loose)
        shard->Update(dt);
    if (held)
        held->Update(dt);
}

// The timed states last 1 s for 0, 2 s for 2, 1 s for 5, 1.5 s for 3 and 1 s for 1. State 4 has no
// clock and waits for the shards.
void QuestMirrorMiniGame::Update(float dt)
{
    if (!morph)
        return;
    switch (state) {
    case 0:
        progress = std::min(1.0f, progress + dt);
        morph->Update(dt);
        if (progress >= 1.0f)
            SetState(2);
        break;
    case 2:
        progress = std::min(1.0f, progress + dt / 2.0f);
        UpdateElements(dt);
        if (progress >= 1.0f)
            SetState(4);
        break;
    case 4:
        UpdateElements(dt);
        // The last shard counts as placed from the click on, so its slide into the slot goes on
        // during state 5. A board without parts finishes on its first playing update.
        if (loose.empty() && !held)
            SetState(5);
        break;
    case 5:
        progress = std::min(1.0f, progress + dt);
        finish.Update(dt);
        UpdateElements(dt);
        if (progress >= 1.0f)
            SetState(3);
        break;
    case 3:
        progress = std::min(1.0f, progress + dt / 1.5f);
        UpdateElements(dt);
        finish.Update(dt);
        if (progress >= 1.0f)
            SetState(1);
        break;
    case 1:
        progress = std::min(1.0f, progress + dt);
        morph->Update(dt);
        if (progress >= 1.0f) {
            // The game is idle before the regions are activated, so a script that runs then finds
            // it closed.
            SetState(kIdle);
            SendActivateLuaRegion("on_end_mirror_games");
            SendActivateLuaRegion("on_end_mirror_games_2");
        }
        break;
    default:
        break;
    }
}

bool QuestMirrorMiniGame::MouseDown(const IPoint& point)
{
    if (state != 4)
        return false;
    if (held) {
        // The right button throws the held shard back: it joins the loose list and flies to its
        // start point. The press is reported as not taken.
        if (MiniGameRightButton()) {
            loose.push_back(held);
            held->SetState(8);
            held.reset();
            PlayMiniGameSound("MirrorThrow");
            return false;
        }
        // Click changes the shard's state, so the state is read afterwards: 2 means it was
        // released at its slot, otherwise it was dropped where it was. A shard still being lifted
        // refuses the click and stays in the hand.
        if (held->Click(point)) {
            (held->GetState() == 2 ? placed : loose).push_back(held);
            held.reset();
            PlayMiniGameSound("MirrorThrow");
            return true;
        }
        PlayMiniGameSound("MirrorThrow");
        return false;
    }
    // Goes from the back because later shards are drawn on top, so the topmost one under the
    // cursor wins. Shards under the heap are passed over until it has gone.
    for (auto it = loose.rbegin(); it != loose.rend(); ++it) {
        if ((*it)->IsUnderSend() && send->state != 2)
            continue;
        if ((*it)->Click(point)) {
            held = *it;
            // The held pointer is taken first, so erasing doesn't destroy the shard. A reverse
            // iterator's base lies one element further on, hence the step: for the last of three
            // shards, base() is the end and next(it).base() is that shard.
            loose.erase(std::next(it).base());
            PlayMiniGameSound("MirrorTake");
            return true;
        }
    }
    // The heap gets the press after the shards, so a reachable loose shard lying there is picked
    // up first.
    if (send->MouseDown(point)) {
        PlayMiniGameSound("MirrorPesok");
        return true;
    }
    return false;
}

// The order is the layering: placed shards lie behind the frame, loose ones over the roots, the
// heap over the loose ones and the held shard on top.
void QuestMirrorMiniGame::DrawElements()
{
    for (const auto& shard : placed)
        shard->Draw();
    shadow->DrawCentred();
    frame1->DrawCentred();
    frame2->DrawCentred();
    roots->Draw();
    for (const auto& shard : loose)
        shard->Draw();
    send->Draw();
    if (held)
        held->Draw();
}

void QuestMirrorMiniGame::DrawBoard()
{
    base->DrawCentred();
    DrawElements();
}

void QuestMirrorMiniGame::Draw()
{
    if (!morph)
        return;
    switch (state) {
    case 0:
    case 1:
        morph->Draw();
        break;
    case 2:
        // The morph stays at its last frame beneath while the board fades in over it.
        morph->Draw();
        Render::PushAlpha(progress);
        DrawBoard();
        Render::PopAlpha();
        break;
    case 4:
        DrawBoard();
        break;
    case 5:
        base->DrawCentred();
        finish.Draw();
        DrawElements();
        break;
    case 3:
        morph->Draw();
        // The fade is applied in two parts so that the finish effect, drawn between base and
        // elements, keeps its full strength.
        Render::PushAlpha(1.0f - progress);
        base->DrawCentred();
        Render::PopAlpha();
        finish.Draw();
        Render::PushAlpha(1.0f - progress);
        DrawElements();
        Render::PopAlpha();
        break;
    default:
        break;
    }
}

bool QuestMirrorMiniGame::SaveState() { return SaveGameState(*this, state); }

bool QuestMirrorMiniGame::LoadState()
{
    // Loads into a copy, so a failed load leaves the current state as it was.
    std::int32_t loaded = state;
    if (!LoadGameState(*this, loaded))
        return false;
    // Set directly, not through SetState, so loading doesn't repeat the entry work of the saved
    // state, such as its start or end messages.
    state = loaded;
    // Its "show" acts in every state: the game opens again from the morph in.
    if (state != kIdle)
        AcceptMessage("show");
    return true;
}

}  // namespace Quest
