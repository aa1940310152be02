#pragma once
// The panel of the maker's other games: still pictures, an animated icon per
// promoted game, and an optional "try more" button, read from the settings,
// links and resources files at each "Init". Links open only as web addresses
// and only while "advertisement" is on.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/MKGItems.h"
#include "game/widgets/ChildrenListWidget.h"

class MoreKorvaneGamesWidget : public ChildrenListWidget {
public:
    static constexpr const char* kSettingsFile = "MoreKorvaneGames_Settings.xml";
    static constexpr const char* kLinksFile = "..\\screenbranding\\advertisement\\mkg_links.xml";
    static constexpr const char* kResourcesFile = "..\\screenbranding\\advertisement\\mkg_resources.xml";

    MoreKorvaneGamesWidget(const std::string& name, const TiXmlElement* xml);
    ~MoreKorvaneGamesWidget() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    void Load();

    // For tests.
    const std::vector<std::shared_ptr<MKGBaseItem>>& GetItems() const { return items_; }
    const std::vector<std::shared_ptr<MKGIcon>>& GetIcons() const { return icons_; }
    MKGButton* GetButton() const { return button_.get(); }
    const std::string& GetButtonType() const { return buttonType_; }
    bool IsAdvertisement() const { return advertisement_; }
    bool IsButtonShown() const { return buttonType_ != "not_draw" && advertisement_ && button_; }

private:
    void Clear();

    std::vector<std::shared_ptr<MKGBaseItem>> items_;
    std::vector<std::shared_ptr<MKGIcon>> icons_;
    std::map<std::string, std::shared_ptr<MKGIcon>> iconsByName_;
    std::shared_ptr<MKGButton> button_;
    std::string buttonType_;
    bool advertisement_ = false;
};
