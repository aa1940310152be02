/*
 * Maps the type name "Book3DWidget" to the factory function that creates it, for the caller to
 * register.
 */
#include "game/book/BookOffers.h"

#include "game/book/Book3DWidget.h"

Core::TypeOffers<Core::WidgetFactory> BookWidgetOffers()
{
    using F = Core::WidgetFactory;
    Core::TypeOffers<F> offers;
    // The 3D book bench.
    offers.emplace("Book3DWidget", &F::Make<Book3DWidget>);
    return offers;
}
