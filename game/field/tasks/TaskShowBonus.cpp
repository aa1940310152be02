/*
 * Presents a new bonus: the screen darkens, a picture and its text appear, and a press sends the
 * picture flying to its indicator, where a small version replaces it. Update is a state machine
 * from 0 to 7 in which phase runs at the speed of the current state and passing 1 usually ends it;
 * state 2 waits for MouseDown and state 5 for the effects and a closing message. Each step writes
 * position, scale, mix, shade and textAlpha, which Draw and DrawShade then read. Start resets
 * these, so it must run before the first Update.
 */
#include "game/field/tasks/TaskShowBonus.h"

#include <algorithm>
#include <cmath>

#include "MM/Manager.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSounds.h"
#include "game/field/GameField.h"
#include "game/field/tasks/TaskDrawing.h"
#include "game/state/GameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/TText.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.14159265f;
// Width in pixels of the plate's border, used both to pad the text and to cut the plate into nine
// parts.
constexpr int kPlateBorder = 9;

// A static inside the function is built on first use, so a listener can be set during static
// initialisation.
std::function<void(float)>& TrackVolumeListener()
{
    static std::function<void(float)> listener;
    return listener;
}

void SetTrackVolume(float volume)
{
    // Calling an empty std::function throws, hence the test.
    if (TrackVolumeListener())
        TrackVolumeListener()(volume);
    MM::Manager::Instance().SetTrackVolume(volume);
}

}  // namespace

// An empty function removes the listener.
void TaskShowBonus::SetTrackVolumeListener(std::function<void(float)> listener)
{
    TrackVolumeListener() = std::move(listener);
}

BonusEffect::BonusEffect(const rapidxml::xml_node<char>& element)
    : time(Xml::RapidReadFloat(&element, "time")),
      lifeTime(Xml::RapidReadFloat(&element, "life_time")),
      name(Xml::RapidReadString(&element, "name")),
      linkage(Xml::RapidReadString(&element, "linkage") == "true"),
      up(Xml::RapidReadString(&element, "up") == "true")
{
}

void BonusEffect::Restart()
{
    started = false;
    elapsed = 0;
    effect = nullptr;
}

// With time 0.5 and lifeTime 2 the effect starts once elapsed passes 0.5 and is told to finish
// past 2.5. started is set even if no effect could be made, so creation is tried once per run.
void BonusEffect::Update(float dt, const FPoint& point)
{
    elapsed += dt;
    if (!started) {
        if (elapsed > time) {
            started = true;
            effect = AddEffect(name);
            if (effect) {
                // A linked effect sits at the origin because Draw moves the matrix to the picture;
                // a free one has to be given the point itself.
                effect->SetPosition(linkage ? FPoint(0, 0) : point);
                effect->Reset();
            }
        }
        return;
    }
    if (!effect)
        return;
    // The observer retires finished effects: the pointer is good only while alive.
    if (!IsAlive(effect) || effect->finished) {
        effect = nullptr;
        return;
    }
    if (elapsed > time + lifeTime) {
        effect->Finish();
        effect = nullptr;
    } else if (!linkage) {
        effect->SetPosition(point);
    }
}

TaskShowBonus::TaskShowBonus(const rapidxml::xml_node<char>& element) : GameTask(element)
{
    const auto str = [&](const char* attr) { return Xml::RapidReadString(&element, attr); };
    const auto num = [&](const char* attr) { return Xml::RapidReadFloat(&element, attr); };
    const std::string bigId = str("texId");
    big = Core::resourceManager.GetTexture(bigId);
    small = Core::resourceManager.GetTexture(str("texSmallId"));
    plate = Core::resourceManager.GetTexture(str("texPlateId"));
    if (!bigId.empty())
        Core::resourceManager.UploadResource(bigId);
    bigToSmall = num("big_to_small");
    // Written as a negation so that NaN is caught too. Draw divides by this value.
    if (!(bigToSmall > 0)) {
        LogMessage("Task \"" + name + "\": \"big_to_small\" is not above 0, taken as 1");
        bigToSmall = 1;
    }
    number = Xml::RapidReadInt(&element, "number");
    if (number < 1 || number > 4)
        LogMessage("Task \"" + name + "\": bonus \"number\" " + IntToString(number) +
                   " is not 1 to 4, the picture stays at its centre");
    pauseRate = PhaseRate(num("t_pause"));
    appearRate = PhaseRate(num("t_appear"));
    standRate = PhaseRate(num("t_stand"));
    flyRate = PhaseRate(num("t_fly"));
    disappearRate = PhaseRate(num("t_disappear"));
    hideShadeRate = PhaseRate(num("t_hide_shade"));
    angleScale = num("angle_scale");
    angleStand = num("angle_stand");
    angleFly = num("angle_fly");
    plateAlpha = num("plate_alpha");
    fonAlpha = num("fon_alpha");
    hintId = str("hint_id");
    if (const auto* s = element.first_node("scatter")) {
        scatter = FPoint(Xml::RapidReadFloat(s, "x"), Xml::RapidReadFloat(s, "y"));
        scatterScale = Xml::RapidReadFloat(s, "scale");
    } else {
        LogMessage("Task \"" + name + "\": no \"scatter\", the picture does not drift");
    }
    for (const auto* e = element.first_node("effect"); e; e = e->next_sibling("effect"))
        effects.push_back(std::make_unique<BonusEffect>(*e));

    text = Core::resourceManager.GetSharedText(str("textId"));
    // The text is rebuilt before it is measured, as the plate's size comes from GetSize.
    text->Invalidate();
    text->Rebuild();
    const IPoint size = text->GetSize();
    // Centred on (400, 170): a 200x40 text gives a plate at (291, 141) of 218x58.
    textRect = IRect(400 - size.x / 2 - kPlateBorder, 170 - size.y / 2 - kPlateBorder, size.x + 2 * kPlateBorder,
                     size.y + 2 * kPlateBorder);
    // The border as a share of the picture's width, 9 / 36 = 0.25 for example; 0 when there is no
    // width to divide by.
    plateCorner = plate && plate->allocatedWidth > 0 ? static_cast<float>(kPlateBorder) / plate->allocatedWidth : 0;
    if (big)
        bigRect = IRect(0, 0, big->allocatedWidth, big->allocatedHeight);
}

// number counts from 1, so the list must hold at least that many indicators before number - 1 is
// used as an index.
bool TaskShowBonus::HasIndicator() const
{
    return field && number >= 1 && number <= 4 && static_cast<int>(field->bonusIndicators.size()) >= number;
}

void TaskShowBonus::Start()
{
    shade = textAlpha = mix = phase = time = 0;
    scale = 1;
    angle = 0;
    speed = pauseRate;
    state = 0;
    finished = false;
    soundPlayed = false;
    for (auto& effect : effects)
        effect->Restart();
    const IPoint offset = GetLayerOffset();
    centre = FPoint(400.0f + offset.x, 400.0f + offset.y);
    position = math::Vector3(centre.x, centre.y, 0);
    // The centre is the fallback target, so without an indicator the flight ends where it began.
    // The target is fixed here and does not follow an indicator that moves later.
    target = centre;
    if (HasIndicator()) {
        const IPoint p = field->bonusIndicators[static_cast<std::size_t>(number - 1)].position;
        target = FPoint(static_cast<float>(p.x), static_cast<float>(p.y));
    }
}

void TaskShowBonus::AcceptMessage(const Message& message)
{
    // Can arrive in any state after Start: the flag is kept until state 5 reads it.
    if (message.is("EndShowBonusTutorial"))
        finished = true;
}

bool TaskShowBonus::MouseDown(const IPoint&)
{
    // State 2 has no time limit; this press is the way out of it. Resetting phase makes the flight
    // start from 0. Presses are let through again from state 6 on.
    if (state == 2) {
        phase = 0;
        speed = flyRate;
        state = 3;
        FieldSounds::Play("FlyBonus");
    }
    return state != 6 && state != 7;
}

void TaskShowBonus::RecordBonusShown()
{
    if (auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance()))
        info->showHint(hintId);
    if (field)
        field->BuildBonusPanel();
}

bool TaskShowBonus::Update(float dt)
{
    // The step that enters state 7 still returns false; the task leaves on the next one.
    if (state == 7)
        return true;
    time += dt;
    phase = AdvancePhase(phase, speed, dt);
    const float t = phase;
    float w = 0;
    float f = 0;
    switch (state) {
    case 0:
        if (t > 1) {
            state = 1;
            phase = 0;
            speed = appearRate;
            scale = 0.3f;
            shade = 1;
        } else {
            // The shade is full after a third of the pause, and soundPlayed keeps the sound to one
            // play.
            shade = std::min(3 * t, 1.0f);
            if (t > 0.5f && !soundPlayed) {
                soundPlayed = true;
                FieldSounds::Play("ShowBonus");
            }
        }
        break;
    case 1:
        if (t > 1) {
            // A step can jump past 1, so the end values are set outright and not left at the last
            // computed ones.
            state = 2;
            phase = 0;
            speed = standRate;
            mix = 1;
            scale = 1;
            textAlpha = 1;
            SetTrackVolume(1);
            w = 1;
        } else {
            scale = math::Lerp(0.3f, 1.0f, std::sin(t * kPi / 2));
            mix = t;
            textAlpha = std::max(0.0f, 2 * (t - 0.5f));
            // The music dips to 0.2 halfway and is back at 1 when the picture stands.
            SetTrackVolume(1 - 0.8f * std::sin(kPi * t));
            w = std::sin(t * kPi / 2);
        }
        break;
    case 2:
        w = 1;
        break;
    case 3:
        if (t > 1) {
            phase = 0;
            scale = bigToSmall;
            state = 4;
            speed = disappearRate;
            // Lands exactly on the target. The shade of bonus 1 stays up until state 6 fades it.
            position = math::Vector3(target.x, target.y, 0);
            textAlpha = 0;
            mix = 0;
            if (number > 1)
                shade = 0;
            SendScriptEvent("OnStandBonus", IntToString(number));
        } else {
            // u eases in and out: t of 0.25 gives about 0.15, and 0.5 gives 0.5. The sine term
            // bends the path by up to 30 pixels halfway and is 0 at both ends.
            const float u = (1 - std::cos(kPi * t)) / 2;
            const FPoint p = math::LerpPoint(centre, target, u);
            position = math::Vector3(p.x, p.y + 30 * std::sin(kPi * u), 0);
            scale = math::Lerp(1.0f, bigToSmall, u);
            textAlpha = t < 0.3f ? 1 - t / 0.3f : 0;
            mix = 1 - t;
            if (number > 1)
                shade = 1 - t;
            // The sway dies out as the picture nears the target, while the turn f grows towards
            // angleFly.
            w = std::cos(u * kPi / 2);
            f = (1 - std::cos(t * kPi / 2)) * angleFly;
        }
        break;
    case 4:
        if (t > 1) {
            state = 5;
            RecordBonusShown();
        }
        break;
    case 5: {
        // With no effects all_of is true, so just the message is awaited. Bonus 1 goes on to fade
        // its shade; the others end here.
        const bool done = std::all_of(effects.begin(), effects.end(), [](const auto& e) { return e->IsDone(); });
        if (done && finished) {
            phase = 0;
            if (number == 1) {
                state = 6;
                speed = hideShadeRate;
            } else {
                state = 7;
            }
        }
        break;
    }
    case 6:
        if (t > 1) {
            state = 7;
            shade = 0;
        } else {
            shade = 1 - t;
        }
        break;
    default:
        break;
    }

    // Bonus 1 glows on its indicator (indicator 0) until the shade is gone.
    if (number == 1 && field && (state == 4 || state == 5 || state == 6) && !field->bonusGlowing[0])
        field->CreateController(FieldServices::Get().controllers.BonusChipLighter, field, 0);

    // w weighs both sway and drift. It is 0 before the picture appears and after it lands, so the
    // small picture rests exactly on the target.
    angle = f - std::sin(angleScale * time) * angleStand * w;
    const float s = scatterScale * time;
    scatterOffset = FPoint(std::sin(0.8f * s + 0.23f) * scatter.x * w, std::cos(1.3f * s + 1.23f) * scatter.y * w);

    // The effects' clocks stand still while the picture waits for its press.
    if (state != 2)
        for (auto& effect : effects)
            effect->Update(dt, FPoint(position.x, position.y));
    return false;
}

void TaskShowBonus::DrawShade() { taskdraw::FillScreenBlack(taskdraw::Clamp01(shade) * fonAlpha / 255.0f); }

// The two flags sort effects into four layers. Draw calls this once for each pair, so an effect is
// drawn once a frame.
void TaskShowBonus::DrawEffects(bool linkage, bool up)
{
    for (auto& effect : effects)
        if (effect->linkage == linkage && effect->up == up)
            effect->Draw();
}

void TaskShowBonus::Draw()
{
    if (!Render::device || state == 7)
        return;
    const IPoint offset = GetLayerOffset();

    Render::PushAlpha(taskdraw::Clamp01(textAlpha));
    Render::PushAlpha(plateAlpha / 255.0f);
    if (plate && textAlpha > 0) {
        plate->Bind(0, 0);
        // Nine parts: the corners keep their 9 pixels while the edges and middle stretch. The same
        // fractions serve both directions, which suits a square plate picture.
        const int xs[4] = {textRect.x, textRect.x + kPlateBorder, textRect.x + textRect.width - kPlateBorder,
                           textRect.x + textRect.width};
        const int ys[4] = {textRect.y, textRect.y + kPlateBorder, textRect.y + textRect.height - kPlateBorder,
                           textRect.y + textRect.height};
        const float us[4] = {0, plateCorner, 1 - plateCorner, 1};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                Render::DrawRectUVxywh(xs[col] + offset.x, ys[row] + offset.y, xs[col + 1] - xs[col],
                                       ys[row + 1] - ys[row], us[col], us[col + 1], us[row], us[row + 1]);
    }
    Render::PopAlpha();
    if (text && textAlpha > 0)
        text->Draw(400.0f + offset.x, 170.0f + offset.y);
    Render::PopAlpha();

    DrawEffects(false, false);

    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x + scatterOffset.x, position.y + scatterOffset.y, 0));
    // Drawn before Scale and Rotate, so these effects follow the drift but do not shrink or turn
    // with the picture.
    DrawEffects(true, false);
    Render::device->Scale(scale, scale, 1);
    Render::device->Rotate(math::Vector3(0, 0, 1), angle);
    float a = mix;
    // In flight the big picture stays solid until mix falls to 0.5, then gives way to the small
    // one: at t = 0.75 a is 0.5 and both have alpha 0.71.
    if (state != 1)
        a = std::min(2 * mix, 1.0f);
    if (big) {
        Render::PushAlpha(taskdraw::Clamp01(std::sin(a * kPi / 2)));
        big->Draw(IPoint(-bigRect.width / 2, -bigRect.height / 2));
        Render::PopAlpha();
    }
    if (state >= 2 && small) {
        // Undoes the flight's shrinking: with bigToSmall 0.25 the small picture is enlarged 4
        // times here, which makes it exactly its own size on landing.
        Render::device->Scale(1 / bigToSmall, 1 / bigToSmall, 1);
        Render::PushAlpha(taskdraw::Clamp01(std::cos(a * kPi / 2)));
        small->Draw(IPoint(-small->allocatedWidth / 2, -small->allocatedHeight / 2));
        Render::PopAlpha();
    }
    Render::device->PopMatrix();

    // A fresh matrix without the drift, scale or turn, so the upper linked effects stay at the
    // undisturbed position.
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0));
    DrawEffects(true, true);
    Render::device->PopMatrix();

    DrawEffects(false, true);
}
