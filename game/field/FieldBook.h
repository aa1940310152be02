#pragma once
// What the field calls of the book of level cards: the letter texts it shows
// and the book's own drawing for the map inside the book.

class FieldLetterText {
public:
    virtual ~FieldLetterText() = default;

    virtual void Start() = 0;
    virtual bool IsShown() const = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
};

class FieldBook {
public:
    virtual ~FieldBook() = default;

    virtual void DrawBookBack() = 0;
    virtual void DrawBookFront() = 0;
    // The book's level-title letter animation.
    virtual bool IsTitleHidden() const = 0;
    virtual void UpdateTitle(float dt) = 0;
    virtual void DrawTitle() = 0;
    virtual void RestartTitle() = 0;
};
