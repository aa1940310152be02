#pragma once
// The barriers of a field: a gate stone that closes a 2 x 2 block of squares
// until the energy has filled the barrier's two sensor squares. Each filled
// sensor sends a charge to the gate; once both have arrived and their keys
// have turned, the gate breaks and its squares open to chips and energy.

#include <memory>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/field/FieldFeatureCollection.h"

class GameField;
class Square;

namespace Render {
class Texture;
}

// The gate: it covers its first square and the three at column + 1, row + 1.
struct BarrierStone {
    static constexpr int kClosed = 0, kCracking = 2, kBreaking = 3;

    int column = 0, row = 0;
    int barrier = 0;
    bool active = true;
    bool visible = false;
    int state = kClosed;
    float glow = 0;  // grows while a charge flies
    float progress = 0;
};

struct BarrierSensor {
    static constexpr int kWaiting = 0, kFilling = 1, kFlying = 2, kKeyTurning = 3, kFinished = 4;

    bool done = false;  // its key has turned far enough for the gate
    int column = 0, row = 0;
    int number = 0;  // the slot, 0 or 1
    int barrier = 0;
    bool active = true;
    bool visible = false;
    int state = kWaiting;
    float speed = 1;
    float progress = 0;
    int reservedA = 0;  // kept in the state record, never used
    float fade = 0;
    int reservedB = 0;

    // What the field's tooltip asks: energy has reached the sensor.
    bool Triggered() const { return state > kWaiting; }
};

struct Barrier {
    float timer = -3.0f;  // idle glint timer
    int glintSide = 0;
    std::unique_ptr<BarrierStone> stone;
    std::unique_ptr<BarrierSensor> sensors[2];
    bool opened = false;
    bool visible = false;
    int index = 0;
    int charged = 0;  // sensors whose charge has arrived

    bool IsEmpty() const { return !stone && !sensors[0] && !sensors[1]; }
    bool IsComplete() const { return stone && sensors[0] && sensors[1]; }
};

class Barriers : public FieldFeatureCollection {
public:
    // The state record of one barrier and of one of its sensors.
    static constexpr int kRecordSize = 121;
    static constexpr int kSensorRecordSize = 43;
    // The editor's tool.
    static constexpr int kTool = 22;
    // The charge's speed in field pixels per second.
    static constexpr float kChargeSpeed = 400.0f;

    explicit Barriers(GameField* field);

    // Remembers the field and fetches the textures.
    void Init(GameField* field);

    void ReadLevel(const rapidxml::xml_node<char>& root);
    void WriteLevel(TiXmlElement& root) const;
    bool SaveState(FieldStateWriter& out) const override;
    // False, with the barriers as they were, for a damaged section or one
    // that disagrees with the squares' links.
    bool LoadState(FieldStateReader& in) override;
    void Clear() override;
    void Reset();
    // The first barrier that has some element but lacks the stone or a
    // sensor, or -1.
    int FindIncomplete() const override;
    // Null when the index is not below the count.
    const Barrier* GetBarrier(int index) const;
    Barrier* GetBarrier(int index);

    void Update(float dt) override;
    void Draw();
    void OnHover(const Square& square);

    // The editor.
    void PlaceAt(int col, int row, bool placeStone);
    void EraseAtSquare(Square& square);
    void BeginDrag(Square& square);
    void Drag(Square& square);
    void EndDrag();
    bool IsDragging() const { return dragStone_ || dragSensor_; }
    void MoveInside(const IRect& rect, const IPoint& offset);
    bool IsSelecterShown() const;
    void ShowSelecter();
    int Selected() const { return selected_; }

    // The seam.
    void ReadLevelElement(const rapidxml::xml_node<char>& root) override { ReadLevel(root); }
    void WriteLevelElement(TiXmlElement& root) const override { WriteLevel(root); }
    void ResetForTestRun() override { Reset(); }
    void ResetToEditState() override { Reset(); }
    void Draw(FeatureDrawPass pass) override;
    void MouseMove(const FPoint& p) override;
    bool EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton) override;
    void EditorMouseMove(const IPoint& cell, const FPoint& p, int tool) override;
    void EditorMouseUp(const IPoint& cell, const FPoint& p, int tool) override;
    void EraseSquareLink(int col, int row) override;
    bool IsSensorTriggered(int barrier, int sensor) const override;
    void MoveCells(const IRect& part, const IPoint& offset) override
    {
        MoveInside(IRect(part.x, part.y, part.width - 1, part.height - 1), offset);
    }
    // A toolbar press with the barrier tool ends a drag and closes the palette.
    bool FinishPending(int tool) override;

    const std::vector<std::unique_ptr<Barrier>>& Items() const { return barriers_; }

    // The element the editor places when no palette answers: 0 the stone, 1 a sensor.
    int editorElement = 0;

    // The textures (BarriersDraw.cpp).
    struct Textures {
        Render::Texture* panel = nullptr;
        Render::Texture* sensor[3] = {nullptr, nullptr, nullptr};
        Render::Texture* half[2] = {nullptr, nullptr};
        Render::Texture* key = nullptr;
    };

    // Draws the part of the bound texture between two angles (degrees from
    // +x toward +y) around its centre, in a w x h rectangle at the origin.
    static void DrawSector(float w, float h, float fromDegrees, float toDegrees);

private:
    void FetchTextures();
    // The square on the board, created when missing; null off the board.
    Square* SquareFor(int col, int row, bool create);
    void Cover(Square& square, int barrier, bool stone, int sensorNumber);
    void CoverStone(const BarrierStone& stone);
    void ReleaseStoneSquares(const BarrierStone& stone);
    static void ReleaseSquare(Square& square);
    void TrimEmptyTail();
    bool LinksAgree(const std::vector<std::unique_ptr<Barrier>>& read) const;
    void UpdateBarrier(Barrier& barrier, float dt);
    void OpenGate(Barrier& barrier);
    bool InVisibleRange(int col, int row) const;
    void DrawBarrier(Barrier& barrier);
    void DrawEditorBox(const Barrier& barrier);

    GameField* field_ = nullptr;
    std::vector<std::unique_ptr<Barrier>> barriers_;
    int selected_ = -1;
    Textures textures_;
    IRect panelRect_;
    // A drag in progress.
    BarrierStone* dragStone_ = nullptr;
    BarrierSensor* dragSensor_ = nullptr;
    IPoint dragSquare_{-1, -1};
};

// The editor's palette layer.
constexpr const char* kBarriersSelecterLayer = "RemoteBarriersSelecter";
