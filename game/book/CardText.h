#pragma once
// A card's riddle: its letters start scrambled, and each level puts more of
// them back until level 6 reads as the plain text. All seven arrangements are
// laid out once, when the card loads. Above the letters stands the title; a
// card whose first game is a hidden-object or riddles picture also carries the
// word list, drawn in place of the letters while it moves.

#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "game/book/CardTextChar.h"

class EffectText;
class TText;

class CardText {
public:
    static constexpr int kLevels = CardTextChar::kLevels;
    // The kind of the first game stage, or kNoGame; kinds 1 and 2 (hidden
    // object, riddles) make a word game.
    static constexpr int kNoGame = -1;

    CardText(const std::string& text, const std::string& title, int firstGameKind);
    CardText(const std::string& text, const std::string& title);
    ~CardText();
    CardText(const CardText&) = delete;
    CardText& operator=(const CardText&) = delete;

    // How many index-list entries the exchanges of a level reach.
    static int TargetCount(int characters, int level);

    void SetLevel(int level);
    void SetLevelNow(int level);
    void Update(float dt);
    void Draw(const IPoint& position);
    void MouseMove(const IPoint& position);
    bool IsIdle() const;

    // Every word-list letter at rest: the plain text's in place, the rest gone.
    void PutWordListAtRest();
    EffectText* GetWordList() const { return wordList_.get(); }
    bool IsWordGame() const { return wordGame_; }

    const std::vector<std::shared_ptr<CardTextChar>>& GetLetters() const { return letters_; }
    const std::string& GetPlainText() const { return plainText_; }
    const std::string& GetLevel5Text() const { return level5Text_; }
    // The letters of a level's arrangement, in reading order.
    std::string GetArrangement(int level) const;
    TText& GetTitle() { return *title_; }

private:
    void Build(const std::string& text, const std::string& title);
    void LayOutLevel(int level);
    // The level takes the layout of another with the letters in the same order.
    void RepeatLevel(int from, int level);
    void EnsureWordListLetters();

    std::vector<std::shared_ptr<CardTextChar>> letters_;
    std::unique_ptr<TText> title_;
    bool wordGame_ = false;
    std::unique_ptr<EffectText> wordList_;
    std::string plainText_;
    std::string level5Text_;
    std::string arrangements_[kLevels];
};
