#pragma once
// Squares that change the speed of the energy flow: the first time channel-0
// energy stands on one, the field's energyFlowRate becomes its speed.

#include <memory>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/field/FieldFeatureCollection.h"
#include "game/state/SliderBar.h"

class GameField;

class EnergySpeedField {
public:
    // HitTest's answers.
    static constexpr int kMiss = -1;
    static constexpr int kOnSquare = -2;
    static constexpr int kOnSlider = -3;
    static constexpr int kTrackLength = 150;

    EnergySpeedField();

    void SetPosition(const IPoint& cell);
    void Update();
    void DrawEditor() const;
    // p in field pixels.
    int HitTest(const IPoint& p) const;
    // The slider's handle stands for speed = value / 150 x 50 + 1.
    void SetSliderFromSpeed();
    float SpeedFromSlider() const;
    // The speed the flow gets: a negative or non-finite one stops it.
    float AppliedSpeed() const;

    IPoint position{-1, -1};
    GameField* field = nullptr;
    float speed = 1;
    IRect sliderRect;
    SliderBar slider{false, 0, 0, kTrackLength, 14, 6};
    bool editorSelected = false;
    bool applied = false;
};

class EnergySpeedFields : public FieldFeatureCollection {
public:
    static constexpr const char* kElement = "EnergySpeed";
    // applied, speed, the slider's press area, the position.
    static constexpr std::size_t kRecordSize = 1 + 4 + 16 + 8;

    explicit EnergySpeedFields(GameField* field) : field_(field) {}

    void LoadFromXml(const rapidxml::xml_node<char>& root);
    void SaveToXml(TiXmlElement& root) const;
    bool SaveState(FieldStateWriter& out) const override;
    bool LoadState(FieldStateReader& in) override;
    void UpdateAll();
    void ResetState();
    void Clear() override;
    void Add(std::unique_ptr<EnergySpeedField> square);

    // Editor, p in field pixels, cell the board cell under it.
    // The answer of the square hit (EnergySpeedField::HitTest), kMiss when a
    // new square was made at the cell.
    int SelectAt(const IPoint& p, const IPoint& cell);
    void MoveHeld(const IPoint& cell);
    void DeleteAt(const IPoint& p);
    void SliderPress(const IPoint& p);
    void SliderMove(const IPoint& p);
    void SliderRelease();

    // The feature seam.
    void ReadLevelElement(const rapidxml::xml_node<char>& root) override { LoadFromXml(root); }
    void WriteLevelElement(TiXmlElement& root) const override { SaveToXml(root); }
    void ResetForTestRun() override { ResetState(); }
    void ResetToEditState() override { ResetState(); }
    void Update(float dt) override;
    void Draw(FeatureDrawPass pass) override;
    bool EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton) override;
    void EditorMouseMove(const IPoint& cell, const FPoint& p, int tool) override;
    void EditorMouseUp(const IPoint& cell, const FPoint& p, int tool) override;

    const std::vector<std::unique_ptr<EnergySpeedField>>& Items() const { return items_; }
    EnergySpeedField* Held() const { return held_; }
    EnergySpeedField* Selected() const { return selected_; }

    static constexpr int kTool = 27;

private:
    EnergySpeedField* FirstHit(const IPoint& p, int* answer) const;

    GameField* field_;
    std::vector<std::unique_ptr<EnergySpeedField>> items_;
    EnergySpeedField* held_ = nullptr;
    EnergySpeedField* selected_ = nullptr;
};
