/*
 * Keeps the screen drawn while loading runs inline: Start draws at once, and Step draws again only
 * when 0.05 s have passed since the last draw. MakeInlineLoadScreen prefers the screen of a
 * factory set beforehand.
 */
#include "game/app/PlainLoadScreen.h"

#include "app/Application.h"

namespace {

constexpr float kPresentEvery = 0.05f;

LoadScreenFactory& Factory()
{
    static LoadScreenFactory factory;
    return factory;
}

}  // namespace

PlainLoadScreen::PlainLoadScreen(Core::Application& application) : application_(application) {}

void PlainLoadScreen::Start()
{
    sinceDrawn_.Start();
    application_.PresentLayers();
    ++presented_;
}

void PlainLoadScreen::Step()
{
    // Taken before the time check, so a step that returns without drawing has still handled the
    // events.
    application_.TakeWaitingEvents();
    if (sinceDrawn_.GetElapsedTime() < kPresentEvery) return;
    sinceDrawn_.Start();
    application_.PresentLayers();
    ++presented_;
}

void SetInlineLoadScreenFactory(LoadScreenFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<Core::LoadScreen> MakeInlineLoadScreen(Core::Application& application)
{
    if (Factory()) {
        // A factory that returns null falls through to the plain screen.
        if (auto screen = Factory()(application)) return screen;
    }
    return std::make_unique<PlainLoadScreen>(application);
}
