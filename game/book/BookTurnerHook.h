#pragma once
// The one book the page turners and the 3D bench talk to: set and cleared by
// whoever owns the book. While it is empty, messages meant for the book are
// dropped and no book is updated. Main thread only.

namespace GUI {
class Widget;
}

void SetBookWidgetForTurners(GUI::Widget* book);
GUI::Widget* GetBookWidgetForTurners();
