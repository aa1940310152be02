/*
 * Plays a repeat-the-melody puzzle on a board of crystals that flies in over a darkened screen.
 * Update drives the game state: 0 flies in, 1 waits for "start", 2 pauses, 5 and 6 play a melody,
 * 3 takes clicks, 4 blinks after a wrong one, 7 runs the finale and 8 flies the board out to
 * kIdle. Playing a melody appends its crystal indices to expected, and MouseDown takes them off in
 * the same order. Crystals run a smaller state machine of their own, and the next note waits until
 * the current crystal is back in its resting state 2.
 */
#include "game/quest/minigames/QuestKristalMinigame.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/minigames/QuestZamkiMinigame.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DEffects.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
// Indexed by the same stage number as stages, so the order here must follow the stage constants.
const char* const kStageNames[QuestKristalMinigame::kStageCount] = {"stage1", "stage2", "stage3", "finishStage"};
const FPoint kIndicators[3] = {FPoint(59, 192), FPoint(321, 360), FPoint(582, 191)};
const FPoint kBlinks[3] = {FPoint(58, 191), FPoint(320, 359), FPoint(582, 191)};
constexpr int kAdditive = 2;

// A missing element or a non-finite number reads as 0 and the rest is held within a million either
// way, so a bad file cannot put NaN or huge values into positions.
float Coordinate(const TiXmlElement* e, const char* name)
{
    const float v = e ? Xml::ReadFloat(e, name) : 0.0f;
    return std::isfinite(v) ? ::ClampFloat(v, -1.0e6f, 1.0e6f) : 0.0f;
}

Render::Texture* ChildTexture(const TiXmlElement* e, const char* child)
{
    const TiXmlElement* c = e ? e->FirstChildElement(child) : nullptr;
    return c ? MiniGameTexture(Xml::ReadString(c, "id")) : nullptr;
}

// Rounds down, not toward zero: half a pixel left of a picture gives -1, where a plain cast would
// give 0, a column inside it.
int Floor(float v) { return static_cast<int>(std::floor(v)); }

// The picture twice, normally and additively, in the flash's red.
void DrawRedFlash(Render::Texture* texture, const FPoint& at, float alpha)
{
    if (texture == nullptr)
        return;
    Render::PushColor(Color(255, 50, 50, static_cast<unsigned char>(math::Round(::ClampFloat01(alpha) * 255.0f))));
    texture->DrawAtFloat(at);
    // The blend mode is device state and must go back to 0 below, or the pictures drawn next would
    // be additive too.
    Render::device->SetBlendMode(kAdditive);
    texture->DrawAtFloat(at);
    Render::device->SetBlendMode(0);
    Render::PopColor();
}

// A blink's alpha: up over the first half, down over the second.
float BlinkCurve(float progress)
{
    // Progress 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives 0.5. A frame that overshoots 1 gives 0,
    // but a negative progress would give a negative alpha, so callers wait until it has reached 0.
    return progress <= 0.5f ? std::min(1.0f, 2.0f * progress) : std::max(0.0f, 2.0f * (1.0f - progress));
}
}  // namespace

// Turns the board about the vertical axis through its middle: the last Translate brings the middle
// to the origin, the one before the rotation takes it back. Each call needs an EndTurnedBoard,
// which takes off both the matrix and the alpha pushed here.
void BeginTurnedBoard(const MiniGameFlyIn& flyIn, const FPoint& size)
{
    Render::device->PushMatrix();
    Render::PushAlpha(flyIn.currentAlpha);
    Render::device->Translate(math::Vector3(flyIn.position.x, flyIn.position.y, 0.0f));
    Render::device->ScaleUniform(flyIn.currentZoom);
    Render::device->Translate(math::Vector3(size.x * 0.5f, size.y * 0.5f, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 1.0f, 0.0f), flyIn.currentAngle);
    Render::device->Translate(math::Vector3(-size.x * 0.5f, -size.y * 0.5f, 0.0f));
}

void EndTurnedBoard()
{
    Render::device->PopMatrix();
    Render::PopAlpha();
}

// ----------------------------------------------------------- KristalCrystal

void KristalCrystal::Update(float dt)
{
    const float d = dt * speed;
    // The red flash holds up the state machine below until it ends, after 1 / speed seconds. A
    // failProgress of 0.25 gives alpha 0.5, 0.5 gives 1 and 0.75 gives 0.5 again.
    if (failing) {
        failProgress += d;
        if (failProgress < 0.5f) {
            failAlpha = std::min(1.0f, 2.0f * failProgress);
        } else if (failProgress >= 1.0f) {
            failAlpha = 0.0f;
            failProgress = 0.0f;
            failing = false;
        } else {
            failAlpha = std::max(0.0f, 2.0f - 2.0f * failProgress);
        }
        return;
    }
    // A crystal goes 1 filling in, 3 brightening, 4 holding, 5 dimming, 2 resting. From 3 to 2
    // takes about 0.2 + 0.25 + 0.2 = 0.65 seconds at speed 1 and half that at the finale's speed
    // 2, which sets the pace of the melodies.
    switch (state) {
    case 1:
        // The count starts from the file's "pause", so a negative value delays the crystal: -0.75
        // needs 0.5 seconds to reach 0, where Draw begins to show it.
        appear += 1.5f * d;
        if (appear > 1.0f) {
            appear = 1.0f;
            state = 3;
        }
        break;
    case 3:
        light += 5.0f * d;
        if (light > 1.0f) {
            light = 1.0f;
            state = 4;
        }
        shownLight = light;
        brightness = math::LerpInt(200, 255, light);
        break;
    case 4:
        // Here light is only a countdown. shownLight is left alone, so the crystal stays fully
        // lit, and light returns to 1 for state 5 to dim from.
        light -= 4.0f * d;
        if (light < 0.0f) {
            light = 1.0f;
            state = 5;
        }
        break;
    case 5:
        light -= 5.0f * d;
        if (light < 0.0f) {
            light = 0.0f;
            state = 2;
        }
        shownLight = light;
        brightness = math::LerpInt(200, 255, light);
        break;
    default:
        break;
    }
}

bool KristalCrystal::HitTest(int tolerance, const FPoint& boardPoint) const
{
    const FPoint local = boardPoint - position;
    return TextureHitTestNear(tolerance, Floor(local.x), Floor(local.y), texture);
}

// State 2 cancels the lighting that MouseDown has just begun, so the crystal is already at rest
// when the red flash ends.
void KristalCrystal::StartFail()
{
    failProgress = 0.0f;
    failing = true;
    failAlpha = 0.0f;
    state = 2;
}

void KristalCrystal::DrawGlow() const
{
    if (glow == nullptr)
        return;
    if (failing) {
        DrawRedFlash(glow, glowPosition, failAlpha);
    } else if (state != 2) {
        Render::PushAlpha(shownLight);
        glow->DrawAtFloat(glowPosition);
        Render::PopAlpha();
    }
}

void KristalCrystal::Draw() const
{
    if (texture == nullptr || state == 0)
        return;
    if (state == 1) {
        if (appear > 0.0f)
            Render::DrawTextureFillVertical(*texture, position.x, position.y, appear, 20.0f);
        return;
    }
    texture->DrawAtFloat(position);
    if (failing) {
        DrawRedFlash(texture, position, failAlpha);
    } else if (state == 3 || state == 4 || state == 5) {
        const auto b = static_cast<unsigned char>(std::clamp(brightness, 0, 255));
        // The lit look is the same picture added on top. With shownLight at 0.5 its alpha is 0.8 *
        // 0.5 * 255 = 102.
        Render::PushColor(Color(b, b, b, static_cast<unsigned char>(
                                                math::Round(::ClampFloat01(0.8f * shownLight) * 255.0f))));
        Render::device->SetBlendMode(kAdditive);
        texture->DrawAtFloat(position);
        Render::device->SetBlendMode(0);
        Render::PopColor();
    }
}

// ----------------------------------------------------- QuestKristalMinigame

QuestKristalMinigame::QuestKristalMinigame(QuestItemDescriptor* descriptor)
    : QuestMiniGame(descriptor, "QuestKristalMinigame", kFile)
{
    flyIn.currentAngle = 20.0f;
    flyIn.position = FPoint(595.0f, 190.0f);
    flyIn.currentZoom = 0.15f;
    flyIn.currentAlpha = 0.6f;
}

QuestKristalMinigame::~QuestKristalMinigame() = default;

void QuestKristalMinigame::LogOnce(int which, const std::string& text)
{
    // Each message needs its own number, since a shared one would silence the second text.
    // ChooseMelody uses 0 to 2 and StartFinale 3.
    const unsigned bit = 1u << which;
    if (logged & bit)
        return;
    logged |= bit;
    Log::Instance().Write("QuestKristalMinigame: " + text);
}

void QuestKristalMinigame::LoadSettings(const TiXmlElement* root, const std::string& /*source*/)
{
    indicatorAlpha = 0.0f;
    solved = 0;
    state = kIdle;
    crystals.clear();
    // Sized before any early gap in the file can matter: the other methods index stages by stage
    // number without a check, and an absent stage is simply an empty list.
    stages.assign(kStageCount, Stage());
    const TiXmlElement* game = root ? root->FirstChildElement("KristallMiniGame") : nullptr;
    if (root && !game)
        Log::Instance().WriteError("QuestKristalMinigame", "no \"KristallMiniGame\" element");
    const auto child = [game](const char* name) { return game ? game->FirstChildElement(name) : nullptr; };
    finishText = ChildString(game, "MessageOnFinish", "message");
    const TiXmlElement* textures = child("Textures");
    const TiXmlElement* frontElement = textures ? textures->FirstChildElement("frontTexture") : nullptr;
    front = frontElement ? MiniGameTexture(Xml::ReadString(frontElement, "id")) : nullptr;
    frontPosition = FPoint(Coordinate(frontElement, "x"), Coordinate(frontElement, "y"));
    indicator = ChildTexture(textures, "indicatorTexture");
    failIndicator = ChildTexture(textures, "indicatorFailTexture");
    if (const TiXmlElement* list = child("Kristals")) {
        int number = 0;
        for (const TiXmlElement* e = list->FirstChildElement("kristal"); e; e = e->NextSiblingElement("kristal")) {
            KristalCrystal crystal;
            crystal.position = FPoint(Coordinate(e, "x"), Coordinate(e, "y"));
            crystal.glowPosition = FPoint(Coordinate(e, "tenX"), Coordinate(e, "tenY"));
            crystal.zIndex = Xml::ReadInt(e, "zIndex");
            crystal.appear = Coordinate(e, "pause");
            crystal.texture = ChildTexture(e, "offTexture");
            crystal.glow = ChildTexture(e, "tenTexture");
            crystal.fileNumber = ++number;
            crystals.push_back(crystal);
        }
        // Ascending zIndex is the drawing order, with ties left in file order. The melodies,
        // expected and the sound names all use positions in this vector, so it must not be
        // reordered once the tones are read.
        std::stable_sort(crystals.begin(), crystals.end(),
                         [](const KristalCrystal& a, const KristalCrystal& b) { return a.zIndex < b.zIndex; });
    }
    const int count = static_cast<int>(crystals.size());
    if (const TiXmlElement* melodies = child("Melodies")) {
        for (int s = 0; s < kStageCount; ++s) {
            const TiXmlElement* stageElement = melodies->FirstChildElement(kStageNames[s]);
            if (!stageElement)
                continue;
            for (const TiXmlElement* m = stageElement->FirstChildElement("melody"); m;
                 m = m->NextSiblingElement("melody")) {
                Melody tones;
                for (const TiXmlElement* tone = m->FirstChildElement("tone"); tone;
                     tone = tone->NextSiblingElement("tone")) {
                    const int id = Xml::ReadInt(tone, "id");
                    // Ids count from 1 and positions from 0, so id 3 is stored as 2. Dropping ids
                    // out of range here lets PlayNotes and UpdateFinale index crystals unchecked.
                    if (id < 1 || id > count) {
                        Log::Instance().Write("QuestKristalMinigame: tone " + std::to_string(id) +
                                              " names no crystal; dropped");
                        continue;
                    }
                    tones.push_back(id - 1);
                }
                // A stored melody therefore has at least one tone, which StartFinale relies on
                // when it takes front().
                if (tones.empty()) {
                    Log::Instance().Write(std::string("QuestKristalMinigame: a melody of \"") + kStageNames[s] +
                                          "\" has no tone; dropped");
                    continue;
                }
                stages[std::size_t(s)].push_back(std::move(tones));
            }
        }
    }
    stage = kStage1;
    expected.clear();
    const TiXmlElement* splines = child("Splines");
    flyIn.Read(splines ? splines->FirstChildElement("flyspline") : nullptr);
    startPending = false;
}

const QuestKristalMinigame::Melody* QuestKristalMinigame::CurrentMelody() const
{
    // The pointer leads into stages, so it holds only until the settings are loaded again. A
    // melody index outside the stage gives null.
    const Stage& s = stages[std::size_t(stage)];
    return melody >= 0 && melody < static_cast<int>(s.size()) ? &s[std::size_t(melody)] : nullptr;
}

FPoint QuestKristalMinigame::BoardSize() const
{
    Render::Texture* picture = descriptor ? descriptor->GetTexture() : nullptr;
    if (picture == nullptr)
        return FPoint();
    const IRect rect = picture->GetRect();
    return FPoint(static_cast<float>(rect.width), static_cast<float>(rect.height));
}

void QuestKristalMinigame::ResetProgress()
{
    solved = 0;
    stage = kStage1;
    expected.clear();
}

// The opening runs from its start each time: a board reopened after its
// closing would otherwise skip straight to open.
void QuestKristalMinigame::Open()
{
    state = 0;
    t = 0.0f;
    ShowCrystals();
}

void QuestKristalMinigame::ShowCrystals()
{
    // The speed must be set back, because StartFinale leaves the crystals at 2.
    for (KristalCrystal& crystal : crystals) {
        crystal.speed = 1.0f;
        crystal.state = 1;
    }
}

void QuestKristalMinigame::AcceptMessage(std::string text)
{
    // "hide" on an idle board begins a new game from the first stage; on an open one it starts the
    // finale. "show" opens without clearing solved or stage, which LoadState depends on.
    if (text == "hide") {
        if (state == kIdle) {
            ResetProgress();
            Open();
        } else {
            StartFinale();
        }
    } else if (text == "show") {
        Open();
    } else if (text == "start") {
        if (state == 1)
            state = 2;
    } else if (text == "skip") {
        if (state != kIdle && state != 7)
            StartFinale();
    }
}

void QuestKristalMinigame::ChooseMelody()
{
    timer = 0.0f;
    const int n = static_cast<int>(stages[std::size_t(stage)].size());
    if (n == 0) {
        LogOnce(0, std::string("\"") + kStageNames[stage] + "\" has no melody; counted as repeated");
        MelodyRepeated();
        return;
    }
    int index = 0;
    if (n == 1) {
        LogOnce(1, "a stage of one melody plays it every time");
    } else if (n == 2) {
        LogOnce(2, "a stage of two melodies takes turns");
        index = lastMelody == 0 ? 1 : 0;
    } else {
        // Redraws until the melody differs from the last one. The draw is scaled by n - 1, so with
        // two melodies it could yield only 0 and would loop forever after melody 0; that is why
        // one and two have their own branches.
        while (index == lastMelody)
            index = static_cast<int>(static_cast<float>(math::Rand()) / 32768.0f * static_cast<float>(n - 1));
    }
    melody = index;
    lastMelody = index;
    expected.clear();
    // PlayNotes steps forward before it reads, so -1 makes tone 0 the first one played.
    noteIndex = -1;
    state = 5;
}

void QuestKristalMinigame::MelodyRepeated()
{
    // One repeated melody completes a stage: the first leads to stage 2, the second to stage 3,
    // the third to the finale. State 2 is set first because StartFinale replaces it with 7 or 8.
    ++solved;
    state = 2;
    if (solved == 1)
        stage = kStage2;
    else if (solved == 2)
        stage = kStage3;
    else
        StartFinale();
}

void QuestKristalMinigame::StartFinale()
{
    PlayMiniGameSound("GoodMelody");
    // Clearing solved puts out the steady indicators, leaving only the blinking ones to be drawn
    // during the finale.
    solved = 0;
    expected.clear();
    indicatorAlpha = 0.0f;
    stage = kFinishStage;
    blinkCount = 0;
    // The negative start is a wait: UpdateFinale adds plain seconds until it passes 0, so blinking
    // and notes begin after 0.7 seconds.
    blinkProgress = -0.7f;
    const int n = static_cast<int>(stages[kFinishStage].size());
    melody = n > 1 ? static_cast<int>(static_cast<float>(math::Rand()) / 32768.0f * static_cast<float>(n - 1)) : 0;
    noteIndex = 0;
    for (KristalCrystal& crystal : crystals)
        crystal.speed = 2.0f;
    if (n == 0) {
        LogOnce(3, "\"finishStage\" has no melody; the board closes");
        state = 8;
        t = 0.0f;
        return;
    }
    expected.push_back(stages[kFinishStage][std::size_t(melody)].front());
    state = 7;
}

void QuestKristalMinigame::BlinkAlpha() { indicatorAlpha = BlinkCurve(blinkProgress); }

void QuestKristalMinigame::PlayNotes()
{
    const Melody* tones = CurrentMelody();
    // State 5 lights the next tone and state 6 waits for its crystal to rest, so a tone repeated
    // twice in a row shows as two flashes. For the melody 2, 0 the index goes 0, 1, 2: expected
    // grows to 2, 0, and index 2 is past the end, which hands the turn to the player.
    if (state == 5) {
        ++noteIndex;
        if (tones == nullptr || noteIndex >= static_cast<int>(tones->size())) {
            state = 3;
            return;
        }
        const int crystal = (*tones)[std::size_t(noteIndex)];
        crystals[std::size_t(crystal)].state = 3;
        expected.push_back(crystal);
        PlayMiniGameSound("Melody_" + std::to_string(crystal));
        state = 6;
    } else if (state == 6) {
        const int crystal = tones && noteIndex < static_cast<int>(tones->size()) ? (*tones)[std::size_t(noteIndex)] : -1;
        if (crystal < 0 || crystals[std::size_t(crystal)].state == 2)
            state = 5;
    }
}

void QuestKristalMinigame::UpdateFinale(float dt)
{
    if (blinkProgress < 0.0f) {
        blinkProgress += dt;
        return;
    }
    blinkProgress += 2.0f * dt;
    BlinkAlpha();
    if (blinkProgress > 1.0f) {
        ++blinkCount;
        blinkProgress = 0.0f;
    }
    const Melody* tones = CurrentMelody();
    if (tones == nullptr) {
        state = 8;
        t = 0.0f;
        return;
    }
    // The index is capped at the last tone, so the lookup stays inside the melody.
    const int current = (*tones)[std::size_t(std::min<int>(noteIndex, int(tones->size()) - 1))];
    if (crystals[std::size_t(current)].state != 2)
        return;
    ++noteIndex;
    if (noteIndex >= static_cast<int>(tones->size())) {
        state = 8;
        t = 0.0f;
        return;
    }
    const int next = (*tones)[std::size_t(noteIndex)];
    crystals[std::size_t(next)].state = 3;
    expected.push_back(next);
}

void QuestKristalMinigame::Update(float dt)
{
    switch (state) {
    case 0:
        t += dt;
        flyIn.SetPose(t);
        if (t > 1.0f) {
            SendStartMiniGame();
            t = 1.0f;
            // A restored game goes straight to the pause; a fresh one waits in state 1 for
            // "start".
            state = startPending ? 2 : 1;
        }
        break;
    case 2:
        timer += dt;
        if (timer > 2.0f)
            ChooseMelody();
        break;
    case 5:
    case 6:
        PlayNotes();
        break;
    case 4:
        blinkProgress += 3.0f * dt;
        BlinkAlpha();
        if (blinkProgress > 1.0f) {
            ++blinkCount;
            indicatorAlpha = 0.0f;
            blinkProgress = 0.0f;
            // Three blinks at triple speed take about a second. The timer then starts at 1 instead
            // of 0, so the next melody comes after one more second, not two. The stage and solved
            // are kept.
            if (blinkCount > 2) {
                timer = 1.0f;
                state = 2;
                blinkCount = 0;
            }
        }
        break;
    case 7:
        UpdateFinale(dt);
        break;
    case 8:
        t += 2.0f * dt;
        // Runs the opening flight backwards at twice the speed, in half a second.
        flyIn.SetPose(1.0f - t);
        if (t > 1.0f) {
            t = 1.0f;
            state = kIdle;
            // The board is gone: the quest screen takes its clicks again.
            SendEndMiniGame();
            DeliverFinishText(finishText);
        }
        break;
    default:
        break;
    }
    for (KristalCrystal& crystal : crystals)
        crystal.Update(dt);
    // Checked after the state step, so the hover cursor goes away in the very update that ends the
    // player's turn, even if the mouse stays still.
    if (hover && state != 3) {
        hover = false;
        SetCursorLook(CursorLook::Normal);
        SetCursorMode(0);
    }
}

void QuestKristalMinigame::MouseMove(const IPoint& point)
{
    if (state != 3)
        return;
    // Only the position is taken off, which matches the drawn board while its zoom is 1 and its
    // angle 0.
    const FPoint board = FPoint(point) - flyIn.position;
    const bool over = std::any_of(crystals.begin(), crystals.end(),
                                  [&](const KristalCrystal& c) { return c.HitTest(2, board); });
    if (over) {
        SetCursorLook(CursorLook::Hover);
        SetCursorMode(1);
    } else if (hover) {
        SetCursorLook(CursorLook::Normal);
        SetCursorMode(0);
    }
    hover = over;
}

bool QuestKristalMinigame::MouseDown(const IPoint& point)
{
    if (state != 3)
        return false;
    const FPoint board = FPoint(point) - flyIn.position;
    int hit = -1;
    // Goes from the back because the last crystal drawn lies on top. A crystal still lit or
    // flashing in is passed over, so the click may reach one beneath it.
    for (int i = static_cast<int>(crystals.size()) - 1; i >= 0; --i) {
        const KristalCrystal& c = crystals[std::size_t(i)];
        if (c.state == 2 && c.HitTest(5, board)) {
            hit = i;
            break;
        }
    }
    if (hit < 0)
        return false;
    KristalCrystal& crystal = crystals[std::size_t(hit)];
    crystal.state = 3;
    // A wrong click leaves the rest of expected in place; ChooseMelody clears it before another
    // melody is played.
    if (expected.empty() || expected.front() != hit) {
        PlayMiniGameSound("BadMelody");
        crystal.StartFail();
        blinkProgress = 0.0f;
        blinkCount = 0;
        indicatorAlpha = 0.0f;
        state = 4;
        return true;
    }
    PlayMiniGameSound("Melody_" + std::to_string(hit));
    expected.pop_front();
    if (expected.empty())
        MelodyRepeated();
    return true;
}

void QuestKristalMinigame::DrawIndicators() const
{
    if (indicator == nullptr)
        return;
    for (int i = 0; i < 3; ++i)
        if (solved > i)
            indicator->DrawAtFloat(kIndicators[i]);
}

void QuestKristalMinigame::DrawBlink() const
{
    if (indicatorAlpha <= 0.0f)
        return;
    // State 7 blinks the normal indicator and state 4 the failure one; all three places blink
    // together.
    Render::Texture* picture = state == 7 ? indicator : (state == 4 ? failIndicator : nullptr);
    if (picture == nullptr)
        return;
    Render::PushAlpha(indicatorAlpha);
    for (const FPoint& at : kBlinks)
        picture->DrawAtFloat(at);
    Render::PopAlpha();
}

void QuestKristalMinigame::Draw()
{
    if (state == kIdle)
        return;
    if (state != 8) {
        // The dark cover fades in with the flight: at t = 0.5 its alpha is 0.35 * 255, about 89.
        // It is drawn before the board's transform, in screen coordinates, and is left out while
        // the board flies away.
        Render::device->EnableTexturing(false);
        Render::PushColor(Color(0, 0, 0, static_cast<unsigned char>(
                                             math::Round(::ClampFloat01(state == 0 ? 0.7f * t : 0.7f) * 255.0f))));
        Render::DrawRect(IRect(0, 0, 800, 600));
        Render::PopColor();
        Render::device->EnableTexturing(true);
    }
    BeginTurnedBoard(flyIn, BoardSize());
    if (Render::Texture* picture = descriptor ? descriptor->GetTexture() : nullptr)
        picture->DrawAtFloat(FPoint());
    DrawIndicators();
    DrawBlink();
    // All the glows go first, so that no glow covers a neighbouring crystal.
    for (const KristalCrystal& crystal : crystals)
        crystal.DrawGlow();
    for (const KristalCrystal& crystal : crystals)
        crystal.Draw();
    if (front)
        front->DrawAtFloat(frontPosition);
    EndTurnedBoard();
}

bool QuestKristalMinigame::SaveState() { return SaveGameState(*this, state); }

bool QuestKristalMinigame::LoadState()
{
    std::int32_t loaded = state;
    if (!LoadGameState(*this, loaded))
        return false;
    state = loaded;
    // Any open state is resumed by replaying the opening, not by jumping back into the middle of a
    // melody. The pause after it chooses a melody afresh, so a half-repeated one has to be heard
    // and repeated from its start.
    if (loaded != kIdle) {
        state = kIdle;
        startPending = true;
        AcceptMessage("show");
    }
    return true;
}

}  // namespace Quest
