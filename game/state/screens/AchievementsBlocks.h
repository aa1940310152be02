#pragma once

#include <memory>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "foundation/IRect.h"
#include "game/state/screens/AchievementsBlock.h"
#include "game/widgets/ChildrenListWidget.h"

// The scrolled column of achievement plates, one per "Block" child, over a
// background that repeats down the column. The message "UpdateFactor" scrolls
// it (factor 1 shows the first plates, 0 the last), "UpdateAchievements"
// refreshes every plate from the active player.
class AchievementsBlocks : public ChildrenListWidget {
public:
    AchievementsBlocks(const std::string& name, const TiXmlElement* xml);
    ~AchievementsBlocks() override;

    void Draw() override;
    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void AcceptMessage(const Message& message) override;

    void UpdateOffset();
    const FPoint& GetViewOffset() const { return viewOffset_; }
    float GetScrollFactor() const { return scrollFactor_; }
    const std::vector<std::unique_ptr<AchievementsBlock>>& GetPlates() const { return plates_; }

private:
    IPoint ToPlates(const IPoint& p) const;

    std::vector<std::unique_ptr<AchievementsBlock>> plates_;
    IPoint platesPosition_;
    FPoint viewOffset_;
    float scrollFactor_ = 0.0f;
    Render::Texture* background_ = nullptr;
    IPoint backgroundPoint_;
    IRect backgroundRect_;
    FRect backgroundUV_;
};
