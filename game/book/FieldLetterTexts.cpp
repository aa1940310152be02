/*
 * Adapts the book's title and lose text to the field's letter text interface, so a caller can
 * create either from a text id without knowing the classes. InstallBookLetterTexts puts the
 * factory into the services, and each adapter passes its calls on to the text it owns.
 */
#include "game/book/FieldLetterTexts.h"

#include "foundation/Log.h"
#include "game/book/LevelStartTitle.h"
#include "game/book/LoseLifeText.h"
#include "game/field/FieldServices.h"

namespace {

class FieldStartTitle : public FieldLetterText {
public:
    void Start() override { title_.Build(); }
    // A title reads as finished until Start builds it, so it is not shown before then.
    bool IsShown() const override { return !title_.IsFinished(); }
    void Update(float dt) override { title_.Update(dt); }
    void Draw() override { title_.Draw(); }

private:
    LevelStartTitle title_;
};

class FieldLoseText : public FieldLetterText {
public:
    void Start() override
    {
        text_.Reset();
        started_ = true;
    }
    bool IsShown() const override { return started_; }
    void Update(float dt) override { text_.Update(dt); }
    void Draw() override { text_.Draw(); }

private:
    LoseLifeText text_;
    bool started_ = false;
};

}  // namespace

std::unique_ptr<FieldLetterText> CreateFieldLetterText(const std::string& textId)
{
    if (textId.empty())
        return std::make_unique<FieldStartTitle>();
    if (textId == "LoseLifeText")
        return std::make_unique<FieldLoseText>();
    Log::Instance().Write("No letter text for the text id \"" + textId + "\"");
    return nullptr;
}

void InstallBookLetterTexts(FieldServices& services) { services.LetterText = CreateFieldLetterText; }
