// The field's two letter texts: the start-level title while key 'u' has it on
// and it has not finished, the lose text from the lost level's step on.

#include "game/field/GameField.h"

namespace {

bool TitleShown(bool on, const std::unique_ptr<FieldLetterText>& text) { return on && text && text->IsShown(); }

}  // namespace

void GameField::UpdateLetterTexts(float dt)
{
    if (TitleShown(showLevelTitle, startTitleText))
        startTitleText->Update(dt);
    if (TitleShown(loseTextShown, loseLifeText))
        loseLifeText->Update(dt);
}

void GameField::DrawLetterTexts()
{
    if (TitleShown(showLevelTitle, startTitleText))
        startTitleText->Draw();
    if (TitleShown(loseTextShown, loseLifeText))
        loseLifeText->Draw();
}
