#pragma once
// Bombs on square corners: dormant until energy comes near, then a short
// fuse and an explosion around the corner through the field.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/field/FieldFeatureCollection.h"
#include "particles/effects/EffectsContainer.h"

class GameField;
class ParticleEffect;
namespace Render {
class Texture;
}

class BombField {
public:
    enum State { kGone = 0, kArmed = 1, kBurning = 2, kExploded = 3 };
    // Bytes of one record of the state file.
    static constexpr std::size_t kRecordSize = 29;

    explicit BombField(GameField* field);
    ~BombField();
    BombField(const BombField&) = delete;
    BombField& operator=(const BombField&) = delete;

    void UpdateVisibility();
    void Update(float dt);
    void Draw();
    void Explode();
    void ResetState();
    void SaveState(FieldStateWriter& out) const;
    void CycleRadius();
    void CycleBangRadius();
    // A point in field pixels within 44 pixels of the corner on both axes.
    bool HitTest(const FPoint& point) const;
    // Corner squares (x, y) .. (x + 1, y + 1) lie on the board.
    static bool PositionOnBoard(const IPoint& p);
    // Tags (id >= 0) or frees (-1) the corner's four squares.
    void TagSquares(const IPoint& at, int tag);
    // The idle effect while its container still holds it, else null.
    ParticleEffect* LiveIdleEffect() const;

    IPoint position{-1, -1};
    Render::Texture* baseTexture = nullptr;
    Render::Texture* topTexture = nullptr;
    EffectsContainer effects;
    ParticleEffect* idleEffect = nullptr;
    IPoint drawOffset;
    int radius = 1;
    int state = kArmed;
    float afterBangTime = 0;
    float fuseTime = 0;
    bool visible = false;
    int bangRadius = 2;
    bool editorSelected = false;
    // The id its squares carry (-1 before it is added).
    int id = -1;

private:
    GameField* field_;
    // A missing "BombField" effect is logged once.
    bool idleLookedUp_ = false;
};

class BombFields : public FieldFeatureCollection {
public:
    // Sane bound of a state file's bomb count.
    static constexpr std::uint32_t kMaxBombs = 40000;

    explicit BombFields(GameField* field) : field_(field) {}

    void UpdateAll(float dt);
    // Gives the bomb the next id, tags its squares, selects it and appends it.
    void Add(std::unique_ptr<BombField> bomb);
    void ResetState();
    void LoadFromXml(const rapidxml::xml_node<char>& root);
    void SaveToXml(TiXmlElement& root) const;

    // The editor's bomb tool; points in field pixels.
    void SelectAt(const IPoint& cell, const FPoint& point);
    void MoveHeld(const IPoint& cell);
    void DropHeld();
    void DeleteAt(const FPoint& point);
    void CycleSelectedRadius();
    void CycleSelectedBangRadius();

    // The field's seam.
    void ReadLevelElement(const rapidxml::xml_node<char>& root) override { LoadFromXml(root); }
    void WriteLevelElement(TiXmlElement& root) const override { SaveToXml(root); }
    bool SaveState(FieldStateWriter& out) const override;
    bool LoadState(FieldStateReader& in) override;
    void Clear() override;
    void ResetForTestRun() override { ResetState(); }
    void ResetToEditState() override { ResetState(); }
    void Update(float dt) override { UpdateAll(dt); }
    void Draw(FeatureDrawPass pass) override;
    bool EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton) override;
    void EditorMouseMove(const IPoint& cell, const FPoint& p, int tool) override;
    void EditorMouseUp(const IPoint& cell, const FPoint& p, int tool) override;
    void EraseSquareLink(int col, int row) override;
    bool EditorKeyDown(int virtualKey, int tool) override;

    std::vector<std::unique_ptr<BombField>> bombs;
    BombField* held = nullptr;
    BombField* selected = nullptr;
    IPoint dragOrigin{-1, -1};

private:
    void Remove(std::size_t index);

    GameField* field_;
};
