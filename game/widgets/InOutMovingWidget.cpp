#include "game/widgets/InOutMovingWidget.h"

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "render/RenderDeviceImpl.h"

#include <tinyxml.h>

#include <algorithm>
#include <map>

namespace {

// The eased curve's share of acceleration and of deceleration.
constexpr float kEaseIn = 0.3f;
constexpr float kEaseOut = 0.3f;

}  // namespace

InOutMovingWidget::InOutMovingWidget(const std::string& name, const TiXmlElement* xml)
    : ChildrenListWidget(name, xml)
{
    if (!xml)
        return;
    if (Xml::HasAttr(xml, "time"))
        time_ = Xml::ReadFloat(xml, "time");
    else
        LogError("InOutMovingWidget " + name + ": no \"time\"; its moves end at once");
    ReadNamedPositions(xml->FirstChildElement("namedPositions"));
}

InOutMovingWidget::~InOutMovingWidget() = default;

void InOutMovingWidget::ReadNamedPositions(const TiXmlElement* positions)
{
    if (!positions)
        return;
    // Ordered by the bytes of the names: "in" sorts first and "out" last.
    std::map<std::string, FPoint> named;
    std::string defaultName = "in";
    for (const TiXmlElement* e = positions->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string positionName = Xml::ReadString(e, "name");
        named[positionName] = FPoint(float(ClampToLayout(Xml::ReadInt(e, "x"))),
                                     float(ClampToLayout(Xml::ReadInt(e, "y"))));
        if (Xml::ReadBoolOr(e, "default", false))
            defaultName = positionName;
    }
    if (named.empty())
        return;
    in_ = named.begin()->second;
    out_ = named.rbegin()->second;
    const auto start = named.find(defaultName);
    offset_ = start == named.end() ? FPoint() : start->second;
    // A start between the ends counts as in.
    progress_ = offset_ == out_ && !(offset_ == in_) ? 1.0f : 0.0f;
}

void InOutMovingWidget::StartMove(int direction, int tenths)
{
    direction_ = direction;
    delay_ = float(tenths) / 10.0f;
    delayElapsed_ = 0.0f;
}

bool InOutMovingWidget::IsIn() const { return direction_ == 0 && progress_ == 0.0f; }

bool InOutMovingWidget::MouseDown(const IPoint& p)
{
    return IsIn() && ChildrenListWidget::MouseDown(ToChildren(p));
}

void InOutMovingWidget::MouseUp(const IPoint& p)
{
    if (IsIn())
        ChildrenListWidget::MouseUp(ToChildren(p));
}

void InOutMovingWidget::MouseMove(const IPoint& p)
{
    if (IsIn())
        ChildrenListWidget::MouseMove(ToChildren(p));
}

void InOutMovingWidget::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(math::Vector3(offset_.x, offset_.y, 0.0f));
    ChildrenListWidget::Draw();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
}

void InOutMovingWidget::Update(float dt)
{
    if (direction_ != 0) {
        if (delay_ > delayElapsed_) {
            delayElapsed_ += dt;
            return;
        }
        // A time of 0 or less ends the move at once, on a frame time of 0 too.
        if (time_ > 0.0f)
            progress_ = std::clamp(progress_ + float(direction_) * dt / time_, 0.0f, 1.0f);
        else
            progress_ = direction_ > 0 ? 1.0f : 0.0f;
        if ((direction_ == -1 && progress_ == 0.0f) || (direction_ == 1 && progress_ == 1.0f))
            direction_ = 0;
        const float eased = math::ease(progress_, kEaseIn, kEaseOut);
        offset_ = FPoint(in_.x + (out_.x - in_.x) * eased, in_.y + (out_.y - in_.y) * eased);
    }
    if (progress_ < 1.0f)
        ChildrenListWidget::Update(dt);
}

void InOutMovingWidget::AcceptMessage(const Message& message)
{
    const int tenths = message.getIntegerParam();
    if (message.is("move to in")) {
        StartMove(-1, tenths);
    } else if (message.is("move to out")) {
        StartMove(1, tenths);
    } else if (message.is("reset in")) {
        StartMove(-1, tenths);
        offset_ = in_;
        progress_ = 0.0f;
    } else if (message.is("reset out")) {
        StartMove(1, tenths);
        offset_ = out_;
        progress_ = 1.0f;
    } else if (message.is("Enable left")) {
        SendToChild("Left", Message("Enable"));
    } else if (message.is("Disable left")) {
        SendToChild("Left", Message("Disable"));
    } else if (message.is("Enable right")) {
        SendToChild("Right", Message("Enable"));
    } else if (message.is("Disable right")) {
        SendToChild("Right", Message("Disable"));
    } else {
        ChildrenListWidget::AcceptMessage(message);
    }
}

Message InOutMovingWidget::QueryState(const Message& message)
{
    if (message.is("GetOffset")) {
        Message answer = message;
        answer.getVariables().setFloat("Offset", progress_);
        return answer;
    }
    if (message.is("IsIn"))
        return Message("IsIn", IsIn() ? 1 : 0);
    return message;
}
