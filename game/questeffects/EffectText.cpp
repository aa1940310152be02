/*
 * Breaks a text into letter objects and gives them, where an equal glyph is still free, a place in
 * the title list and one in the final text. Build lays out all three texts, takes places from two
 * shuffled pools and starts the letters; Update and Draw then run letters and titles each frame.
 * The text owns the letters and titles only point at them, so titles must be emptied before
 * letters are destroyed. Build comes before the other calls, because it fills the letters and
 * titles they work on.
 */
#include "game/questeffects/EffectText.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/questeffects/LetterLayout.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"

namespace {

// The letters of one layout, shuffled once; a glyph is taken from the first
// free letter that has it. Letters are only ever taken first-free-first, so a
// glyph's taken letters are the front of its own list and a cursor finds the
// next one: a long text is not searched from its start for every letter.
class LetterPool {
public:
    // Keeps only a reference to the letters, so the vector has to outlive the pool.
    explicit LetterPool(const std::vector<TextLetter>& letters) : letters_(letters), taken_(letters.size(), false)
    {
        order_.reserve(letters.size());
        for (std::size_t i = 0; i < letters.size(); ++i)
            order_.push_back(i);
        // An in-place shuffle: entry i trades places with one of 0 to i, itself included, so for i
        // = 2 the partner is Draw(2) % 3. The glyph lists are filled afterwards and so inherit the
        // shuffled order.
        for (std::size_t i = 1; i < order_.size(); ++i)
            std::swap(order_[i], order_[Draw(i) % (i + 1)]);
        for (std::size_t index : order_)
            byGlyph_[letters_[index].glyph].indices.push_back(index);
    }

    bool Take(const std::string& glyph, IPoint& position)
    {
        const auto found = byGlyph_.find(glyph);
        if (found == byGlyph_.end())
            return false;
        Free& free = found->second;
        // Every letter with this glyph is used up: with two of them, the third call fails and
        // leaves position as the caller had it.
        if (free.next == free.indices.size())
            return false;
        const std::size_t index = free.indices[free.next++];
        taken_[index] = true;
        position = letters_[index].position;
        return true;
    }

    // In shuffled order, with whether each was taken.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (std::size_t index : order_)
            visit(letters_[index], taken_[index]);
    }

private:
    // As many 15-bit draws as it takes to reach beyond i.
    static std::uint64_t Draw(std::size_t i)
    {
        std::uint64_t r = static_cast<std::uint64_t>(math::Rand());
        std::uint64_t reach = static_cast<std::uint64_t>(math::RandMax);
        // With 15-bit draws reach starts at 32767, so an i of 40000 needs a second draw, which
        // lifts reach to 32768 * 32768 - 1. Without it the highest indices could never be chosen
        // as partners.
        while (reach < i) {
            r = r * (static_cast<std::uint64_t>(math::RandMax) + 1) + static_cast<std::uint64_t>(math::Rand());
            reach = reach * (static_cast<std::uint64_t>(math::RandMax) + 1) + static_cast<std::uint64_t>(math::RandMax);
        }
        return r;
    }

    // One glyph's letters in shuffled order, the first next of them taken.
    struct Free {
        std::vector<std::size_t> indices;
        std::size_t next = 0;
    };

    const std::vector<TextLetter>& letters_;
    std::vector<bool> taken_;
    std::vector<std::size_t> order_;
    std::unordered_map<std::string, Free> byGlyph_;
};

}  // namespace

EffectText::EffectText(const std::string& sourceText, const std::string& finalText)
    : sourceText_(sourceText), finalText_(finalText)
{
}

EffectText::~EffectText() { ReleaseLetters(); }

void EffectText::ReleaseLetters()
{
    // The titles outlive the text in the scene: they must not keep its letters.
    for (auto& entry : titles_)
        if (entry.second)
            entry.second->ClearLetters();
    letters_.clear();
}

void EffectText::Build(const Titles& titles, bool instant)
{
    // Has to run while titles_ still holds the old map: a title missing from the new one would
    // otherwise keep pointers to destroyed letters.
    ReleaseLetters();
    titles_ = titles;

    const std::vector<TextLetter> source = LayOutLetters(sourceText_, "top", false, IPoint(0, 0));
    const std::vector<TextLetter> final = LayOutLetters(finalText_, "top", false, IPoint(0, 0));
    LetterPool sourcePool(source);
    LetterPool finalPool(final);

    IPoint titlePosition(0, 10);
    for (auto& entry : titles_) {
        Ho::Title* title = entry.second.get();
        if (!title)
            continue;
        title->ClearLetters();
        int height = 0;
        const std::vector<TextLetter> layout = LayOutLetters(title->GetText(), "top", true, titlePosition, &height);
        for (const TextLetter& place : layout) {
            IPoint from;
            IPoint to;
            // The pools are shared by all titles, so a place goes to at most one letter, and
            // titles earlier in name order get first pick of a scarce glyph.
            const bool inSource = sourcePool.Take(place.glyph, from);
            const bool inFinal = finalPool.Take(place.glyph, to);
            auto letter = std::make_unique<EffectLetter>(place.glyph);
            if (inSource) {
                letter->hasSource = true;
                letter->sourcePosition = from;
                // A glyph the final text lacks has no final place.
                letter->hasFinal = inFinal;
                letter->finalPosition = to;
            }
            letter->hasTitle = true;
            letter->titlePosition = place.position;
            // The title's pointer stays valid after the next line, since moving the unique_ptr
            // does not move the letter itself.
            title->AddBaseLetter(letter.get());
            letters_.push_back(std::move(letter));
        }
        // The numerals are laid out from the first letter's place; a title that produced no
        // letters falls back on the point where its layout began.
        const IPoint anchor = title->GetBaseLetters().empty() ? titlePosition
                                                               : title->GetBaseLetters().front()->titlePosition;
        title->BuildNumeralLetters(anchor);
        // Titles stack towards lower y with a gap of 5: one of height 30 laid out at y 10 puts the
        // next at -25.
        titlePosition.y -= height + 5;
    }

    // The source letters no title took leave, and come back in the final text.
    std::vector<std::pair<std::string, IPoint>> leaving;
    sourcePool.ForEach([&](const TextLetter& place, bool taken) {
        if (!taken)
            leaving.emplace_back(place.glyph, place.position);
    });
    // These come in shuffled order, so chance decides which of several equal glyphs gets the last
    // free final place.
    for (const auto& place : leaving) {
        auto letter = std::make_unique<EffectLetter>(place.first);
        letter->hasSource = true;
        letter->sourcePosition = place.second;
        letter->hasFinal = finalPool.Take(place.first, letter->finalPosition);
        letters_.push_back(std::move(letter));
    }

    for (auto& letter : letters_) {
        if (instant)
            letter->JumpToList();
        else
            letter->StartFirstTransition();
    }
}

void EffectText::StartFinalTransition()
{
    for (auto& letter : letters_)
        letter->StartFinalTransition();
    // StartHide also shows the base letters again that a first find had hidden, so they can be
    // seen flying on.
    for (auto& entry : titles_)
        if (entry.second)
            entry.second->StartHide();
}

void EffectText::ShowFinal()
{
    for (auto& letter : letters_)
        letter->JumpToFinal();
}

void EffectText::Update(float dt)
{
    for (auto& letter : letters_)
        letter->Update(dt);
    for (auto& entry : titles_)
        if (entry.second)
            entry.second->Update(dt);
    time_ += dt;
}

void EffectText::DrawShimmer()
{
    const int n = static_cast<int>(letters_.size());
    if (n == 0)
        return;
    // The highlight passes n letters in 12 seconds and wraps after one and a half times n, which
    // leaves a pause of about 6 seconds. With 100 letters, first is 50 after 6 seconds, and from
    // 100 to 149 nothing lights up. The check for n = 0 above also keeps the modulo from dividing
    // by zero.
    const int first = static_cast<int>(time_ / 12.0f * static_cast<float>(n));
    const int span = static_cast<int>(static_cast<float>(n) * 1.5f);
    for (int i = 0; i < 9; ++i) {
        const int c = (first + i) % span;
        if (c >= n || letters_[static_cast<std::size_t>(c)]->IsMoving())
            continue;
        // The nine letters fade in and out along half a sine wave: the first has alpha 0, the
        // fifth about 0.98.
        Render::PushAlpha(math::Clamp(0.0f, 1.0f, math::Sin(static_cast<float>(i) / 9.0f * math::Pi)));
        letters_[static_cast<std::size_t>(c)]->Draw();
        Render::PopAlpha();
    }
}

void EffectText::Draw()
{
    for (auto& letter : letters_)
        if (!letter->IsMoving())
            letter->Draw();
    for (auto& letter : letters_)
        if (letter->IsMoving())
            letter->Draw();

    // The highlight goes over letters already drawn, once blended normally and once additively.
    // The mode must be back at 0 before the titles draw.
    DrawShimmer();
    Render::device->SetBlendMode(2);
    DrawShimmer();
    Render::device->SetBlendMode(0);

    for (auto& entry : titles_)
        if (entry.second)
            entry.second->Draw();
}

bool EffectText::IsIdle() const
{
    // A letter resting at its title place (state 4) also makes this false, so a text standing as
    // the list is not idle. A text without letters is idle.
    for (const auto& letter : letters_)
        if (letter->state != 0 && letter->state != 8)
            return false;
    return true;
}

FPoint EffectText::GetTitlePosition(const std::string& name) const
{
    auto found = titles_.find(name);
    // A name stored with a null title is treated like an unknown one.
    if (found == titles_.end() || !found->second) {
        Log::Instance().WriteError("EffectText: no title \"" + name + "\"");
        return FPoint();
    }
    return found->second->GetPosition();
}

void EffectText::OnItemFound(const std::string& name)
{
    auto found = titles_.find(name);
    if (found == titles_.end() || !found->second) {
        Log::Instance().WriteError("EffectText: no title \"" + name + "\"");
        return;
    }
    found->second->OnItemFound();
}
