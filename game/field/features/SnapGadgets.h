#pragma once
// Invisible camera triggers: when the energy reaches one of a gadget's grab
// squares, the view glides towards its anchor and follows it; when it then
// reaches one of its drop squares, the gadget lets go for good. At most one
// gadget holds the view.

#include <memory>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/field/FieldFeatureCollection.h"

class GameField;

class SnapGadget {
public:
    struct Item {
        int column = 0;
        int row = 0;
        int type = 0;  // 0 grab, anything else drop (1 as written)
    };
    enum State { kWaiting = 0, kHolding = 1, kReleased = 2, kDone = 3 };

    // What HitTest found: kNone, kAnchor or the item's index.
    static constexpr int kNone = -1;
    static constexpr int kAnchor = -2;

    // The view position that centres the anchor.
    FPoint Target() const;
    int CheckEnergy();
    void StartScroll(const FPoint& p);
    void UpdateScroll(float dt);
    // p in field pixels.
    int HitTest(const IPoint& p, int col, int row) const;
    void DrawEditor(int mode, float alpha) const;
    // Anchor set, and at least one grab and one drop (type 1) item.
    bool IsComplete() const;
    // A negative or non-finite speed glides as 0.
    float GlideSpeed() const;

    std::vector<Item> items;
    int state = kWaiting;
    IPoint anchor{-1, -1};
    FPoint start;
    FPoint current;
    float rate = 0;
    float progress = 0;
    GameField* field = nullptr;
    float scrollSpeed = 308;
};

class SnapGadgets : public FieldFeatureCollection {
public:
    static constexpr const char* kElement = "Snap";
    static constexpr int kTool = 6;
    // A gadget's fixed bytes (its item count and the rest) and one item's.
    static constexpr std::size_t kGadgetRecordSize = 44;
    static constexpr std::size_t kItemRecordSize = 12;
    static constexpr std::uint32_t kMaxItems = 40000;

    explicit SnapGadgets(GameField* field) : field_(field) {}

    void ReadLevel(const rapidxml::xml_node<char>& root);
    void WriteLevel(TiXmlElement& root) const;
    bool SaveState(FieldStateWriter& out) const override;
    bool LoadState(FieldStateReader& in) override;
    // The three steps of the field's update.
    void UpdateActiveScroll(float dt);
    void UpdateStates(float dt);
    void Clear() override;
    void Reset();
    void DrawAll(int mode) const;

    // Editor, p in field pixels; ctrl and shift the keys held at that moment.
    void EditorMouseDown(const IPoint& p, int col, int row, bool ctrl);
    void EditorRemoveAt(const IPoint& p, int col, int row);
    void EditorDrag(const IPoint& p, int col, int row);
    void EditorWheel(int step, bool shift, bool ctrl);
    void Shift(const IRect& squares, const IPoint& offset);
    // The editor's part mover: its part counts its far edges out, as the
    // squares it moves do.
    void MoveCells(const IRect& part, const IPoint& offset) override
    {
        Shift(IRect(part.x, part.y, part.width - 1, part.height - 1), offset);
    }

    // The feature seam.
    void ReadLevelElement(const rapidxml::xml_node<char>& root) override { ReadLevel(root); }
    void WriteLevelElement(TiXmlElement& root) const override { WriteLevel(root); }
    void ResetForTestRun() override { Reset(); }
    void ResetToEditState() override { Reset(); }
    void UpdateActive(float dt) override { UpdateActiveScroll(dt); }
    void Update(float dt) override { UpdateStates(dt); }
    void Draw(FeatureDrawPass pass) override;
    bool EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton) override;
    void EditorMouseMove(const IPoint& cell, const FPoint& p, int tool) override;
    void EditorMouseUp(const IPoint& cell, const FPoint& p, int tool) override;
    void EditorMouseWheel(const IPoint& cell, int delta) override;
    bool GetActiveSnapGadget(FieldSnapTarget& target) const override;
    bool IsDragActive() const override { return dragGadget_ != nullptr; }

    const std::vector<std::unique_ptr<SnapGadget>>& Gadgets() const { return gadgets_; }
    SnapGadget* Active() const { return active_; }
    SnapGadget* Selected() const { return selected_; }
    int DragPart() const { return dragPart_; }
    float pulseTime = 0;

private:
    void ClearPointers();

    GameField* field_;
    std::vector<std::unique_ptr<SnapGadget>> gadgets_;
    SnapGadget* selected_ = nullptr;
    SnapGadget* active_ = nullptr;
    SnapGadget* dragGadget_ = nullptr;
    int dragPart_ = SnapGadget::kNone;
};
