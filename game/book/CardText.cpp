#include "game/book/CardText.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "game/book/BookGlyphs.h"
#include "game/questeffects/EffectText.h"
#include "gui/TText.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"

namespace {

// Share of the characters each level's exchanges reach, levels 0 to 5.
const float kFractions[6] = {1.0f, 0.88f, 0.69f, 0.5f, 0.31f, 0.31f};

bool IsWordGameKind(int kind) { return kind == 1 || kind == 2; }

}  // namespace

CardText::CardText(const std::string& text, const std::string& title, int firstGameKind)
    : wordGame_(IsWordGameKind(firstGameKind))
{
    Build(text, title);
}

CardText::CardText(const std::string& text, const std::string& title) { Build(text, title); }

CardText::~CardText() = default;

int CardText::TargetCount(int characters, int level)
{
    if (level < 0 || level > 5)
        return 0;
    return math::Round(static_cast<float>(characters) * kFractions[level]);
}

void CardText::Build(const std::string& text, const std::string& title)
{
    title_ = std::make_unique<TText>(title, Book::kTitleMarkup);

    const Book::LetterMetrics metrics("BookText");
    bool previousIsLetter = false;
    for (const std::string& c : Book::SplitCharacters(text)) {
        auto letter = std::make_shared<CardTextChar>(c, previousIsLetter, metrics.Width(c), metrics.Height());
        previousIsLetter = letter->isLetter;
        letters_.push_back(std::move(letter));
    }
    const std::size_t n = letters_.size();

    // Fisher-Yates over the game's generator.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    for (std::size_t i = 1; i < n; ++i)
        std::swap(order[i], order[static_cast<std::size_t>(math::Rand()) % (i + 1)]);

    // Two equal letters side by side in the list would pair up for nothing:
    // the second is swapped on down the list past every other letter. The
    // letters are compared by number, and a walk that would find no other
    // letter past it is not made: a long run of one letter took time growing
    // with the square of the text.
    std::vector<std::size_t> kind(n);
    {
        std::unordered_map<std::string, std::size_t> kinds;
        for (std::size_t i = 0; i < n; ++i)
            kind[i] = kinds.try_emplace(letters_[i]->letter, kinds.size()).first->second;
    }
    // How many letters of each kind stand past place i in the list.
    std::vector<std::size_t> past(n, 0);
    for (std::size_t j = 1; j < n; ++j)
        ++past[kind[order[j]]];
    for (std::size_t i = 1; i < n; ++i) {
        --past[kind[order[i]]];
        const CardTextChar& c = *letters_[order[i]];
        const std::size_t same = kind[order[i]];
        if (!c.IsExchangeable() || same != kind[order[i - 1]] || past[same] == n - 1 - i)
            continue;
        for (std::size_t j = i + 1; j < n; ++j)
            if (kind[order[j]] != same)
                std::swap(order[i], order[j]);
        // The walk left this letter past place i and took the last other one.
        ++past[same];
        --past[kind[order[i]]];
    }

    LayOutLevel(6);
    std::string plain;
    for (const auto& letter : letters_)
        plain += letter->letter;
    plainText_ = plain;

    std::size_t cursor = 0;
    for (int level = 5; level >= 0; --level) {
        const std::size_t target = static_cast<std::size_t>(TargetCount(static_cast<int>(n), level));
        bool exchanged = false;
        while (cursor < target) {
            std::size_t a = cursor;
            while (a < n && !letters_[order[a]]->IsExchangeable())
                ++a;
            std::size_t b = a < n ? a + 1 : n;
            while (b < n && !letters_[order[b]]->IsExchangeable())
                ++b;
            cursor = b + 1;
            if (a >= n || b >= n)
                continue;
            auto& first = letters_[order[a]];
            auto& second = letters_[order[b]];
            if (first->letter == second->letter)
                continue;
            std::swap(first, second);
            first->exchanged = true;
            second->exchanged = true;
            exchanged = true;
        }
        // Level 4 exchanges nothing past level 5, nor a short text anything:
        // the same letters in the same order are laid out as they were.
        if (exchanged)
            LayOutLevel(level);
        else
            RepeatLevel(level + 1, level);
        for (auto& letter : letters_)
            letter->exchanged = false;
        if (level == 5)
            level5Text_ = arrangements_[5];
    }

    if (wordGame_)
        wordList_ = std::make_unique<EffectText>(level5Text_, plainText_);
}

void CardText::LayOutLevel(int level)
{
    std::vector<std::string> characters;
    characters.reserve(letters_.size());
    for (const auto& letter : letters_)
        characters.push_back(letter->letter);
    arrangements_[level] = Book::JoinCharacters(characters);
    const Book::GlyphLayout layout = Book::LayOutGlyphs(arrangements_[level], Book::kTextMarkup);
    const std::vector<IPoint> places = Book::WalkGlyphs(characters, layout);
    for (std::size_t i = 0; i < letters_.size(); ++i) {
        letters_[i]->levels[level].position = places[i];
        letters_[i]->levels[level].moves = letters_[i]->exchanged;
    }
}

void CardText::RepeatLevel(int from, int level)
{
    arrangements_[level] = arrangements_[from];
    for (auto& letter : letters_) {
        letter->levels[level].position = letter->levels[from].position;
        letter->levels[level].moves = false;
    }
}

std::string CardText::GetArrangement(int level) const
{
    return level >= 0 && level < kLevels ? arrangements_[level] : std::string();
}

void CardText::SetLevelNow(int level)
{
    for (auto& letter : letters_)
        if (!letter->IsLineBreak())
            letter->PlaceAt(level);
}

void CardText::EnsureWordListLetters()
{
    // The hidden-object scene lays the list out with its titles; a list it
    // never had is laid out bare, so that it can still reach the plain text.
    if (wordList_ && wordList_->Letters().empty())
        wordList_->Build(wordList_->GetTitles(), true);
}

void CardText::SetLevel(int level)
{
    if (wordGame_ && wordList_ && (level == 5 || level == 6)) {
        EnsureWordListLetters();
        wordList_->StartFinalTransition();
        SetLevelNow(6);
        return;
    }
    for (auto& letter : letters_)
        if (!letter->IsLineBreak())
            letter->MoveTo(level);
}

void CardText::PutWordListAtRest()
{
    if (!wordList_)
        return;
    EnsureWordListLetters();
    wordList_->ShowFinal();
}

void CardText::Update(float dt)
{
    if (wordList_ && !wordList_->IsIdle()) {
        wordList_->Update(dt);
        return;
    }
    for (auto& letter : letters_)
        letter->Update(dt);
}

bool CardText::IsIdle() const
{
    if (wordList_ && !wordList_->IsIdle())
        return false;
    for (const auto& letter : letters_)
        if (letter->state != CardTextChar::kResting)
            return false;
    return true;
}

void CardText::MouseMove(const IPoint& position)
{
    for (auto& letter : letters_)
        if (letter->Touch(position))
            return;
}

void CardText::Draw(const IPoint& position)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    title_->Draw(100.0f, 60.0f);
    if (wordList_ && !wordList_->IsIdle()) {
        wordList_->Draw();
    } else if (Render::IsFontLoaded("BookText")) {
        Render::BindFont("BookText");
        for (const auto& letter : letters_)
            if (letter->state == CardTextChar::kResting && letter->IsDrawn())
                letter->Draw();
        for (const auto& letter : letters_)
            if (letter->state != CardTextChar::kResting && letter->IsDrawn())
                letter->Draw();
    }
    Render::device->PopMatrix();
}
