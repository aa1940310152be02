#pragma once
// A child-list container that slides its children between two named
// positions, "in" and "out", with an eased motion, on commands from scripts:
// "move to in", "move to out", "reset in", "reset out" (the integer parameter
// a delay in tenths of a second), and switches its children "Left" and
// "Right" on and off. Its children take mouse input only while it rests in.

#include "foundation/FPoint.h"
#include "game/widgets/ChildrenListWidget.h"

class InOutMovingWidget : public ChildrenListWidget {
public:
    InOutMovingWidget(const std::string& name, const TiXmlElement* xml);
    ~InOutMovingWidget() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    // "GetOffset": a copy with the float "Offset" = progress; "IsIn": ("IsIn",
    // 1 or 0); anything else: a copy.
    Message QueryState(const Message& message) override;
    // Resting at the in position.
    virtual bool IsIn() const;

    const FPoint& GetOffset() const { return offset_; }
    const FPoint& GetInPosition() const { return in_; }
    const FPoint& GetOutPosition() const { return out_; }
    float GetProgress() const { return progress_; }
    int GetDirection() const { return direction_; }

private:
    void ReadNamedPositions(const TiXmlElement* positions);
    void StartMove(int direction, int tenths);
    IPoint ToChildren(const IPoint& p) const { return p - offset_.ToIPoint(); }

    FPoint offset_;
    FPoint in_;
    FPoint out_;
    float time_ = 0.0f;
    float progress_ = 0.0f;
    int direction_ = 0;
    float delay_ = 0.0f;
    float delayElapsed_ = 0.0f;
};
