#pragma once
// The level editor's one-line text editor for a field cell's script message.
// The owner sends it "SetTempStr" (the text and who asks), the screen's
// "KeyPress" messages edit the text, and "Save" hands it back to the field as
// "SaveClickMessage".

#include <string>

#include "gui/Widget.h"

// One key of a one-line text editor (the click-message editor's, the level
// editor's file list): arrows move the cursor (up to the end, down to the
// start), a typeable code is inserted while the text is shorter than
// `maxLength`, 8 removes the character before the cursor. Every cursor key,
// and an insert, restart the blink; so does a refused character when
// `blinkOnRefused`.
struct TypedLine {
    std::string& text;
    int& cursor;
    float& blinkPhase;
    int maxLength;
    bool (*typeable)(int code);
    bool blinkOnRefused;
    void Key(int code) const;
};

class ClickMessageEdit : public GUI::Widget {
public:
    static constexpr int kMaxLength = 20;

    // The name is always "ClickMessageEdit": the Lua fields address it so.
    ClickMessageEdit(const std::string& name, const TiXmlElement* xml);
    ClickMessageEdit();

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool TakesKey(int virtualKey) const override;

    const std::string& Text() const { return text_; }
    const std::string& From() const { return from_; }
    int Cursor() const { return cursor_; }
    float BlinkPhase() const { return blinkPhase_; }
    IPoint Delta() const { return IPoint(deltaX_, deltaY_); }

private:
    void EditWithKey(int code);

    std::string text_;
    std::string from_;
    float blinkPhase_ = 0;
    int cursor_ = 0;
    int deltaX_ = 0;
    int deltaY_ = 0;
};
