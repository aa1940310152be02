/*
 * Plays the win emblem as a small state machine driven by messages and the frame update. The
 * message "Init" starts the effects with the symbol paused, Update holds everything until the last
 * receiver has shown its activation, and "Book" ends the dimming and hides the element effect.
 * Draw lays the dark overlay down first, so the effects stay bright above it.
 */
#include "game/field/LevelCompleteWidget.h"

#include <algorithm>

#include "foundation/Color.h"
#include "foundation/Message.h"
#include "game/field/FieldReceiver.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"

LevelCompleteWidget::LevelCompleteWidget(const std::string& name) : GUI::Widget(name) {}

LevelCompleteWidget::LevelCompleteWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml) {}

LevelCompleteWidget::~LevelCompleteWidget()
{
    elementEffects_.KillAll();
    symbolEffects_.KillAll();
}

void LevelCompleteWidget::Init()
{
    time_ = 0;
    dim_ = 0;
    stopped_ = false;
    GameInfo* info = GameField::Info();
    const int book = info ? info->GetCurrentBook() : -1;
    static const char* const kElements[4] = {"Air", "Fire", "Earth", "Water"};
    const FPoint origin(static_cast<float>(GetPosition().x), static_cast<float>(GetPosition().y));
    // Covers the -1 used when there is no game info, and keeps the index inside the four names.
    if (book < 0 || book > 3) {
        symbolEffects_.PauseAll();
        waveStarted_ = false;
        return;
    }
    ParticleEffect* element = elementEffects_.AddEffect(std::string("LevelComplete") + kElements[book]);
    element->SetPosition(origin);
    element->Reset();
    ParticleEffect* symbol = symbolEffects_.AddEffect(std::string("LevelCompleteSymbol") + kElements[book]);
    symbol->SetPosition(origin);
    symbol->Reset();
    // The symbol is made ready but stands still until Update releases it.
    symbolEffects_.PauseAll();
    waveStarted_ = false;
}

void LevelCompleteWidget::AcceptMessage(const Message& message)
{
    if (message.is("Init")) {
        Init();
    } else if (message.is("Book")) {
        dim_ = 0;
        stopped_ = true;
        elementEffects_.SetAlpha(0);
    } else if (message.is("Alpha")) {
        // The parameter runs against the opacity: 0 gives 1, 51 gives 0.8 and 255 gives 0.
        const int v = std::clamp(message.getIntegerParam(), 0, 255);
        elementEffects_.SetAlpha(1.0f - static_cast<float>(v) / 255.0f);
    }
}

void LevelCompleteWidget::Update(float dt)
{
    if (stopped_)
        return;
    // It waits as long as there is no field or no receiver to show the win.
    GameField* field = GameField::Current();
    if (!field || field->receivers.empty() || !field->receivers.back())
        return;
    const FieldReceiver& last = *field->receivers.back();
    if (!last.IsActivationShown())
        return;
    symbolEffects_.UnpauseAll();
    time_ += dt;
    // The screen darkens over one second. At 0.5 seconds dim_ is 0.325, which OverlayAlpha turns
    // into 82.
    dim_ = std::clamp(time_, 0.0f, 1.0f) * kMaxDim;
    if (!waveStarted_) {
        const int w = Render::device ? Render::device->GetTargetWidth() : 0;
        const int h = Render::device ? Render::device->GetTargetHeight() : 0;
        // The scroll turns the middle of the screen into a field position, so the wave starts
        // where the player is looking.
        const IPoint centre(static_cast<int>(static_cast<float>(w / 2) + field->scroll.x),
                            static_cast<int>(static_cast<float>(h / 2) + field->scroll.y));
        field->AddWave(centre, 0.03f, 1000.0f, 1000.0f, 0.0f, 0.2f, 5.0f);
        // Set even when AddWave drops the wave because post effects are off, so it is not asked
        // for again until the next "Init".
        waveStarted_ = true;
    }
}

void LevelCompleteWidget::Draw()
{
    if (dim_ > 0.0f && Render::device) {
        Render::PushColor(Color(0, 0, 0, static_cast<unsigned char>(OverlayAlpha())));
        // The overlay is a plain colour; texturing is turned on again before the effects draw.
        Render::device->EnableTexturing(false);
        Render::DrawRect(IRect(0, 0, Render::device->GetTargetWidth(), Render::device->GetTargetHeight()));
        Render::device->EnableTexturing(true);
        Render::PopColor();
    }
    elementEffects_.Draw();
    symbolEffects_.Draw();
}
