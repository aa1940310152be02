/*
 * Connects a screen to one faerie, which is looked up once during construction and is not owned
 * here. Mouse input, updates, drawing and a few messages are passed on to that faerie or to its
 * hint; without a faerie these handlers do nothing. In developer mode an overlay with positions is
 * drawn on top.
 */
#include "game/faerie/FaerieWidget.h"

#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/NumberText.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "game/faerie/FaerieNumbers.h"
#include "game/state/GameInfo.h"
#include "game/widgets/SpeechWindow.h"
#include "gui/ScreenImpl.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

FaerieWidget::FaerieWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    const char* element = xml ? xml->Attribute("faerie") : nullptr;
    Attach(element ? element : "");
}

FaerieWidget::FaerieWidget(const std::string& name, const std::string& element) : GUI::Widget(name)
{
    Attach(element);
}

FaerieWidget::~FaerieWidget() = default;

// Shared by both constructors. A name outside the four elements is not even looked up, so the
// pointer stays null, as it does when Find has no such faerie.
void FaerieWidget::Attach(const std::string& element)
{
    SetStatic(true);
    if (element == "air" || element == "fire" || element == "earth" || element == "water")
        faerie_ = Faerie::Find(element);
    if (faerie_)
        faerie_->CreateSpeechWindow();
}

bool FaerieWidget::MouseDown(const IPoint& p) { return faerie_ && faerie_->MouseDown(p); }

// While the hint is open, all its gadgets get the release, wherever the pointer is. A gadget can
// thus learn of a release outside its own area. MouseMove works the same way.
void FaerieWidget::MouseUp(const IPoint& p)
{
    if (faerie_ && faerie_->hint.IsOpen())
        for (auto& gadget : faerie_->hint.gadgets)
            gadget->MouseUp(p);
}

void FaerieWidget::MouseMove(const IPoint& p)
{
    if (faerie_ && faerie_->hint.IsOpen())
        for (auto& gadget : faerie_->hint.gadgets)
            gadget->MouseMove(p);
}

void FaerieWidget::Update(float dt)
{
    if (faerie_)
        faerie_->Update(dt);
}

void FaerieWidget::Draw()
{
    if (!faerie_)
        return;
    faerie_->Draw();
    GameInfo* info = faeriecalls::Info();
    if (info && info->IsDeveloperMode())
        DrawOverlay();
}

// Draw calls this after its null check, and faerie_ is used here without another one. Texturing is
// off just for the frames and must be on again before the text; the pushed colour must be popped
// likewise.
void FaerieWidget::DrawOverlay()
{
    Render::RenderDeviceImpl& device = *Render::device;
    const FPoint anchor = faerie_->GetAnchor();
    const FPoint position = faerie_->position;

    device.EnableTexturing(false);
    Render::PushColor(Color(20, 250, 50, 250));
    IRect press(faerienumbers::Truncated(anchor.x), faerienumbers::Truncated(anchor.y), 0, 45);
    press.Inflate(25);
    Render::DrawRectFrame(press);
    Render::DrawRectFrame(faerie_->hint.GetRect());
    Render::PopColor();
    device.EnableTexturing(true);

    Render::BindFont("arial");
    const IPoint mouse = Core::Input::GetMousePos();
    Render::PrintTextAt(10, 520, std::to_string(mouse.x) + ", " + std::to_string(mouse.y), 1.0f);
    // The lower-case pair is the anchor; the upper-case pair below is the faerie's own position.
    Render::PrintTextAt(10, 540, "x: " + std::to_string(faerienumbers::Truncated(anchor.x)) + " y: " + std::to_string(faerienumbers::Truncated(anchor.y)), 1.0f);
    Render::PrintTextAt(10, 560, "X: " + std::to_string(faerienumbers::Truncated(position.x)) + " Y: " + std::to_string(faerienumbers::Truncated(position.y)),
                        1.0f);

    if (faerie_->IsShown()) {
        const std::string& element = faerie_->GetElement();
        const char* label = nullptr;
        // Each element has a row of its own, so the lines of several faeries can be read side by
        // side.
        int y = 0;
        if (element == "air") {
            label = "air_faerie";
            y = 500;
        } else if (element == "fire") {
            label = "fire_faerie";
            y = 460;
        } else if (element == "earth") {
            label = "earth_faerie";
            y = 440;
        } else if (element == "water") {
            label = "water_faerieX";
            y = 400;
        }
        if (label) {
            Render::PrintTextAt(10, y, label, 1.0f);
            Render::PrintTextAt(100, y, std::to_string(faerienumbers::Truncated(position.x)) + ", " + std::to_string(faerienumbers::Truncated(position.y)),
                                1.0f);
        }
    }

    if (debug_)
        Core::screen.DrawDebugInfo("arial");
}

void FaerieWidget::AcceptMessage(const Message& message)
{
    if (!faerie_)
        return;
    if (message.is("Reset")) {
        faerie_->Reset();
    } else if (message.is("HideHint")) {
        faerie_->hint.Close();
    } else if (message.is("KeyPress")) {
        int key = 0;
        // The data must scan as a number before it is compared. The flag flips in any mode, but
        // its effect shows only through DrawOverlay, in developer mode.
        if (ScanInt(message.getData(), key) && key == 100)
            debug_ = !debug_;
    }
}

// Gives the same answer whatever is asked.
Message FaerieWidget::QueryState(const Message&) { return Message("0"); }
