/*
 * Lets the field drive the registered MyFaerieWidget through the FieldFaerieWidget interface. The
 * installed look-up finds the widget on each request and binds one shared adapter to it, or gives
 * null when none is registered.
 */
#include "game/app/FieldFaerieAdapter.h"

#include "game/faerie/MyFaerieWidget.h"
#include "game/field/FieldServices.h"

namespace {

// The field's view of whichever MyFaerieWidget is registered at the call.
class FieldFaerieAdapter : public FieldFaerieWidget {
public:
    explicit FieldFaerieAdapter(MyFaerieWidget* widget) : widget_(widget) {}
    void Bind(MyFaerieWidget* widget) { widget_ = widget; }

    // The forwarding calls use widget_ unchecked, so Bind must have set a widget first; the
    // look-up below does so before it hands the adapter out.
    void Update(float dt) override { widget_->Update(dt); }
    void Draw() override { widget_->Draw(); }
    bool MouseDown(const IPoint& p) override { return widget_->MouseDown(p); }
    void MouseMove(const IPoint& p) override { widget_->MouseMove(p); }
    void MouseUp(const IPoint& p) override { widget_->MouseUp(p); }
    bool IsPaused() const override { return widget_->IsPaused(); }
    int GetShowMode() const override { return widget_->GetState(); }
    void Reset() override { widget_->AcceptMessage(Message("Reset")); }

private:
    MyFaerieWidget* widget_;
};

}  // namespace

void InstallFieldFaerieWidget(FieldServices& services)
{
    services.faerieWidget = []() -> FieldFaerieWidget* {
        // Made with null on the first request and kept for the whole run. Each successful request
        // rebinds this same object, so pointers from earlier requests follow the newest widget.
        static FieldFaerieAdapter adapter(nullptr);
        MyFaerieWidget* widget = MyFaerieWidget::GetRegistered();
        if (!widget)
            return nullptr;
        adapter.Bind(widget);
        return &adapter;
    };
}
