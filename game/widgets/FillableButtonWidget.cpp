#include "game/widgets/FillableButtonWidget.h"

#include "foundation/FPoint.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "game/state/GameInfo.h"
#include "gui/StockWidgetSupport.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/Draw2DEffects.h"
#include "render/Texture.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

constexpr float kFillEdge = 2.0f;
// The caption's baseline sits this far below the picture's middle (y counts
// up), so the capitals stand in the middle as on the stock buttons.
constexpr int kCaptionDrop = -8;

bool DeveloperMode()
{
    auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    return info && info->IsDeveloperMode();
}

}  // namespace

FillableButtonWidget::FillableButtonWidget(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget(name, xml), MessageReceiver(xml, EnterLater()), nameCopy_(name)
{
    IPoint effectOffset;
    float fillTime = 0.0f;
    std::string caption;
    std::string captionFont;
    if (xml) {
        if (Xml::HasAttr(xml, "fillTime"))
            fillTime = Xml::ReadFloat(xml, "fillTime");
        else
            LogError("FillableButtonWidget " + name + ": no \"fillTime\"; it fills at once");
        downToUp_ = Xml::ReadString(xml, "downToUp") == "true";
        for (const TiXmlElement* e = xml->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string& tag = e->ValueStr();
            if (tag == "position") {
                buttonPosition_ = IPoint(ClampToLayout(Xml::ReadInt(e, "x")), ClampToLayout(Xml::ReadInt(e, "y")));
            } else if (tag == "state") {
                normal_ = GUI::StockTexture(e, "normal");
                active_ = GUI::StockTexture(e, "active");
                pressedTexture_ = GUI::StockTexture(e, "pressed");
                inactive_ = GUI::StockTexture(e, "inactive");
            } else if (tag == "effect") {
                effectOffset = IPoint(ClampToLayout(Xml::ReadInt(e, "x")), ClampToLayout(Xml::ReadInt(e, "y")));
                effectName_ = Xml::ReadString(e, "name");
            } else if (tag == "text") {
                caption = e->GetText() ? e->GetText() : "";
                captionFont = Xml::ReadString(e, "font");
            }
        }
    }
    fillDuration_ = fillTime - fillDelay_;
    effectPosition_ = buttonPosition_ + effectOffset;
    button_ = std::make_unique<HandButtonSimple>(name, this, buttonPosition_.x, buttonPosition_.y, normal_, active_,
                                                 pressedTexture_, inactive_);
    if (!caption.empty())
        button_->SetCaption(0, kCaptionDrop, caption, captionFont);
    // Only a whole widget is reachable by name (it may be built on a loader thread).
    EnterName();
}

FillableButtonWidget::~FillableButtonWidget() = default;

bool FillableButtonWidget::MouseDown(const IPoint& p) { return button_->MouseDown(p); }
void FillableButtonWidget::MouseMove(const IPoint& p) { button_->MouseMove(p); }
void FillableButtonWidget::MouseUp(const IPoint& p) { button_->MouseUp(p); }

void FillableButtonWidget::Update(float dt)
{
    clock_ += dt;
    button_->Update(dt);
    if (!button_->IsLocked() || !(fillDuration_ + fillDelay_ < clock_ - fillStart_))
        return;
    GUI::PlayStockSample("FillHint");
    button_->SetNormalState();
    if (effectName_.empty())
        return;
    if (ParticleEffect* effect = effects_.AddEffect(effectName_)) {
        effect->SetPosition(FPoint(float(effectPosition_.x), float(effectPosition_.y)));
        effect->Reset();
        lastEffect_ = effect;
    }
}

float FillableButtonWidget::FillFraction() const
{
    if (!button_->IsLocked())
        return 0.0f;
    const float d = clock_ - fillStart_;
    if (d < fillDelay_ || !(d - fillDelay_ < fillDuration_))
        return 0.0f;
    return (d - fillDelay_) / fillDuration_;
}

void FillableButtonWidget::Draw()
{
    Render::PushAlpha(std::min(1.0f, (clock_ - appearStart_) / appearDuration_));
    button_->Draw(IPoint(0, 0), 1.0f);
    const float fraction = FillFraction();
    if (normal_ && fraction > 0.0f) {
        const float x = float(buttonPosition_.x - normal_->GetRect().width / 2);
        const float y = float(buttonPosition_.y - normal_->GetRect().height / 2);
        if (downToUp_)
            Render::DrawTextureFillVertical(*normal_, x, y, fraction, kFillEdge);
        else
            Render::DrawTextureFillHorizontal(*normal_, x, y, fraction, kFillEdge);
    }
    Render::PopAlpha();
    effects_.Draw();
}

void FillableButtonWidget::AcceptMessage(const Message& message)
{
    if (message.is("ResetFillable")) {
        fillStart_ = clock_;
        button_->LockNow();
        effects_.KillAll();
        lastEffect_ = nullptr;
    } else if (message.is("HotFillButton")) {
        if (DeveloperMode() && button_->IsLocked())
            button_->SetNormalState();
    }
}

void FillableButtonWidget::Receive(std::string) {}
