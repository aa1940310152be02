#pragma once
// The scene's wall clock on the computer's local time, and the feather and
// tassels that swing when the mouse brushes them. Angles are degrees.

#include <functional>
#include <memory>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "foundation/FileAccess.h"
#include "foundation/IPoint.h"
#include "game/frontend/MenuItem.h"

namespace Render {
class Texture;
}

namespace Menu {

class ClocksItem : public Item {
public:
    using ClockSource = std::function<LocalTime()>;
    // Tests put a fixed clock here; an empty source restores GetLocalTimeNow.
    static void SetClockSource(ClockSource source);

    ClocksItem();
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    void ReadClock();

    float hourAngle = 0.0f;
    float minuteAngle = 0.0f;
    float pendulumAngle = 0.0f;
    IPoint pendulumPosition{0, 0};
    IPoint diskPosition{0, 0};
    int lastSecond = 0;
    int swingDirection = 1;
    float tiltY = 40.0f;
    float tiltX = 10.0f;
    IPoint hourOffset{0, 0};
    IPoint minuteOffset{0, 0};
    IPoint diskOffset{0, 0};
    IPoint stickOffset{0, 0};
    IPoint frontShadowPosition{0, 0};
    IPoint frontPosition{0, 0};
    Render::Texture* hours = nullptr;
    Render::Texture* minutes = nullptr;
    Render::Texture* disk = nullptr;
    Render::Texture* stick = nullptr;
    Render::Texture* frontShadow = nullptr;
    Render::Texture* front = nullptr;

private:
    // The hand frame: tilted in depth, then turned by -angle.
    void HandFrame(float angle) const;
};

// A damped angular spring that mouse brushes push.
struct Swing {
    float angle = 0.0f;
    float friction = 0.0f;
    float angularVelocity = 0.0f;
    FPoint lastPoint{0.0f, 0.0f};

    explicit Swing(float friction_) : friction(friction_) {}
    void Step(float dt);
    // The sense of rotation from lastPoint to v (-1, 0, +1); v becomes lastPoint.
    float Turn(const FPoint& v);
    // Adds -sense x push, limited to +-limit.
    void Push(float sense, float push, float limit);
};

class FeatherItem : public Item {
public:
    FeatherItem() : Item(0) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;
    void MouseMove(const IPoint& point) override;

    Swing swing{4.5f};
    IPoint center{0, 0};
    IPoint frontPosition{0, 0};
    Render::Texture* feather = nullptr;
    Render::Texture* front = nullptr;
};

class TasselsItem : public Item {
public:
    struct Tassel {
        Swing swing{3.5f};
        IPoint pivot{0, 0};
        IPoint cell{0, 0};
        FRect uv{0.0f, 0.0f, 0.0f, 0.0f};
    };
    static constexpr int kCellWidth = 16;
    static constexpr int kCellHeight = 24;
    static constexpr int kCellsPerRow = 6;

    TasselsItem() : Item(4) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;
    void MouseMove(const IPoint& point) override;

    // The cell and UVs of sheet cell n; UVs stay 0 on a sheet of no size.
    static void PlaceCell(Tassel& tassel, int n, int allocatedWidth, int allocatedHeight);

    std::vector<std::unique_ptr<Tassel>> tassels;
    IPoint frontPosition{0, 0};
    Render::Texture* front = nullptr;
    Render::Texture* sheet = nullptr;
};

}  // namespace Menu
