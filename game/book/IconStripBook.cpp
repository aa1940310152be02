/*
 * Finds the book widget and its two panels by name and keeps them as plain pointers paired with a
 * weak life token, so the link neither owns them nor returns one whose token has expired. Book and
 * FindPanels both go through BookWidget, which searches the layer only when it holds no live book.
 * Call FindPanels before BottomPanel or FinishPanel, since these two only read what it stored.
 */
#include "game/book/IconStripBook.h"

#include "foundation/Log.h"
#include "foundation/Message.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"

namespace {

constexpr const char* kBookLayer = "BookLayer";
constexpr const char* kBookWidget = "BookWidget";

GUI::Widget* AnswerWidget(const Message& answer, const char* name)
{
    const VariableSet& vars = answer.getVariables();
    // The kind is tested first, so a variable of another kind gives null.
    return vars.getKind(name) == VariableSet::kWidget ? vars.getWidget(name) : nullptr;
}

}  // namespace

IconStripBookLink::IconStripBookLink(std::string owner) : owner_(std::move(owner)) {}

IconStripBookLink::~IconStripBookLink() = default;

void IconStripBookLink::Held::Set(GUI::Widget* w)
{
    widget = w;
    life = w ? w->GetLifeToken() : std::weak_ptr<const void>();
}

void IconStripBookLink::LogOnce(bool& logged, const std::string& what)
{
    if (logged)
        return;
    logged = true;
    Log::Instance().Write(owner_ + ": " + what + "; the strip takes no mouse input");
}

GUI::Widget* IconStripBookLink::BookWidget()
{
    if (GUI::Widget* held = book_.Get())
        return held;
    book_.Set(nullptr);
    // Checked before getLayer, so an unloaded layer just means no book yet.
    if (!Core::gui.IsLayerLoaded(kBookLayer))
        return nullptr;
    Layer* layer = Core::gui.getLayer(kBookLayer);
    GUI::Widget* widget = layer ? layer->getWidget(kBookWidget) : nullptr;
    // A widget of that name that is not an IconStripBook is not kept and counts as no book.
    if (widget && dynamic_cast<IconStripBook*>(widget))
        book_.Set(widget);
    return book_.Get();
}

IconStripBook* IconStripBookLink::Book()
{
    GUI::Widget* widget = BookWidget();
    if (!widget)
        LogOnce(bookLogged_, "no book \"BookWidget\" in layer \"BookLayer\"");
    return widget ? dynamic_cast<IconStripBook*>(widget) : nullptr;
}

bool IconStripBookLink::FindPanels()
{
    // One live panel is enough; the book is asked again only when both are null.
    if (bottom_.Get() || finish_.Get())
        return true;
    GUI::Widget* book = BookWidget();
    if (!book) {
        LogOnce(bookLogged_, "no book \"BookWidget\" in layer \"BookLayer\"");
        return false;
    }
    const Message answer = book->QueryState(Message("GetBookWidgets"));
    bottom_.Set(AnswerWidget(answer, "BookBottomPanel"));
    finish_.Set(AnswerWidget(answer, "BookFinishPanel"));
    if (bottom_.Get() || finish_.Get())
        return true;
    LogOnce(panelsLogged_, "the book names no panels in its answer to \"GetBookWidgets\"");
    return false;
}

GUI::Widget* IconStripBookLink::BottomPanel() const { return bottom_.Get(); }

GUI::Widget* IconStripBookLink::FinishPanel() const { return finish_.Get(); }

bool IconStripBookLink::IsPanelIn(GUI::Widget* panel)
{
    return panel && panel->QueryState(Message("IsIn")).getIntegerParam() == 1;
}
