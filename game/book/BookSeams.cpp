/*
 * Installs callbacks that read bookWidget when called, so they can be set before a book exists and
 * draw nothing without one.
 */
#include "game/book/BookWidget.h"
#include "game/field/FieldServices.h"
#include "game/quest/screen/QuestWidget.h"

void InstallBookSeams(FieldServices& services)
{
    services.book = []() -> FieldBook* { return bookWidget; };
    QuestWidget::SetBookDrawing(
        [] {
            if (bookWidget)
                bookWidget->DrawBookBack();
        },
        [] {
            if (bookWidget)
                bookWidget->DrawBookFront();
        });
}
