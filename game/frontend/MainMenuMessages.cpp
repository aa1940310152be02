// The main menu's messages and its flow into the book and back.
// To be filled by the menu's message side (branch menu88b); until then the
// menu takes no message of its own.

#include "game/frontend/MainMenu.h"

void MainMenu::AcceptMessage(const Message& message) { GUI::Widget::AcceptMessage(message); }

void MainMenu::FinishBookFlyOut()
{
    // Put back so that the end is handled once.
    Book().GetAnimation(MainMenuBook::BookFlyOut).Rewind();
}
