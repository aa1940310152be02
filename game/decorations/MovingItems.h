#pragma once
// The items of a decoration group that move on their own: a butterfly that
// hops between its points and flees the mouse, a picture and an effect on a
// spring that carry the group's sway, a chain, and a rippling water plant.

#include <memory>
#include <vector>

#include "game/decorations/GroupItems.h"
#include "game/decorations/TextureMesh.h"

namespace Butterfly {

class BaseButterfly {
public:
    explicit BaseButterfly(Render::Texture* wing);
    virtual ~BaseButterfly() = default;

    virtual void Draw() {}
    virtual void Update(float) {}
    virtual void Reset() {}
    virtual void StopResting() { restTime = 0.0f; }

    float tilt = -45.0f;
    float wingAngle = 0.0f;
    float heading = 0.0f;
    float targetHeading = 0.0f;
    float startHeading = 0.0f;
    float flapPhase = 0.0f;
    float flapSpeed = 10.0f;
    float progress = 1.0f;
    float size = 1.0f;
    FPoint from{0.0f, 0.0f};
    FPoint target{0.0f, 0.0f};
    float restTime = 0.0f;
    float speed = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    Render::Texture* texture = nullptr;
    int flight = 0;  // 0 resting, 1 flying, 2 taking off
};

class ItemButterfly : public ItemTexture, public BaseButterfly {
public:
    // A random draw that finds no free point in this many tries takes the
    // first free one.
    static constexpr int kPickTries = 64;

    struct Point {
        FPoint position;
        bool occupied = false;
    };

    ItemButterfly(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);

    void Save(TiXmlElement& element) const override;
    void Update(float dt) override;
    void Draw() override;
    void MouseMove(const IPoint& point) override;
    void MouseDown(const IPoint&) override {}
    IRect GetBoundingRect() const override { return rect; }

    void PlaceAtRandomPoint();
    void ComputeHeading();
    // A free point other than the current one, or the current index when
    // there is none; `awayFrom` excludes points at that place as well.
    int PickPoint(const FPoint* awayFrom);
    void TakeOff();

    const std::vector<Point>& Points() const { return points; }
    int CurrentPoint() const { return current; }

private:
    void RestStep(float dt);
    void TakeOffStep(float dt);
    void FlightStep(float dt);

    std::vector<Point> points;
    int current = 0;
};

}  // namespace Butterfly

// The spring that drives the moving picture and effect.
struct SpringState {
    IPoint lastMouse{0, 0};
    FPoint amplitude;
    FPoint impulse;
    float k = 0.0f;
    float m = 0.0f;
    float c = 0.0f;
    FPoint velocity;
    FPoint position{0.0f, 0.0f};
    FPoint acceleration{0.0f, 0.0f};

    void Read(const rapidxml::xml_node<char>& element, const std::string& where);
    void Save(TiXmlElement& element) const;
    // `bySign` compares signs (the picture); else the product (the effect).
    void Step(float dt, bool clamp, bool bySign);
    void Push(const IPoint& p, bool hit);
    bool Moves() const { return m > 0.0f; }
};

class TextureMove : public ItemTexture {
public:
    TextureMove(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);

    void Save(TiXmlElement& element) const override;
    void Update(float dt) override { spring.Step(dt, true, true); }
    void Draw() override;
    void MouseMove(const IPoint& point) override;
    FPoint GetSway() const override { return group.ToFieldVector(spring.position); }

    SpringState spring;
};

class EffectMove : public ItemEffect {
public:
    EffectMove(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);

    void Save(TiXmlElement& element) const override;
    void Update(float dt) override;
    void Draw() override;
    void MouseMove(const IPoint& point) override;
    FPoint GetSway() const override { return group.ToFieldVector(spring.position); }

    SpringState spring;
};

class ItemChain : public ItemTree {
public:
    ItemChain(const rapidxml::xml_node<char>& element, RyushkaGroup& owner) : ItemTree(element, owner, 1, 3) {}
};

struct WavePoint {
    float amplitude = 0.0f;
    float phase = 0.0f;
    float minSpeed = 0.0f;
    float maxSpeed = 1.5707964f;
    FPoint offset{0.0f, 0.0f};
    float swayFactor = 0.0f;

    // A step longer than 0.1 s leaves the phase as it is.
    void Step(float step);
};

class ItemWaterPlant : public ItemTexture {
public:
    ItemWaterPlant(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);
    ~ItemWaterPlant() override;

    void Save(TiXmlElement& element) const override;
    void Update(float dt) override;
    void Draw() override;
    void MouseMove(const IPoint& point) override;

    TextureMesh& Grid() const { return *grid; }
    const WavePoint& Wave(int column, int row) const { return waves[column][row]; }
    Swing& GetSwing() const { return *swing; }

private:
    std::shared_ptr<TextureMesh> grid;
    std::vector<std::vector<WavePoint>> waves;
    std::unique_ptr<Swing> swing;
    float maxShift = 0.0f;
    float timescale = 0.0f;
    int blockLeft = 0;
    int blockRight = 0;
    int blockUp = 0;
    int blockDown = 0;
};
