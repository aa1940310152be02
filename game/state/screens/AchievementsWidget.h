#pragma once

#include "game/widgets/ChildrenListWidget.h"

// The achievements screen's container. Mouse points reach its children less
// twice its position, which matches the drawing only at (0, 0), where the
// layouts place it. "Restart" is posted to the top layer's handler;
// "Continue" and "Reset" go nowhere; every other message reaches every child.
class AchievementsWidget : public ChildrenListWidget {
public:
    AchievementsWidget(const std::string& name, const TiXmlElement* xml);

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void AcceptMessage(const Message& message) override;
};
