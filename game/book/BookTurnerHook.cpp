/*
 * Keeps a non-owning pointer, null at first, that the setter simply replaces.
 */
#include "game/book/BookTurnerHook.h"

namespace {

GUI::Widget* bookForTurners = nullptr;

}  // namespace

void SetBookWidgetForTurners(GUI::Widget* book) { bookForTurners = book; }

GUI::Widget* GetBookWidgetForTurners() { return bookForTurners; }
