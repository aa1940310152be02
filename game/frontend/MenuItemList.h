#pragma once
// The items of one item list file, in z order, and the mouse routing over
// them: presses go from the highest z down, and the item that took the last
// press gets the release.

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/MenuItem.h"

namespace Menu {

// A new item of the class registered under the type name; null for a name the
// table does not hold (or whose kind is not built).
std::unique_ptr<Item> CreateItem(const std::string& typeName);

class ItemList {
public:
    ItemList() = default;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    ~ItemList();

    void Clear();
    // Replaces the items by those of the file, sorted by z (equal z keep the
    // file's order). A file that does not load leaves the list empty.
    void LoadFromFile(const std::string& path);
    Item* Find(const std::string& id) const;
    void Update(float dt);
    // With the flag only the developer's capture line is drawn.
    void Draw(bool captureLineOnly = false);
    bool MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);
    void MouseMove(const IPoint& point);
    // Before the first item of greater z, else at the end.
    void Insert(std::unique_ptr<Item> item, const std::string& id);

    const std::vector<std::unique_ptr<Item>>& Items() const { return items_; }
    Item* Captured() const { return captured_; }

private:
    std::vector<std::unique_ptr<Item>> items_;
    Item* captured_ = nullptr;
};

}  // namespace Menu
