#pragma once
// The decoration editor's palette: the prototypes of "SpisokRyushek.xml" by
// tab in the list "List" of the layer "EditorList", the tab's caption, and a
// live preview of the name selected there. Tab buttons send "SelectTab" with
// the tab number, 1 to 18, as the message's integer.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "gui/Widget.h"

class Ryushka;

namespace Render {
class Texture;
}

class RyushkaSelect : public GUI::Widget {
public:
    static constexpr int kTabCount = 18;
    using TabLists = std::array<std::vector<std::string>, kTabCount>;

    RyushkaSelect(const std::string& name, const TiXmlElement* xml);
    ~RyushkaSelect() override;

    // Each child of the root by its "tab"; one outside 1..18 is left out with a
    // log line. A null root gives empty tabs.
    static TabLists ReadTabs(const rapidxml::xml_node<char>* root);
    // By the 0-based tab; tab 18 has none.
    static std::string Caption(int tab);

    bool MouseDown(const IPoint&) override { return false; }
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    int GetCurrentTab() const { return currentTab_; }
    const TabLists& GetTabs() const { return tabs_; }
    const std::string& GetCurrentItem() const { return currentItem_; }
    const std::shared_ptr<Ryushka>& GetPreview() const { return preview_; }
    // The mouse position as drawn: "x y".
    static std::string MouseText();

private:
    // Looks the list up until it is found, and again when it went away; the
    // first find selects tab 1, a later one refills the current tab.
    void FirstUse();
    void SelectTab(int number);
    GUI::Widget* List() const { return listToken_.expired() ? nullptr : list_; }
    void MakePreview();

    int currentTab_ = 0;
    TabLists tabs_;
    float time_ = 0.0f;
    GUI::Widget* list_ = nullptr;
    std::weak_ptr<const void> listToken_;
    bool listMissingLogged_ = false;
    Render::Texture* highlight_ = nullptr;
    std::string currentItem_;
    std::shared_ptr<Ryushka> preview_;
};
