#include "game/book/BookOffers.h"

#include "game/book/Book3DWidget.h"
#include "game/book/BookWidget.h"
#include "game/book/IconStripOffers.h"

Core::TypeOffers<Core::WidgetFactory> BookWidgetOffers()
{
    using F = Core::WidgetFactory;
    Core::TypeOffers<F> offers;
    // The 3D book bench.
    offers.emplace("Book3DWidget", &F::Make<Book3DWidget>);
    // The icon strips of the book's panels.
    offers.merge(IconStripWidgetOffers());
    // The book of level cards.
    offers.emplace("BookWidget", &F::Make<BookWidget>);
    return offers;
}
