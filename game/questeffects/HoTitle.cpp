/*
 * Animates what happens to a title as its items are found: numeral letters morph one text line
 * into the next, and the last find brings a tick and strike lines. Title holds borrowed pointers
 * to the base letters, which it shows, hides and measures but does not draw, and owns everything
 * else here. BuildNumeralLetters must have run before OnItemFound has a set to start. Update and
 * Draw advance and show these parts, and StartHide hands the display back to the base letters.
 */
#include "game/questeffects/HoTitle.h"

#include "foundation/Color.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "game/questeffects/EffectLetter.h"
#include "game/questeffects/LetterLayout.h"
#include "game/questeffects/LetterMotion.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Ho {

// --- numeral letters ---------------------------------------------------------------------

NumeralLetter::NumeralLetter(const std::string& glyph_) : glyph(glyph_), centre(LetterMotion::Centre(glyph_)) {}

void NumeralLetter::Start()
{
    const FPoint from(fromPosition);
    const FPoint to(toPosition);
    // The places a letter has decide its motion: both make it fly across, only the old one makes
    // it fall, only the new one makes it swing in.
    if (hasFrom && hasTo) {
        state = Moving;
        duration = 0.8f;
        // A clock below zero is a delay that grows with x: a letter at x 250 starts at -0.2, one
        // at x 500 at -0.4, so the change sweeps from left to right.
        time = -math::Lerp(0.0f, 0.4f, from.x / 500.0f);
        movePath.Clear();
        for (const FPoint& key : {from, from, to})
            movePath.addKey(key);
        movePath.CalculateGradient(false);
        // The tilt follows the direction of travel, with 40 added to y so that short moves stay
        // nearly upright. A letter that stays put gives (0, 40), which is 90 degrees and so a tilt
        // of 0; a move of 40 to the right gives -45.
        const FPoint lean = to - from + FPoint(0.0f, 40.0f);
        const float a = (math::Atan2(lean.y, lean.x) - math::Pi / 2.0f) * 180.0f / math::Pi;
        angleCurve.Clear();
        for (float key : {0.0f, a, 0.0f})
            angleCurve.addKey(key);
        angleCurve.CalculateGradient(false);
    } else if (hasFrom) {
        state = Falling;
        time = -0.5f * math::Lerp(0.0f, 1.0f, from.x / 500.0f);
        duration = 1.0f + math::RandomBetween(-0.1f, 0.1f);
        LetterMotion::BuildSpin(angleCurve);
        fallX = 40.0f + math::RandFraction() * 10.0f;
        fallY = 90.0f + math::RandFraction() * 10.0f;
        scaleCurve.Clear();
        for (float key : {1.0f, 1.2f, 2.0f})
            scaleCurve.addKey(key);
        scaleCurve.CalculateGradient(false);
    } else if (hasTo) {
        state = SwingingIn;
        // Waits 0.3 to 0.6 seconds, which gives the old letters time to get out of the way.
        time = -0.3f - math::RandomBetween(0.0f, 0.3f);
        duration = 0.7f + math::RandomBetween(-0.1f, 0.1f);
        LetterMotion::BuildSwing(scaleCurve, angleCurve, 1.3f);
    } else {
        state = Idle;
    }
}

void NumeralLetter::Update(float dt)
{
    time += dt;
    // Time also runs on in Idle and Shown, where passing the duration changes nothing.
    if (!(time > duration))
        return;
    if (state == Moving || state == SwingingIn) {
        state = Shown;
        time = 0.0f;
        duration = 1.0f;
    } else if (state == Falling) {
        state = Idle;
    }
}

bool NumeralLetter::GetPose(FPoint& p, float& alpha, float& scale, float& angle) const
{
    if (!visible)
        return false;
    alpha = 1.0f;
    scale = 1.0f;
    angle = 0.0f;
    switch (state) {
    case Moving: {
        const float c = math::Clamp(0.0f, 1.0f, math::ease(time / duration, 0.5f, 0.5f));
        p = movePath.getGlobalFrame(c);
        angle = angleCurve.getGlobalFrame(c);
        return true;
    }
    case Shown:
        p = FPoint(toPosition);
        return true;
    case Falling: {
        const float F = math::Clamp(0.0f, 1.0f, time / duration);
        const FPoint d = LetterMotion::FallOffset(F, fallX, fallY);
        p = FPoint(fromPosition) + d;
        alpha = LetterMotion::FallAlpha(F, d);
        // Scale follows the fading and not the time: it is 1 while the letter is opaque and
        // reaches 2 as it vanishes.
        scale = scaleCurve.getGlobalFrame(1.0f - alpha);
        angle = angleCurve.getGlobalFrame(F * F);
        return alpha > 0.0f;
    }
    case SwingingIn: {
        const float c = time / duration;
        const float rest = 1.0f - math::Clamp(0.0f, 1.0f, c);
        // Fades in quickly at first: halfway through, rest is 0.5 and alpha 0.75. During the wait
        // c is negative, rest is 1 and alpha 0, so the letter is not drawn.
        alpha = 1.0f - rest * rest;
        p = FPoint(toPosition);
        // Keeps a negative progress away from the curves.
        if (c > 0.0f) {
            scale = scaleCurve.getGlobalFrame(c);
            angle = angleCurve.getGlobalFrame(c);
        }
        return alpha > 0.0f;
    }
    default:
        return false;
    }
}

void NumeralLetter::Draw()
{
    FPoint p;
    float alpha = 1.0f;
    float scale = 1.0f;
    float angle = 0.0f;
    if (GetPose(p, alpha, scale, angle))
        LetterMotion::DrawGlyph(glyph, p, centre, alpha, scale, angle);
}

// --- tick --------------------------------------------------------------------------------

void TitleTick::Show(const FPoint& position)
{
    position_ = position;
    t_ = 0.0f;
    state_ = Appearing;
    scale_.Clear();
    // Grows to 0.6 by the middle key and ends there, the size at which the tick then stays.
    for (float key : {0.0f, 0.6f, 0.6f})
        scale_.addKey(key);
    scale_.CalculateGradient(false);
    if (!texture_)
        texture_ = Core::resourceManager.GetTexture("HiddenObjectTick");
}

void TitleTick::Hide()
{
    if (state_ == Shown) {
        state_ = Hiding;
        t_ = 0.0f;
    }
}

void TitleTick::Update(float dt)
{
    if (state_ == Appearing) {
        t_ += dt / kAppearTime;
        if (t_ > 1.0f)
            state_ = Shown;
    } else if (state_ == Hiding) {
        t_ += dt / kHideTime;
        if (t_ > 1.0f)
            state_ = Hidden;
    }
}

void TitleTick::Draw()
{
    if (state_ == Hidden || !texture_)
        return;
    // t_ drives the size only while appearing. Afterwards it is either past 1 or counting the
    // fade, so the curve is read at its end.
    const float scale = scale_.getGlobalFrame(state_ == Appearing ? t_ : 1.0f);
    const float alpha = state_ == Hiding ? 1.0f - t_ : 1.0f;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(position_.x, position_.y, 0.0f));
    device.ScaleUniform(scale);
    device.Translate(math::Vector3(-0.5f * static_cast<float>(texture_->width),
                                   -0.5f * static_cast<float>(texture_->height), 0.0f));
    Render::PushAlpha(alpha);
    texture_->Draw(IPoint(0, 0));
    Render::PopAlpha();
    device.PopMatrix();
}

// --- strike lines ------------------------------------------------------------------------

StrikeLine::StrikeLine(const FPoint& start, float length, float delay) : start_(start), length_(length), delay_(delay)
{
}

void StrikeLine::Update(float dt)
{
    switch (state_) {
    case Waiting:
        // Unlike the tick's clock, t_ here counts seconds and is compared with the delay or the
        // grow and hide times directly.
        t_ += dt;
        if (t_ > delay_) {
            state_ = Growing;
            t_ = 0.0f;
        }
        break;
    case Growing:
        t_ += dt;
        if (t_ > kGrowTime)
            state_ = Shown;
        break;
    case Hiding:
        t_ += dt;
        if (t_ > kHideTime)
            state_ = Gone;
        break;
    default:
        break;
    }
}

void StrikeLine::Hide()
{
    // A line that has not begun is called off, so it cannot start growing after the title has been
    // told to hide.
    if (state_ == Waiting) {
        state_ = Cancelled;
    } else if (state_ == Growing || state_ == Shown) {
        state_ = Hiding;
        t_ = 0.0f;
    }
}

bool StrikeLine::GetDrawn(float& fraction, float& alpha) const
{
    alpha = 1.0f;
    switch (state_) {
    case Growing:
        fraction = t_ / kGrowTime;
        return true;
    case Shown:
        fraction = 1.0f;
        return true;
    case Hiding:
        fraction = 1.0f;
        alpha = 1.0f - t_ / kHideTime;
        return true;
    default:
        return false;
    }
}

void StrikeLine::Draw()
{
    float fraction = 0.0f;
    float alpha = 1.0f;
    if (!GetDrawn(fraction, alpha))
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    Render::PushAlpha(alpha);
    // The line is a plain coloured rectangle. Texturing has to be switched on again below for the
    // pictures and glyphs drawn after it.
    device.EnableTexturing(false);
    Render::PushColor(Color(0, 32, 0, 100));
    device.PushMatrix();
    device.Translate(math::Vector3(start_.x, start_.y, 0.0f));
    // The line grows from its left end: a length of 100 at fraction 0.25 is 25 wide.
    Render::DrawRect(IRect(0, 0, math::Round(length_ * fraction), 2));
    device.PopMatrix();
    Render::PopColor();
    device.EnableTexturing(true);
    Render::PopAlpha();
}

// --- title -------------------------------------------------------------------------------

Title::Title(std::vector<std::string> lines) : lines_(std::move(lines)) {}

Title::~Title() = default;

void Title::ClearLetters()
{
    // Only the pointers are dropped here, as the letters belong to the effect text; the numeral
    // letters are owned and destroyed.
    baseLetters_.clear();
    numeralSets_.clear();
}

void Title::BuildNumeralLetters(const IPoint& anchor)
{
    numeralSets_.clear();
    const int count = GetLineCount();
    // Builds one set per find, stepping down through the lines and wrapping at the end: three
    // lines give the changes 2 to 1, 1 to 0 and 0 to 2, stored as sets 0, 1 and 2.
    for (int b = count - 1; b >= 0; --b) {
        const std::string& cur = lines_[static_cast<std::size_t>(b)];
        const std::string& next = lines_[static_cast<std::size_t>(b > 0 ? b - 1 : count - 1)];
        const std::vector<TextLetter> from = LayOutLetters(cur, "bottom", true, anchor);
        const std::vector<TextLetter> to = LayOutLetters(next, "bottom", true, anchor);
        std::vector<bool> taken(to.size(), false);
        NumeralSet set;
        // Both lines are matched from the back, so equal endings pair up. From "3 cats" to "2
        // cats" the word keeps its letters in order, while the 3 has no partner and the 2 is left
        // for the loop below.
        for (auto letter = from.rbegin(); letter != from.rend(); ++letter) {
            auto numeral = std::make_unique<NumeralLetter>(letter->glyph);
            numeral->hasFrom = true;
            numeral->fromPosition = letter->position;
            // The next line's pool is walked from its last letter.
            for (std::size_t i = to.size(); i-- > 0;) {
                if (!taken[i] && to[i].glyph == letter->glyph) {
                    taken[i] = true;
                    numeral->hasTo = true;
                    numeral->toPosition = to[i].position;
                    break;
                }
            }
            set.push_back(std::move(numeral));
        }
        // Letters of the next line that nothing turned into get only a target and will swing in.
        for (std::size_t i = 0; i < to.size(); ++i) {
            if (taken[i])
                continue;
            auto numeral = std::make_unique<NumeralLetter>(to[i].glyph);
            numeral->hasTo = true;
            numeral->toPosition = to[i].position;
            set.push_back(std::move(numeral));
        }
        numeralSets_.push_back(std::move(set));
    }
}

FPoint Title::GetPosition() const
{
    if (baseLetters_.empty())
        return FPoint();
    const EffectLetter& first = *baseLetters_.front();
    // The left edge of the title's first letter, at half its height.
    return FPoint(first.titlePosition) + FPoint(0.0f, first.centre.y);
}

void Title::OnItemFound()
{
    // The count before this find is also the index of the set to start: with three lines, finds
    // one to three start sets 0 to 2.
    const int before = foundCount_++;
    const int count = GetLineCount();
    if (count > 1) {
        // The first set draws the whole line from now on, so base letters left visible would show
        // through it. A title of one line has no change to play and keeps its base letters.
        if (before == 0) {
            for (EffectLetter* letter : baseLetters_)
                letter->visible = false;
        }
        if (before < static_cast<int>(numeralSets_.size())) {
            for (auto& numeral : numeralSets_[static_cast<std::size_t>(before)])
                numeral->Start();
        }
    }
    // Tested for equality, so a find beyond the last does not restart the tick or the lines.
    if (foundCount_ == count) {
        if (!baseLetters_.empty())
            tick_.Show(GetPosition() + FPoint(-12.0f, 4.0f));
        CreateStrikeLines();
    }
}

void Title::CreateStrikeLines()
{
    strikeLines_.clear();
    // With several lines, the strike waits for the last numeral change: 1.2 seconds is the 0.4
    // delay at x 500 plus the 0.8 flight.
    const float extraDelay = GetLineCount() > 1 ? 1.2f : 0.0f;
    std::size_t first = 0;
    int line = 0;
    for (std::size_t i = 0; i < baseLetters_.size(); ++i) {
        const bool last = i + 1 == baseLetters_.size();
        // A text line ends where the next letter lies to its left.
        if (!last && baseLetters_[i + 1]->titlePosition.x >= baseLetters_[i]->titlePosition.x)
            continue;
        const EffectLetter& head = *baseLetters_[first];
        const EffectLetter& tail = *baseLetters_[i];
        const FPoint left = FPoint(head.titlePosition) + FPoint(0.0f, head.centre.y);
        // Twice the centre's x is the glyph's width, so this is the right edge of the last letter.
        const FPoint right = FPoint(tail.titlePosition) + FPoint(2.0f * tail.centre.x, tail.centre.y);
        const FPoint start = left - FPoint(4.0f, 0.0f) + FPoint(0.0f, 2.0f);
        // The line sticks out by 4 at each end: edges at 0 and 100 give a start at -4 and a length
        // of 108.
        strikeLines_.push_back(
            std::make_shared<StrikeLine>(start, right.x - left.x + 8.0f, 0.1f * static_cast<float>(line) + extraDelay));
        ++line;
        first = i + 1;
    }
}

Title::NumeralSet* Title::CurrentSet()
{
    const int count = GetLineCount();
    if (foundCount_ <= 0 || count <= 1)
        return nullptr;
    // Finds past the last keep showing the last change.
    const int index = (foundCount_ < count ? foundCount_ : count) - 1;
    // There may be no sets at all, after ClearLetters or before the numerals are built.
    if (index >= static_cast<int>(numeralSets_.size()))
        return nullptr;
    return &numeralSets_[static_cast<std::size_t>(index)];
}

void Title::Update(float dt)
{
    tick_.Update(dt);
    for (auto& strike : strikeLines_)
        strike->Update(dt);
    // All sets advance, not just the one on show: a set replaced by a quick second find still runs
    // to its end, which IsDone waits for.
    for (auto& set : numeralSets_)
        for (auto& numeral : set)
            numeral->Update(dt);
}

void Title::Draw()
{
    tick_.Draw();
    for (auto& strike : strikeLines_)
        strike->Draw();
    if (NumeralSet* set = CurrentSet()) {
        // Resting letters go first, so that those in flight pass over them.
        for (auto& numeral : *set)
            if (!numeral->IsMoving())
                numeral->Draw();
        for (auto& numeral : *set)
            if (numeral->IsMoving())
                numeral->Draw();
    }
}

void Title::StartHide()
{
    tick_.Hide();
    for (auto& strike : strikeLines_)
        strike->Hide();
    // The base letters are the ones that fly on to the final text, so they return as the numerals
    // standing in for them disappear.
    for (EffectLetter* letter : baseLetters_)
        letter->visible = true;
    if (NumeralSet* set = CurrentSet())
        for (auto& numeral : *set)
            numeral->visible = false;
}

bool Title::IsDone() const
{
    // The tick is not asked, and a title without numerals or strike lines counts as done.
    for (const auto& set : numeralSets_)
        for (const auto& numeral : set)
            if (numeral->state != NumeralLetter::Idle && numeral->state != NumeralLetter::Shown)
                return false;
    for (const auto& strike : strikeLines_)
        if (!strike->IsDone())
            return false;
    return true;
}

}  // namespace Ho
