/*
 * Animates a title and a text letter by letter, each letter being a small state machine with its
 * own timer. The constructor gives the letters their homes and shows them at rest; Start sends
 * them back to waiting with staggered delays. Update then runs the title, and the text only once
 * the whole title rests, while Draw prints both and keeps a particle effect at the letter now
 * popping up. Homes must be set before a letter appears or rests, since both copy them.
 */
#include "game/book/PseudocardText.h"

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "game/book/BookGlyphs.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

// Homes from the layout, by the glyph walk.
template <class Letter>
void PlaceHomes(std::vector<std::shared_ptr<Letter>>& letters, const std::string& text, const char* markup)
{
    // The homes are matched to the letters by index, so the walk has to yield at least one place
    // per letter.
    std::vector<std::string> characters;
    for (const auto& letter : letters)
        characters.push_back(letter->letter);
    const std::vector<IPoint> homes = Book::WalkGlyphs(characters, Book::LayOutGlyphs(text, markup));
    for (std::size_t i = 0; i < letters.size(); ++i)
        letters[i]->home = homes[i];
}

void Curve(SplinePath<float>& curve, std::initializer_list<float> keys)
{
    // Emptied first because Appear can run again on the same letter, and its keys would otherwise
    // pile up.
    curve.Clear();
    curve.Reserve(keys.size());
    for (float key : keys)
        curve.addKey(key);
    curve.CalculateGradient(false);
}

}  // namespace

PseudocardLetter::PseudocardLetter(const std::string& text, int letterWidth, int letterHeight)
    : letter(text), width(letterWidth), height(letterHeight)
{
    pivot = FPoint(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
}

void PseudocardLetter::Print(float extraAlpha) const
{
    // Scale and rotation act about the pivot, the letter's middle: move there, transform, then
    // step back. The font is not bound here, so the caller must have done it.
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x + pivot.x, position.y + pivot.y, 0.0f));
    Render::device->Scale(scale, scale, 1.0f);
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
    Render::PushAlpha(alpha * extraAlpha);
    Render::PrintText(0.0f, 0.0f, letter, 1.0f, 0);
    Render::PopAlpha();
    Render::device->PopMatrix();
}

PseudocardTextChar::PseudocardTextChar(const std::string& text, int width, int height)
    : PseudocardLetter(text, width, height)
{
    idle = math::RandomBetween(2.0f, 200.0f);
    // The keys are 0, 2, -4, 6, -8, 10, 0: a swing that widens from side to side and ends upright.
    // The random idle time keeps the letters from wobbling together.
    wobbleCurve.Clear();
    wobbleCurve.Reserve(7);
    for (int k = 0; k <= 5; ++k)
        wobbleCurve.addKey(static_cast<float>(k) * 2.0f * (k % 2 == 0 ? -1.0f : 1.0f));
    wobbleCurve.addKey(0.0f);
    wobbleCurve.CalculateGradient(false);
}

void PseudocardTextChar::Appear(float delay)
{
    appearDelay = delay;
    position = FPoint(home);
    alpha = 0.0f;
    timer = 0.0f;
    state = kWaiting;
    Curve(alphaCurve, {0.0f, 1.0f});
    Curve(scaleCurve, {0.0f, 1.5f, 1.0f, 1.0f});
}

void PseudocardTextChar::Update(float dt)
{
    switch (state) {
    case kWaiting:
        timer += dt;
        if (timer > appearDelay) {
            state = kPopping;
            timer = 0.0f;
        }
        break;
    case kPopping:
        // At five units a second the pop lasts 0.2 s. The step that passes 1 only changes the
        // state; the exact final values are set by the next update.
        timer += 5.0f * dt;
        if (timer > 1.0f) {
            state = kResting;
            timer = 0.0f;
        } else {
            alpha = alphaCurve.getGlobalFrame(timer);
            scale = scaleCurve.getGlobalFrame(timer);
        }
        break;
    case kResting:
        position = FPoint(home);
        alpha = 1.0f;
        angle = 0.0f;
        scale = 1.0f;
        // The timer counts down and is drawn anew below zero. New values are at least 2, so a
        // wobble never follows directly; at 0.25 left the curve is read at 0.75.
        idle -= dt;
        if (idle < 0.0f)
            idle = math::RandomBetween(2.0f, 200.0f);
        // The last second before each new idle spell is a wobble.
        if (idle < 1.0f)
            angle = wobbleCurve.getGlobalFrame(1.0f - idle);
        break;
    default:
        break;
    }
}

void PseudocardTextChar::Draw() const { Print(); }

void PseudocardTitleChar::Appear(float delay)
{
    appearDelay = delay;
    position = FPoint(home);
    alpha = 0.0f;
    timer = 0.0f;
    state = kWaiting;
    const float hx = static_cast<float>(home.x);
    const float hy = static_cast<float>(home.y);
    Curve(alphaCurve, {0.0f, 1.0f});
    Curve(scaleCurve, {0.0f, 1.5f + math::RandomBetween(0.0f, 0.5f), 1.0f});
    // The path closes in on home: a start up to 200 away, a middle point up to 50 away, then home
    // itself. New random values on each call make every flight different.
    const float x0 = hx + math::RandomBetween(-200.0f, 200.0f);
    const float x1 = hx + math::RandomBetween(-50.0f, 50.0f);
    Curve(xCurve, {x0, x1, hx});
    const float y0 = hy + math::RandomBetween(-200.0f, 200.0f);
    const float y1 = hy + math::RandomBetween(-50.0f, 50.0f);
    Curve(yCurve, {y0, y1, hy});
    Curve(angleCurve, {math::RandomBetween(-180.0f, 180.0f), 0.0f});
}

void PseudocardTitleChar::Update(float dt)
{
    switch (state) {
    case kWaiting:
        // Twice as fast: the letters start 0.05 s apart for delays 0.1 s apart.
        timer += 2.0f * dt;
        if (timer > appearDelay) {
            state = kFlying;
            timer = 0.0f;
        }
        break;
    case kFlying:
        timer += dt;
        if (timer > 1.0f) {
            state = kFlashing;
            timer = 0.0f;
        } else {
            alpha = alphaCurve.getGlobalFrame(timer);
            scale = scaleCurve.getGlobalFrame(timer);
            position = FPoint(xCurve.getGlobalFrame(timer), yCurve.getGlobalFrame(timer));
            angle = angleCurve.getGlobalFrame(timer);
        }
        break;
    // The letter already stands still at home here; the timer only drives the flash in Draw, for
    // one second.
    case kFlashing:
        timer += dt;
        if (timer > 1.0f) {
            state = kResting;
            timer = 0.0f;
        }
        position = FPoint(home);
        alpha = 1.0f;
        angle = 0.0f;
        scale = 1.0f;
        break;
    case kResting:
        position = FPoint(home);
        alpha = 1.0f;
        angle = 0.0f;
        scale = 1.0f;
        break;
    default:
        break;
    }
}

void PseudocardTitleChar::Draw() const
{
    Print();
    if (state == kFlashing) {
        // The letter is printed a second time over itself, its strength following half a sine
        // wave: 0 at the start, 1 at 0.5 s, 0 again at the end. The blend mode is put back so that
        // the next letter is not drawn with it.
        Render::device->SetBlendMode(2);
        Print(math::Clamp(0.0f, 1.0f, math::Sin(timer * math::Pi)));
        Render::device->SetBlendMode(0);
    }
}

PseudocardText::PseudocardText(const std::string& text, const std::string& title)
{
    // Title letters too are measured in the text font.
    const Book::LetterMetrics metrics("BookText");
    for (const std::string& c : Book::SplitCharacters(title))
        title_.push_back(std::make_shared<PseudocardTitleChar>(c, metrics.Width(c), metrics.Height()));
    PlaceHomes(title_, title, Book::kTitleMarkup);
    for (auto& letter : title_) {
        // A zero-length update in the resting state copies home into position and makes the letter
        // opaque, so the page is complete even if Start is never called.
        letter->state = PseudocardTitleChar::kResting;
        letter->Update(0.0f);
    }
    for (const std::string& c : Book::SplitCharacters(text))
        text_.push_back(std::make_shared<PseudocardTextChar>(c, metrics.Width(c), metrics.Height()));
    PlaceHomes(text_, text, Book::kTextMarkup);
    for (auto& letter : text_) {
        letter->state = PseudocardTextChar::kResting;
        letter->Update(0.0f);
    }
}

PseudocardText::~PseudocardText() = default;

void PseudocardText::Start(float delay)
{
    startDelay_ = delay;
    for (std::size_t i = 0; i < title_.size(); ++i)
        title_[i]->Appear(0.1f * static_cast<float>(i));
    // Text letters start 0.04 s apart and pop for 0.2 s, so about five are popping at a time.
    // Their delays count from the moment the title rests.
    for (std::size_t i = 0; i < text_.size(); ++i)
        text_[i]->Appear(0.04f * static_cast<float>(i));
}

void PseudocardText::CheckPrintEffect()
{
    // The pointer is dropped once the container no longer reports the effect alive, so this runs
    // before each use of it.
    if (printEffect_ && !effects_.IsAlive(printEffect_))
        printEffect_ = nullptr;
}

ParticleEffect* PseudocardText::GetPrintEffect()
{
    CheckPrintEffect();
    return printEffect_;
}

void PseudocardText::Update(float dt)
{
    // Nothing moves until the start delay has run out; the update that ends it passes its whole dt
    // to the letters.
    startDelay_ -= dt;
    if (startDelay_ > 0.0f)
        return;
    startDelay_ = 0.0f;
    for (auto& letter : title_)
        letter->Update(dt);
    // Checked after the title has moved, so the text begins in the same update in which the last
    // title letter comes to rest. An empty title counts as resting.
    if (IsTitleAtRest())
        for (auto& letter : text_)
            letter->Update(dt);
    CheckPrintEffect();
    if (printEffect_)
        printEffect_->Update(dt);
}

void PseudocardText::Draw(const IPoint& position)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));

    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(100.0f, 60.0f, 0.0f));
    if (Render::IsFontLoaded("BookTitle")) {
        Render::BindFont("BookTitle");
        for (const auto& letter : title_)
            letter->Draw();
    }
    Render::device->PopMatrix();

    const PseudocardTextChar* typed = nullptr;
    const bool textFont = Render::IsFontLoaded("BookText");
    if (textFont)
        Render::BindFont("BookText");
    // The loop goes on even without the font, so the effect still follows the typing. Delays grow
    // with the index, so the last popping letter found is the newest one.
    for (const auto& letter : text_) {
        if (textFont)
            letter->Draw();
        if (letter->state == PseudocardTextChar::kPopping)
            typed = letter.get();
    }

    CheckPrintEffect();
    if (typed) {
        if (!printEffect_) {
            printEffect_ = effects_.AddEffect("text_print");
            if (printEffect_)
                printEffect_->Reset();
        }
        if (printEffect_)
            printEffect_->SetPosition(typed->position + typed->pivot);
    } else if (printEffect_) {
        // With no letter popping the effect is told to finish and then forgotten here; effects_
        // still draws it, and the next pop starts a new one.
        printEffect_->Finish();
        printEffect_ = nullptr;
    }

    // Drawn before the page's matrix is popped, because the effect was placed in the page's own
    // coordinates.
    effects_.Draw();
    Render::device->PopMatrix();
}

void PseudocardText::FinishAll()
{
    // Works on the letters directly, so it also takes effect during the start delay and skips the
    // flash. Since no letter is popping afterwards, the next Draw ends the print effect.
    for (auto& letter : title_) {
        letter->state = PseudocardTitleChar::kResting;
        letter->Update(0.0f);
    }
    for (auto& letter : text_) {
        letter->state = PseudocardTextChar::kResting;
        letter->Update(0.0f);
    }
}

bool PseudocardText::IsTextAtRest() const
{
    for (const auto& letter : text_)
        if (letter->state != PseudocardTextChar::kResting)
            return false;
    return true;
}

bool PseudocardText::IsTitleAtRest() const
{
    for (const auto& letter : title_)
        if (letter->state != PseudocardTitleChar::kResting)
            return false;
    return true;
}
