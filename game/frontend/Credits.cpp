/*
 * Shows timed labels in a loop and lets a fixed pool of motes carry their letters in and out.
 * AssignLetters gives each character of the current label to the next mote of the pool and lays
 * its flight path. Update moves the flames, the screen fade and labelTimer_, which counts down
 * from the label's time, then steps each mote by that clock. Draw changes none of this state: it
 * paints the flames, the label's picture and, for each mote in use, a light that shrinks as its
 * letter grows.
 */
#include "game/frontend/Credits.h"

#include <cmath>
#include <cstdint>

#include "app/Application.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/NumberText.h"
#include "foundation/Utf8CharIterator.h"
#include "game/frontend/MenuSceneDrawing.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/MessageManagerImpl.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"
#include "tinyxml.h"

namespace {

// The credits' easing keeps this rounded value.
constexpr float kPi = 3.14159f;

IPoint WindowSize()
{
    if (Core::Application* app = Core::Application::Get())
        return IPoint(app->GetWidth(), app->GetHeight());
    return IPoint(800, 600);
}

float Fraction(float v) { return v - std::floor(v); }

// Maps 0..1 to 0..1 with a slow start and end: 0.25 gives about 0.15, 0.5 gives 0.5.
float Ease(float p) { return (1.0f - math::Cos(kPi * p)) / 2.0f; }

// Anywhere in the window, in play-area coordinates.
FPoint RandomWindowPoint()
{
    const IPoint size = WindowSize();
    const IPoint offset = GetLayerOffset();
    // With a window 1000 wide and an offset of 100, x runs from -100 to 900.
    const float x = math::RandomUpTo(static_cast<float>(size.x)) - static_cast<float>(offset.x);
    const float y = math::RandomUpTo(static_cast<float>(size.y)) - static_cast<float>(offset.y);
    return FPoint(x, y);
}

Color RandomMoteColor() { return math::RandomColorBetween(Color(128, 128, 128, 255), Color(255, 255, 255, 255)); }

int IntAttribute(const TiXmlElement* element, const char* name)
{
    int value = 0;
    if (const char* text = element->Attribute(name))
        ScanInt(text, value);
    return value;
}

}  // namespace

Credits::Credits(const std::string& name, const TiXmlElement* element) : GUI::Widget(name)
{
    // Kept across the loop, so a label without "time" takes that of the label before: 5, none, 3
    // gives 5, 5, 3.
    float time = 0.0f;
    for (const TiXmlElement* child = element ? element->FirstChildElement("Label") : nullptr; child;
         child = child->NextSiblingElement("Label")) {
        Label label;
        if (const char* text = child->Attribute("time")) {
            time = ParseFloat(text);
            // One label must not hold the loop for ever.
            if (!std::isfinite(time))
                time = 0.0f;
        }
        label.time = time;
        if (const char* image = child->Attribute("image"))
            label.image = Core::resourceManager.GetTexture(image);
        if (const char* text = child->Attribute("text"))
            label.text = Core::resourceManager.GetSharedText(text);
        label.imageCentre = IPoint(IntAttribute(child, "x"), IntAttribute(child, "y"));
        label.textOffset = IPoint(IntAttribute(child, "tx"), IntAttribute(child, "ty"));
        labels_.push_back(std::move(label));
    }
    light_ = Core::resourceManager.GetTexture("#CreditsLight");
    current_ = 0;
    labelTimer_ = labels_.empty() ? 0.0f : labels_[0].time;
    // The motes must exist first: AssignLetters indexes them and starts each flight at the mote's
    // position.
    MakeMotes();
    AssignLetters();
    for (int i = 0; i < kFlames; ++i)
        flames_.push_back(Flame::Make(flameEffects_, 1.3448275f));
}

Credits::~Credits() = default;

void Credits::MakeMotes()
{
    motes_.clear();
    motes_.resize(kMotes);
    for (Mote& mote : motes_) {
        mote.t = math::RandomUpTo(0.5f);
        mote.driftSpeed = 0.001f + math::RandomUpTo(0.009f);
        mote.twinkle = math::RandomUpTo(7.0f);
        mote.twinkleSpeed = 1.0f + math::RandomUpTo(1.0f);
        mote.peakBrightness = 0.1f + math::RandomUpTo(0.3f);
        const FPoint start = RandomWindowPoint();
        const float b0 = math::RandomUpTo(0.2f) - 0.1f;
        // Each path has the start, ten random points within 50 of it, and the start again. The
        // equal ends let t wrap from 1 to 0 without a jump.
        mote.driftX.addKey(start.x);
        mote.driftY.addKey(start.y);
        mote.driftB.addKey(b0);
        for (int k = 0; k < 10; ++k) {
            mote.driftX.addKey(start.x + math::RandomUpTo(100.0f) - 50.0f);
            mote.driftY.addKey(start.y + math::RandomUpTo(100.0f) - 50.0f);
            mote.driftB.addKey(math::RandomUpTo(0.2f) - 0.1f);
        }
        mote.driftX.addKey(start.x);
        mote.driftY.addKey(start.y);
        mote.driftB.addKey(b0);
        mote.driftX.CalculateGradient(false);
        mote.driftY.CalculateGradient(false);
        mote.driftB.CalculateGradient(false);
        mote.x = start.x;
        mote.y = start.y;
        mote.brightness = std::max(0.0f, mote.driftB.getGlobalFrame(Fraction(100.0f * mote.t)) + b0) *
                          mote.peakBrightness;
        mote.color = RandomMoteColor();
        mote.inLetter = false;
        // Draw skips a mote with no letter and no visibility, so it stays unseen until
        // AssignLetters picks it.
        mote.visibility = 0.0f;
    }
}

void Credits::AssignLetters()
{
    if (labels_.empty() || !labels_[current_].text)
        return;
    const Label& label = labels_[current_];
    TText& text = *label.text;
    const float h = static_cast<float>(text.GetSize().y);
    const float labelTime = label.time;
    // Centres the block on 300 plus the offset, and each line steps down before it is placed. Two
    // lines of 30 in a height of 60 start from 330 and land at 300 and 270.
    float y = 300.0f + static_cast<float>(label.textOffset.y) + h / 2.0f;
    int letterIndex = 0;
    float groupGlow = 0.0f;
    float groupSpeed = 0.0f;
    const int lines = static_cast<int>(text.GetLines().size());
    for (int i = 0; i < lines; ++i) {
        TLine& line = text.GetLine(i);
        const TStyle& style = line.GetStyle();
        const float lineHeight = static_cast<float>(Render::GetFontHeight(style.font)) * style.yScale;
        y -= lineHeight;
        const std::string content = line.ToString();
        const float w = static_cast<float>(Render::GetTextWidthInFont(content, style.font)) * style.xScale;
        float x = 400.0f + static_cast<float>(label.textOffset.x) - std::floor(w / 2.0f);
        for (Utf8CharIterator it(content); !it.AtEnd(); it.Next()) {
            const std::string ch = it.Current();
            Mote& mote = motes_[cursor_];
            // The cursor runs on from label to label, so new letters take other motes while the
            // old ones fly off. From 399 it returns to 0, and a text of more than 400 characters
            // takes motes it has already used.
            cursor_ = (cursor_ + 1) % kMotes;
            mote.inLetter = true;
            mote.flight = math::RandomUpTo(0.5f) - 0.5f;
            // Speed 0 marks a letter that waits for its take-off in UpdateMote. The flight value
            // below 0 then delays the visible movement by a different time for each letter.
            mote.flightSpeed = 0.0f;
            mote.letter = ch;
            mote.font = style.font;
            mote.xScale = style.xScale;
            mote.yScale = style.yScale;
            mote.flightX.Clear();
            mote.flightY.Clear();
            const FPoint via = RandomWindowPoint();
            // Three keys: where the mote is now, a random point of the window, and the letter's
            // place.
            mote.flightX.addKey(mote.x);
            mote.flightY.addKey(mote.y);
            mote.flightX.addKey(via.x);
            mote.flightY.addKey(via.y);
            mote.flightX.addKey(x);
            mote.flightY.addKey(y);
            mote.flightX.CalculateGradient(false);
            mote.flightY.CalculateGradient(false);
            mote.letterX = mote.x;
            mote.letterY = mote.y;
            const float charWidth = static_cast<float>(Render::GetTextWidthInFont(ch, style.font)) * style.xScale;
            mote.halfWidth = charWidth / 2.0f;
            mote.halfHeight = lineHeight / 2.0f;
            // Four letters in a row share a start and a speed, each 0.25 behind the one before:
            // -1, -1.25, -1.5, -1.75. The flash so runs through the group; the count goes on
            // across lines.
            if (letterIndex % 4 == 0) {
                groupGlow = math::RandomUpTo(labelTime / 2.0f) - labelTime / 2.0f;
                groupSpeed = 0.5f + math::RandomUpTo(0.5f);
            }
            mote.glow = groupGlow;
            mote.glowSpeed = groupSpeed;
            groupGlow -= 0.25f;
            mote.visibility = math::RandomUpTo(0.5f) - 0.5f;
            x += charWidth;
            ++letterIndex;
        }
    }
}

bool Credits::MouseDown(const IPoint&)
{
    // alpha_ keeps its value, so a press at 0.4 fades out in 0.4 seconds.
    fadingIn_ = false;
    return false;
}

void Credits::AcceptMessage(const Message& message)
{
    if (!message.is("Reset"))
        return;
    current_ = 0;
    labelTimer_ = labels_.empty() ? 0.0f : labels_[0].time;
    MakeMotes();
    AssignLetters();
    alpha_ = 0.0f;
    fadingIn_ = true;
}

void Credits::Update(float dt)
{
    for (Flame& flame : flames_) {
        flame.phase += dt * 0.25f;
        flame.Apply(flameEffects_, flame.Position(FPoint(400.0f, 300.0f), 195.0f, 145.0f), 0.35f);
    }

    alpha_ += fadingIn_ ? dt : -dt;
    if (alpha_ > 1.0f)
        alpha_ = 1.0f;
    if (alpha_ < 0.0f) {
        alpha_ = 0.0f;
        Core::messageManager.putMessage(Message("Exit"));
    }

    if (labels_.empty())
        return;
    labelTimer_ -= dt;
    if (labelTimer_ <= 0.0f) {
        current_ = (current_ + 1) % labels_.size();
        // The overshoot is dropped, and one call moves on by one label at most. A single label
        // follows itself.
        labelTimer_ = labels_[current_].time;
        AssignLetters();
    }
    // Read after the switch, so that it belongs to the same label as labelTimer_.
    const float labelTime = labels_[current_].time;
    for (Mote& mote : motes_)
        UpdateMote(mote, dt, labelTime);
}

void Credits::UpdateMote(Mote& mote, float dt, float labelTime)
{
    const float tau = labelTimer_;
    if (mote.inLetter) {
        // Take-off comes once the label's first second is over; the test for 0 gives each letter
        // its speed just once.
        if (tau < labelTime - 1.0f && mote.flightSpeed == 0.0f)
            mote.flightSpeed = 0.75f + math::RandomUpTo(0.35f);
        if (tau < 1.0f && mote.flightSpeed > 0.0f) {
            // In the last second the flight turns back. A start above 1 is a short wait, as the
            // position is clamped: 1.05 at speed -1 holds for 0.05 seconds.
            mote.flightSpeed = -mote.flightSpeed;
            mote.flight = 0.75f + math::RandomUpTo(0.35f);
        }
        mote.flight += dt * mote.flightSpeed;
        if (mote.flight > 1.0f && mote.flightSpeed > 0.0f)
            mote.flight = 1.0f;
        // The sign of the speed matters, since a letter on its way in also starts below 0.
        if (mote.flight < 0.0f && mote.flightSpeed < 0.0f)
            mote.inLetter = false;
        const float f = Ease(Ease(math::Clamp(0.0f, 1.0f, mote.flight)));
        mote.letterX = mote.flightX.getGlobalFrame(f);
        mote.letterY = mote.flightY.getGlobalFrame(f);
        // Climbs from below 0 and stops at 1, where the sine in DrawMote is back at 0, so each
        // letter flashes once.
        if (tau < labelTime - 1.0f)
            mote.glow = std::min(1.0f, mote.glow + dt * mote.glowSpeed);
    }
    // Tested anew, not as an else, so a mote released just above drifts in the same call.
    if (!mote.inLetter) {
        mote.t += dt * mote.driftSpeed;
        if (mote.t > 1.0f)
            mote.t = Fraction(mote.t);
        const float e = Ease(mote.t);
        mote.x = mote.driftX.getGlobalFrame(e);
        mote.y = mote.driftY.getGlobalFrame(e);
        mote.twinkle += dt * mote.twinkleSpeed;
        // About one full turn of the sine. In its second half glint is 0.
        if (mote.twinkle > 6.28318f) {
            mote.twinkle = Fraction(mote.twinkle);
            mote.color = RandomMoteColor();
            mote.peakBrightness = 0.1f + math::RandomUpTo(0.15f);
        }
        const float glint = std::max(0.0f, math::Sin(mote.twinkle));
        mote.color.a = static_cast<std::uint8_t>(static_cast<int>(255.0f * alpha_ * glint));
        mote.brightness =
            std::max(0.0f, mote.driftB.getGlobalFrame(Fraction(100.0f * mote.t)) + glint) * mote.peakBrightness;
    }
    // A released letter needs up to a second to fall to 0, and Draw keeps showing it until then.
    mote.visibility = math::Clamp(-1.0f, 1.0f, mote.visibility + (mote.inLetter ? dt : -dt));
}

void Credits::Draw()
{
    const IPoint size = WindowSize();
    const IPoint offset = GetLayerOffset();
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(0, 0, 0, 255));
    Render::DrawRect(IRect(-offset.x, -offset.y, size.x, size.y));
    Render::PopColor();
    Render::device->EnableTexturing(true);

    flameEffects_.Draw();

    if (!labels_.empty() && labels_[current_].image) {
        const Label& label = labels_[current_];
        const float tau = labelTimer_;
        float opacity = alpha_;
        // Fades the picture over the label's last and first second. With a time of 5, a timer of
        // 4.5 gives half of alpha_ and 0.25 gives a quarter.
        if (tau <= 1.0f)
            opacity = alpha_ * tau;
        else if (tau >= label.time - 1.0f)
            opacity = alpha_ * (1.0f - (tau - (label.time - 1.0f)));
        Render::Texture* image = label.image;
        Render::PushAlpha(opacity);
        image->Bind(0, 0);
        // Subtracted in 64 bits, because a coordinate near the int limit would overflow.
        image->Draw(IPoint(Menu::SaturateInt(std::int64_t(label.imageCentre.x) - image->width / 2),
                           Menu::SaturateInt(std::int64_t(label.imageCentre.y) - image->height / 2)));
        Render::PopAlpha();
    }

    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    for (const Mote& mote : motes_) {
        if (mote.inLetter || mote.visibility > 0.0f)
            DrawMote(mote);
    }
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

void Credits::DrawMote(const Mote& mote)
{
    const float k = math::Clamp(0.0f, 1.0f, mote.flight);
    const float v = math::Clamp(0.0f, 1.0f, mote.visibility);

    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    if (light_) {
        light_->Bind(0, 0);
        const float share = std::min(1.0f, v * (static_cast<float>(mote.color.a) * 0.0039212f + k));
        Render::PushColor(Color(mote.color.r, mote.color.g, mote.color.b,
                                static_cast<std::uint8_t>(static_cast<int>(255.0f * alpha_ * share))));
        Render::device->PushMatrix();
        // A letter drawn at scale k has its middle at k times its half size, so the light stays on
        // that middle while it shrinks to nothing at k = 1.
        Render::device->Translate(math::Vector3(mote.letterX + k * mote.halfWidth, mote.letterY + k * mote.halfHeight, 0.0f));
        Render::device->ScaleUniform((1.0f - k) * mote.brightness);
        light_->Draw(IPoint(-light_->width / 2, -light_->height / 2));
        Render::device->PopMatrix();
        Render::PopColor();
    }
    // A mote that left its letter still draws it, at size 0, while it fades.
    if (mote.letter.empty())
        return;

    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::BindFont(mote.font);
    Render::PushAlpha(alpha_ * k);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(mote.letterX, mote.letterY, 0.0f));
    Render::device->Scale(k * mote.xScale, k * mote.yScale, 1.0f);
    Render::PrintText(0.0f, 0.0f, mote.letter, 1.0f);
    Render::device->PopMatrix();
    Render::PopAlpha();

    if (mote.glow > 0.0f) {
        // Rises from 0 to 1 at glow 0.5 and falls back to 0 at glow 1.
        const float q = math::Sin(math::Pi * mote.glow);
        Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
        Render::PushAlpha(alpha_ * q);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(mote.letterX, mote.letterY, 0.0f));
        Render::device->ScaleUniform(k + 0.075f * q);
        // Pulls the enlarged copy back so that it grows about its middle, not its corner. With k
        // and q at 1 and a half width of 10, the middle lands at 1.075 * 9.25, about 9.94. The
        // half sizes already hold the style's scale, so that scale comes after this step.
        Render::device->Translate(math::Vector3(-0.075f * q * mote.halfWidth, -0.075f * q * mote.halfHeight, 0.0f));
        Render::device->Scale(mote.xScale, mote.yScale, 1.0f);
        Render::PrintText(0.0f, 0.0f, mote.letter, 1.0f);
        Render::device->PopMatrix();
        Render::PopAlpha();
    }
}
