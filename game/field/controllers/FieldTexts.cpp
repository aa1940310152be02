/*
 * Shows timed announcements over the field and delivers a delayed message. The kinds here run on
 * the base clock until it reaches 1: speed 0.3 keeps a panel text for about 3.3 seconds, 0.6 a
 * chain picture for about 1.7. Saved records hold the clock and a few choices; the text, the
 * curves and the frame are made again by Announce or Build, which must therefore follow the reads.
 */
#include "game/field/controllers/FieldTexts.h"

#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/field/FieldSounds.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/TText.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

using namespace fieldrecord;

namespace {

constexpr float kPi = 3.14159265358979f;
const char* const kPanelFont = "SmallTextInPanel";

void Print(const std::string& text) { Render::PrintTextAtPoint(IPoint(0, 0), text, 1.0f, 2, true, true); }

void EvenCurve(SplinePath<float>& curve, std::initializer_list<float> keys)
{
    curve.Clear();
    for (float k : keys)
        curve.addKey(k);
    curve.CalculateGradient(false);
}

}  // namespace

// --- the panel texts ---

ShowPanelText::ShowPanelText(const std::string& name, const std::string& textId, GameField* owner)
    : FieldControllerKind(name, 0.3f, owner), textId_(textId)
{
}

// The text is looked up by id each time, so records need not carry it. A restored announcement
// comes through here too and plays its sound again.
void ShowPanelText::Announce()
{
    text = Core::resourceManager.GetText(textId_).ToString();
    FieldSounds::Play("TimeUp");
}

ShowPanelText::Look ShowPanelText::LookAt(float t)
{
    t = ClampFloat01(t);
    Look look;
    // Scale, alpha and drift meet at both phase borders: 0.95, 1 and 0.5 at t = 0.1, then 1.05, 1
    // and 0.5 at t = 0.9. Changing one end means changing its neighbour.
    if (t < 0.1f) {
        const float e = t / 0.1f;
        look.scaleX = look.scaleY = math::Lerp(0, 0.95f, e);
        look.alpha = math::Lerp(0, 1, e);
        look.glow = 0;
        look.drift = math::Lerp(0, 0.5f, e);
    } else if (t < 0.9f) {
        const float e = (t - 0.1f) / 0.8f;
        // Two full pulses ride on the slow growth. At t = 0.2, e is 0.125 and the sine is 1, so
        // the scale is 0.9625 + 0.05 = 1.0125.
        look.scaleX = look.scaleY = math::Lerp(0.95f, 1.05f, e) + 0.05f * std::sin(4 * kPi * e);
        look.alpha = 1;
        look.glow = 0.5f - 0.5f * std::cos(4 * kPi * e);
        look.drift = 0.5f;
    } else {
        const float e = (t - 0.9f) / 0.1f;
        const float b = math::Lerp(1.05f, 2, e);
        const float c = 1 - std::cos(kPi * e / 2);
        // The text leaves by stretching sideways and flattening: at e = 1 the scales are 2 + 4 = 6
        // across and 2 - 2 = 0 down.
        look.scaleX = b + 4 * c;
        look.scaleY = b - 2 * c;
        look.alpha = math::Lerp(1, 0, e);
        look.glow = look.alpha;
        look.drift = math::Lerp(0.5f, 1, e);
    }
    return look;
}

void ShowPanelText::DrawPass3()
{
    if (!field || !Render::device || text.empty())
        return;
    const Look look = LookAt(time);
    const float x = CentreX();
    const float g = ClampFloat01(look.glow);
    const float d = ClampFloat01(look.drift);
    // Kept to be put back at the end, because the glow pass below changes the mode twice.
    const int blend = Render::device->GetBlendMode();

    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, 40, 0));
    Render::device->Scale(look.scaleX, look.scaleY, 1);
    Render::PushAlpha(look.alpha);
    Render::BindFont(kPanelFont);
    Print(text);
    Render::PopAlpha();

    Render::BindFontTexture(kPanelFont);
    Color glow = GlowColour();
    glow.a = static_cast<std::uint8_t>(math::LerpInt(0, 128, look.glow));
    Render::PushColor(glow);
    // Multiplies the scale still on the matrix stack, so the glow copy is up to 1.5 percent wider
    // and 4 percent taller than the text beneath it.
    Render::device->Scale(1 + 0.015f * g, 1 + 0.04f * g, 1);
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    Print(text);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::PopColor();
    Render::device->PopMatrix();

    Render::device->PushMatrix();
    // The shadow's distance follows the drift: 12 pixels on each axis during the middle phase
    // (drift 0.5), 20 at the very end.
    const float f = 4 + 16 * d;
    Render::device->Translate(math::Vector3(x + f, 40 - f, 0));
    Render::device->Scale(look.scaleX, look.scaleY, 1);
    Render::device->Scale(1 + 0.3f * d, 1 + 0.3f * d, 1);
    Render::PushColor(Color(0, 0, 0, static_cast<std::uint8_t>(math::LerpInt(0, 100, look.alpha))));
    Print(text);
    Render::device->PopMatrix();
    Render::PopColor();
    Render::device->SetBlendMode(blend);
}

ShowTimeUp::ShowTimeUp(GameField* owner) : ShowPanelText("ShowTimeUp", "TimeUp", owner) { Announce(); }

ShowNoMovesReshuffle::ShowNoMovesReshuffle(GameField* owner)
    : ShowPanelText("ShowNoMovesReshuffle", "NoMovesReshuffle", owner)
{
    Announce();
}

ShowNoMovesReshuffle::ShowNoMovesReshuffle(GameField* owner, Restoring)
    : ShowPanelText("ShowNoMovesReshuffle", "NoMovesReshuffle", owner)
{
}

float ShowNoMovesReshuffle::CentreX() const { return static_cast<float>(FieldViewRect.width) / 2; }

void ShowNoMovesReshuffle::SaveState(FieldStateWriter& out)
{
    out.WriteFloat(time);
    out.WriteFloat(speed);
    out.WriteInt(priority);
}

bool ShowNoMovesReshuffle::LoadState(FieldStateReader& in)
{
    in.ReadFloat(time);
    in.ReadFloat(speed);
    in.ReadInt(priority);
    // The announcement waits for this check, so a refused record makes no sound.
    if (!Check(in, Finite(time) && SpeedOk(speed)))
        return false;
    Announce();
    return true;
}

// --- ShowLongChainText ---

ShowLongChainText::ShowLongChainText(GameField* owner, int chainKind, float startTime, int x, int y)
    : FieldControllerKind("ShowLongChainText", 0.6f, owner), position(static_cast<float>(x), static_cast<float>(y), 0),
      kind(chainKind)
{
    // A negative start acts as a delay, since DrawPass3 draws nothing below 0: at speed 0.6, a
    // start of -0.6 hides the picture for one second.
    time = startTime;
    Build();
}

ShowLongChainText::ShowLongChainText(GameField* owner) : FieldControllerKind("ShowLongChainText", 0.6f, owner) {}

IPoint ShowLongChainText::PlaceFor(const GameField& field, const IPoint& cell)
{
    int x = cell.x * 44 - static_cast<int>(field.scroll.x) + FieldViewRect.x;
    int y = cell.y * 44 - static_cast<int>(field.scroll.y) + FieldViewRect.y;
    // The margins of 128 and 32 are half a picture, as DrawPass3 centres its 64-pixel-high strip
    // on this point. An x of 700 would reach 828, so it becomes 672.
    if (x + 128 >= 800)
        x = 672;
    if (x - 128 < 0)
        x = 128;
    if (y - 32 < 0)
        y = 32;
    if (y + 32 >= 600)
        y = 568;
    return IPoint(x, y);
}

void ShowLongChainText::Build()
{
    EvenCurve(scaleCurve, {0, 1, 1, 1, 0});
    EvenCurve(rotationCurve, {360, 0, 0, 0, 0});
    EvenCurve(alphaCurve, {0, 1, 1, 1, 0});
    // Kind 1 draws from frames 5 to 8, other kinds from 1 to 4. The frame is not saved, so a
    // restored announcement may show another picture of its kind.
    frame = (kind == 1 ? 5 : 1) + static_cast<int>(math::RandFraction() * 4);
}

void ShowLongChainText::DrawPass3()
{
    if (!field || time < 0 || !Render::device)
        return;
    Render::Texture* picture = Picture("#Superb");
    if (!picture)
        return;
    const float a = rotationCurve.getGlobalFrame(time);
    const float b = alphaCurve.getGlobalFrame(time);
    const float c = scaleCurve.getGlobalFrame(time);
    Render::PushAlpha(ClampFloat01(b));
    Render::device->PushMatrix();
    Render::device->Translate(position);
    Render::device->Rotate(math::Vector3(0, 0, 1), a);
    Render::device->Scale(c, c, 1);
    const int w = picture->GetRect().width;
    // The texture holds eight strips, each an eighth of its height: frame 1 covers v from 0.875 to
    // 1, frame 8 from 0 to 0.125.
    const float v = 1 - static_cast<float>(frame) * 0.125f;
    picture->DrawInRectUV(IRect(-(w / 2), -32, w, 64), 0, 1, v, v + 0.125f);
    Render::device->PopMatrix();
    Render::PopAlpha();
}

void ShowLongChainText::SaveState(FieldStateWriter& out)
{
    out.WriteFloat(time);
    out.WriteFloat(speed);
    out.WriteInt(priority);
    out.WriteInt(kind);
    out.WriteFloat(position.x);
    out.WriteFloat(position.y);
    out.WriteFloat(position.z);
}

bool ShowLongChainText::LoadState(FieldStateReader& in)
{
    in.ReadFloat(time);
    in.ReadFloat(speed);
    in.ReadInt(priority);
    in.ReadInt(kind);
    in.ReadFloat(position.x);
    in.ReadFloat(position.y);
    in.ReadFloat(position.z);
    const bool ok = Finite(time) && SpeedOk(speed) && (kind == 1 || kind == 2) && NearBoard(position);
    if (!Check(in, ok))
        return false;
    // Must come after `kind` is read, because the choice of frame depends on it.
    Build();
    return true;
}

// --- DelaySendMessage ---

DelaySendMessage::DelaySendMessage(const std::string& layer, const std::string& widget, const std::string& name,
                                   float delay, GameField* owner)
    : DelaySendMessage(layer, widget, Message(name), delay, owner)
{
}

// The delay becomes a clock speed: 2 seconds give 0.5, so the time reaches 1 after 2 seconds.
// Delays below 0.0001, negative ones included, use 10000 and avoid a division by zero.
DelaySendMessage::DelaySendMessage(const std::string& layer, const std::string& widget, const Message& ready,
                                   float delay, GameField* owner)
    : FieldControllerKind("DelaySendMessage", SpeedOf(delay), owner), layerName(layer), widgetName(widget),
      message(ready)
{
}

// The finished check itself delivers the message, so another call after it has answered true would
// send it again. When the field is gone, IsFinished answers without coming here and nothing is
// sent.
bool DelaySendMessage::Done()
{
    if (time < 1)
        return false;
    // A layer or widget gone by now drops the message.
    if (Layer* layer = Core::gui.getLayer(layerName))
        if (GUI::Widget* widget = layer->getWidget(widgetName))
            widget->AcceptMessage(message);
    return true;
}
