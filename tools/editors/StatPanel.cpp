/*
 * Lays out a title and a column of values, then plays them in with timers that start below zero,
 * so that each letter and line waits before it appears. Start rebuilds the layout and the timers,
 * Update advances them and sets off sounds and effects, and Draw turns them into positions, sizes
 * and alpha. DrawDots has to run before DrawLetters, because it stores the position at which a
 * waiting letter is drawn. SetValues takes effect at the next Start, which copies the texts into
 * the lines.
 */
#include "tools/editors/StatPanel.h"

#include <algorithm>
#include <cmath>

#include "app/SoundOutput.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/book/BookGlyphs.h"
#include "game/field/FieldView.h"
#include "gui/TLine.h"
#include "gui/TText.h"
#include "gui/Widget.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kContentWidth = 800.0f;
constexpr float kContentHeight = 600.0f;

float RandomBetween(float lo, float hi) { return lo + math::RandFraction() * (hi - lo); }

void PlaySample(const std::string& name)
{
    if (Core::SoundOutput* sound = Core::GetSoundOutput())
        sound->PlaySample(name);
}

// A spline through the values with gradients made for them.
void FillPath(SplinePath<float>& path, std::initializer_list<float> values, bool closed = false)
{
    path.Clear();
    for (float v : values)
        path.addKey(v);
    // The gradients come last, when all keys are in the path.
    path.CalculateGradient(closed);
}

}  // namespace

StatPanel::StatPanel(TText* title, int centreX, int centreY, GUI::Widget* owner)
    : title_(title),
      centreX_(centreX),
      centreY_(centreY),
      effects_(std::make_unique<EffectsContainer>()),
      owner_(owner),
      totalScoreEffects_(std::make_unique<EffectsContainer>())
{
    dot_ = Core::resourceManager.GetTexture("#Adot");
    divider_ = Core::resourceManager.GetTexture("#StatDivizor");
}

StatPanel::~StatPanel() = default;

void StatPanel::Start(const FPoint& point)
{
    lettersShown_ = 0;
    time_ = timeSinceStart_ = 0.0f;
    dividerShown_ = false;
    dividerAlpha_ = 0.0f;
    BuildLetters(point);
    BuildValueLines();
    // Needs the value lines already built, as the effect is placed at the last of them, the total
    // score.
    totalScoreEffect_ = totalScoreEffects_->AddEffect("StatTotalScore");
    if (totalScoreEffect_ && !valueLines_.empty())
        totalScoreEffect_->SetPosition(FPoint(valueLines_.back().x, valueLines_.back().y));
}

// Splits the title into single letters and gives each its own flight path, circle, speeds and
// target. Spaces take up width but make no letter. Without a title there are no letters, and
// IsFinished is true at once.
void StatPanel::BuildLetters(const FPoint& point)
{
    letters_.clear();
    if (!title_)
        return;
    const std::vector<TLine>& lines = title_->GetLines();
    std::vector<std::vector<std::string>> characters;
    int total = 0;
    for (const TLine& line : lines) {
        characters.push_back(Book::SplitCharacters(line.ToString()));
        total += static_cast<int>(characters.back().size());
    }
    const FPoint circleCentre(600.0f + point.x + FieldViewRect.x, 200.0f + point.y + FieldViewRect.y);
    float targetY = static_cast<float>(centreY_);
    int made = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        TLine& line = const_cast<TLine&>(lines[j]);
        const TStyle& style = line.GetStyle();
        const std::string text = line.ToString();
        const float lineWidth = static_cast<float>(Render::GetTextWidthInFont(text, style.font)) * style.xScale;
        const float lineHeight = static_cast<float>(line.GetSize().y);
        // The first line is centred on centreX_, and later ones end 50 to its right. With centreX_
        // 400 and a width of 120, the first line runs from 340 to 460 and a later one from 330 to
        // 450.
        const float startX = j == 0 ? centreX_ - lineWidth / 2 : centreX_ + 50.0f - lineWidth;
        std::string before;
        for (const std::string& character : characters[j]) {
            // The place comes from the width of all the text before the character. That text must
            // include spaces, so it is extended before a space is skipped.
            const float targetX = startX + Render::GetTextWidthInFont(before, style.font) * style.xScale;
            before += character;
            if (character == " ")
                continue;
            StatLetter letter;
            letter.character = character;
            letter.font = style.font;
            letter.fontScale = style.xScale;
            letter.color = style.color;
            letter.bindsFont = letters_.empty();
            // The wait runs 1.5 times as fast as the flight. With a speed of 1.3, a first-line
            // letter waits 2 / 1.95, about 1.03 seconds, and then flies for 1 / 1.3, about 0.77.
            // Each later line starts 0.2 further back.
            letter.progress = -2.0f - 0.2f * j;
            letter.progressSpeed = 1.3f + math::RandFraction() * 0.9f;
            letter.scaleSpeed = 1.0f + math::RandFraction();
            letter.width = static_cast<float>(Render::GetTextWidthInFont(character, style.font)) * style.xScale;
            letter.lineHeight = lineHeight;
            // A title of one character has no spread to divide.
            const float angle = (90.0f + (total > 1 ? 180.0f * made / (total - 1) : 0.0f)) * kPi / 180.0f;
            // The letters start along a half circle of radius 80, from 90 to 270 degrees, each
            // shifted by up to 20 on both axes. Five characters without spaces get 90, 135, 180,
            // 225 and 270 degrees.
            const FPoint start(circleCentre.x + 80.0f * std::cos(angle) + RandomBetween(-20.0f, 20.0f),
                               circleCentre.y + 80.0f * std::sin(angle) + RandomBetween(-20.0f, 20.0f));
            // Start, a bend towards the panel's middle, target.
            const FPoint bend((start.x + targetX) / 2, std::max(start.y, targetY) + 60.0f);
            FillPath(letter.x, {start.x, bend.x, targetX});
            FillPath(letter.y, {start.y, bend.y, targetY});
            // Zero at both ends, so a letter sets off and lands upright, with one random lean of
            // up to 30 degrees on the way.
            FillPath(letter.tilt, {0.0f, 0.0f, RandomBetween(-30.0f, 30.0f), 0.0f, 0.0f});
            // Four points about the start, closed.
            const float r = 12.0f;
            FillPath(letter.circleX, {start.x + r, start.x, start.x - r, start.x, start.x + r}, true);
            FillPath(letter.circleY, {start.y, start.y + r, start.y, start.y - r, start.y}, true);
            // DrawLetters needs this place for a waiting letter even without a dot texture, when
            // DrawDots returns before it moves the dot.
            letter.dot = start;
            letters_.push_back(std::move(letter));
            ++made;
        }
        targetY -= lineHeight;
    }
}

void StatPanel::BuildValueLines()
{
    valueLines_.clear();
    for (int i = 0; i < kValueCount; ++i) {
        StatValueLine line;
        // Missing values give empty lines and values past the sixth are ignored. An empty line is
        // not drawn, but its sound and effect still run.
        line.text = i < static_cast<int>(values_.size()) ? values_[i] : std::string();
        line.x = Render::GetTextWidthInFont(line.text, "TitlePanel") / 2.0f + kContentWidth / 2 + 65.0f;
        // The lines step down from y = 418 for the first to 243 for the last.
        line.y = kContentHeight / 2 + 118.0f - 35.0f * i;
        // These waits pass in plain seconds: 2.5 to 2.9 for the first five lines and 2.5 + 0.5 +
        // 1.5 = 4.5 for the total, which so comes 1.6 seconds after the fifth.
        line.delay = -2.5f - 0.1f * i - (i == kValueCount - 1 ? 1.5f : 0.0f);
        line.swing = RandomBetween(30.0f, 50.0f) * (math::Rand() % 2 ? 1.0f : -1.0f);
        // Three to six whole half-turns while appear goes from 0 to 1, so the sine is back at zero
        // when the line comes to rest.
        line.swingRate = (3 + math::Rand() % 4) * kPi;
        valueLines_.push_back(line);
    }
}

void StatPanel::Update(float dt)
{
    time_ += dt;
    timeSinceStart_ += dt;
    if (timeSinceStart_ > 2.0f) {
        dividerShown_ = true;
        // The divider comes in from the third second on and takes 0.4 seconds.
        dividerAlpha_ = std::min(1.0f, dividerAlpha_ + 2.5f * dt);
    }
    for (std::size_t i = 0; i < valueLines_.size(); ++i) {
        StatValueLine& line = valueLines_[i];
        const bool total = i == valueLines_.size() - 1;
        if (line.delay < 0.0f) {
            line.delay += dt;
        } else {
            line.delay = std::min(1.0f, line.delay + dt * line.speed);
            // Grows only once the wait is over, and fills in a quarter of a second.
            line.appear = std::min(1.0f, line.appear + 4.0f * dt);
        }
        // The sound leads the line by a tenth of a second. The flag keeps it to one play, as the
        // condition stays true from then on.
        if (line.delay >= -0.1f && !line.soundPlayed) {
            line.soundPlayed = true;
            PlaySample(total ? "StatTotalScore" : "StatValue");
        }
        if (line.delay >= 0.0f && !line.effectStarted) {
            // Set even when no effect can be made, so a failed attempt is not repeated every
            // frame.
            line.effectStarted = true;
            if (!total && owner_)
                if (ParticleEffect* effect = owner_->AddEffect("StatValue"))
                    effect->SetPosition(FPoint(line.x, line.y - 4.0f));
        }
    }
    for (StatLetter& letter : letters_) {
        if (letter.progress < 0.0f)
            letter.progress += dt * letter.progressSpeed * 1.5f;
        else
            letter.progress += dt * letter.progressSpeed;
        if (letter.progress >= 1.0f) {
            letter.progress = 1.0f;
            // Progress stays at 1 and comes through here every frame, so the flag makes each
            // letter count once. IsFinished compares that count with the number of letters.
            if (!letter.arrived) {
                letter.arrived = true;
                ++lettersShown_;
            }
        }
        // A letter is invisible until progress -0.8, grows to at most 0.3 while its dot still
        // circles, and to full size from the start of its flight. Growth has its own speed, so a
        // fast letter can land and be counted as arrived while still growing.
        if (letter.progress >= 0.0f)
            letter.scale = std::min(1.0f, letter.scale + dt * letter.scaleSpeed);
        else if (letter.progress >= -0.8f)
            letter.scale = std::min(0.3f, letter.scale + dt * letter.scaleSpeed);
    }
}

void StatPanel::SkipToEnd()
{
    dividerShown_ = true;
    dividerAlpha_ = 1.0f;
    // The container is asked first, since the effect may have ended there. Fifty steps of 0.1
    // carry it 5 seconds forward, and dropping the pointer afterwards keeps a second call from
    // doing so again.
    if (totalScoreEffect_ && totalScoreEffects_->IsAlive(totalScoreEffect_)) {
        for (int i = 0; i < 50; ++i)
            totalScoreEffect_->Update(0.1f);
    }
    totalScoreEffect_ = nullptr;
    for (StatLetter& letter : letters_) {
        if (letter.arrived)
            continue;
        letter.progress = 1.0f;
        letter.scale = 1.0f;
        letter.arrived = true;
        ++lettersShown_;
    }
    for (StatValueLine& line : valueLines_) {
        // Ends the wait but leaves appear alone, so Update still fades the line in. The flags keep
        // the skipped sounds and effects from all going off at once.
        line.delay = 1.0f;
        line.effectStarted = line.soundPlayed = true;
    }
}

void StatPanel::Draw()
{
    DrawDots();
    DrawLetters();
    DrawValueLines();
    DrawDivider();
    effects_->Draw();
    totalScoreEffects_->Draw();
}

void StatPanel::DrawDots()
{
    if (!dot_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    // The caller's blend mode is put back after the dots.
    const int blend = device.GetBlendMode();
    device.SetBlendMode(2);
    dot_->BindDefault();
    const IRect rect = dot_->GetRect();
    for (std::size_t n = 0; n < letters_.size(); ++n) {
        StatLetter& letter = letters_[n];
        const float p = letter.progress;
        float fade = 0.0f;
        // The dot fades in from progress -2 to -1, stays full until the flight starts and is gone
        // a tenth of the way along it: -1.5 gives 0.5, -0.5 gives 1 and 0.05 gives 0.5.
        if (p < -2.0f)
            fade = 0.0f;
        else if (p < -1.0f)
            fade = p + 2.0f;
        else if (p < 0.0f)
            fade = 1.0f;
        else
            fade = std::max(0.0f, 1.0f - p / 0.1f);
        letter.dotFade = fade;
        // Progress -2 to 0 maps to 0 to 1 on the closed circle, one full turn; after that the dot
        // follows the letter's own path. This is stored before invisible dots are skipped, because
        // DrawLetters reads it.
        letter.dot = p < 0.0f ? FPoint(letter.circleX.getGlobalFrame(1.0f + p / 2), letter.circleY.getGlobalFrame(1.0f + p / 2))
                              : FPoint(letter.x.getGlobalFrame(p), letter.y.getGlobalFrame(p));
        const int k = static_cast<int>(n);
        // The remainders give neighbouring dots different rates, so they don't twinkle in step:
        // for k = 4, a is 27 and b is 8. Brightness stays between 0.1 and 0.9, and the scale below
        // between 0.18 and 0.42.
        const float a = 2.0f * ((3 * k) % 17) + 3.0f;
        const float b = 3.0f * ((20 * k) % 13) + 2.0f;
        const float brightness =
            math::Clamp(0.0f, 1.0f, 0.5f + 0.4f * std::sin(a * time_ + 50.0f * k) * std::sin(b * time_ - 30.0f * k));
        if (fade <= 0.0f)
            continue;
        const float s = 0.15f + 0.3f * brightness;
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(math::Vector3(letter.dot.x + letter.width / 2, letter.dot.y + letter.lineHeight / 2, 0.0f));
        device.Scale(s, s, 1.0f);
        Render::PushAlpha(brightness * fade);
        // Drawn from minus half its size, so that the scale works about the dot's centre.
        dot_->DrawAtFloat(FPoint(-rect.width / 2.0f, -rect.height / 2.0f));
        Render::PopColor();
        device.PopMatrix();
    }
    device.SetBlendMode(blend);
}

void StatPanel::DrawLetters()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetBlendMode(0);
    for (const StatLetter& letter : letters_) {
        // Comes before the skip below: the first letter binds the font for those after it, even
        // while its own scale is still zero.
        if (letter.bindsFont)
            Render::BindFont(letter.font);
        if (letter.scale < 0.0f || letter.scale == 0.0f)
            continue;
        // Progress is negative during the wait, and the clamp holds the tilt at its first key,
        // upright.
        const float p = math::Clamp(0.0f, 1.0f, letter.progress);
        const FPoint at = letter.progress < 0.0f ? letter.dot : FPoint(letter.x.getGlobalFrame(p), letter.y.getGlobalFrame(p));
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(math::Vector3(at.x + letter.width / 2, at.y + letter.lineHeight / 2, 0.0f));
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), letter.tilt.getGlobalFrame(p));
        device.Scale(letter.scale, letter.scale, 1.0f);
        // Alpha grows with size: a scale of 0.5 and a colour alpha of 200 give 100.
        Render::PushColor(Color(letter.color.r, letter.color.g, letter.color.b,
                                static_cast<std::uint8_t>(math::Round(255.0f * letter.scale * letter.color.a / 255.0f))));
        Render::PrintText(-letter.width / 2, 0.0f, letter.character, 1.0f, 0, true);
        Render::PopColor();
        device.PopMatrix();
    }
}

void StatPanel::DrawValueLines()
{
    Render::BindFont("TitlePanel");
    for (const StatValueLine& line : valueLines_) {
        if (line.appear <= 0.0f || line.text.empty())
            continue;
        // The sway dies out as the line appears. With a swing of 40 and a rate of 3 pi, half-way
        // in it is 40 * 0.5 * sin(1.5 pi) = -20, and at the end 0.
        const float sway = line.swing * (1.0f - line.appear) * std::sin(line.swingRate * line.appear);
        Render::PushAlpha(line.appear);
        Render::PrintText(line.x + sway, line.y, line.text, 1.0f, 2);
        Render::PopColor();
    }
}

void StatPanel::DrawDivider()
{
    if (!dividerShown_ || !divider_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    // Squaring the cosine curve makes a slow start and a quick finish. At dividerAlpha_ 0.5, a is
    // about 0.086, so the divider is still turned by 82 degrees and 4.66 times its size; at 1 it
    // is level, at its own size and opaque.
    const float c = 1.0f - std::cos(dividerAlpha_ * kPi / 2);
    const float a = math::Clamp(0.0f, 1.0f, c * c);
    const IRect rect = divider_->GetRect();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(math::Vector3(kContentWidth / 2, kContentHeight / 2 + 141.0f, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), 90.0f * (1.0f - a));
    device.Scale(5.0f - 4.0f * a, 5.0f - 4.0f * a, 1.0f);
    Render::PushAlpha(a);
    divider_->BindDefault();
    divider_->DrawAtFloat(FPoint(-rect.width / 2.0f, -rect.height / 2.0f));
    Render::PopColor();
    device.PopMatrix();
}
