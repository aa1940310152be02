#pragma once
// The quest scenes' butterflies: they rest on the level's shared points,
// open and close their wings, fly to another free point after a pause or
// when the mouse comes near, and now and then leave for a fly-by close to
// the viewer. Drawn in 3D from one wing picture, with a soft shadow.

#include <vector>

#include "foundation/Vector3.h"
#include "game/quest/QuestItemClasses.h"
#include "game/quest/QuestObject.h"

namespace Render {
class Texture;
}

namespace Quest {

class BaseButterfly : public QuestItem {
public:
    explicit BaseButterfly(QuestItemDescriptor* descriptor);

    void Draw() override;
    void Update(float) override {}
    // An idle butterfly outside the screen.
    void Init() override;
    // A resting butterfly takes off on its next update.
    virtual void Wake() { timer = 0.0f; }

    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetZ() const { return z; }
    float GetHeading() const { return heading; }
    float GetTargetHeading() const { return targetHeading; }
    float GetStartHeading() const { return startHeading; }
    float GetSpeed() const { return speed; }
    float GetTimer() const { return timer; }
    float GetScale() const { return scale; }
    const math::Vector3& GetTarget() const { return target; }

    // Tests place a butterfly by hand.
    void Place(float px, float py, float pz, float h)
    {
        x = px;
        y = py;
        z = pz;
        heading = startHeading = targetHeading = h;
        start = target = math::Vector3(px, py, pz);
    }
    void SetTimer(float t) { timer = t; }

protected:
    // The two wings at the flap angles, in the current transform.
    void DrawWings(float firstFlap, float secondFlap);
    void AimAtTarget();

    Render::Texture* texture = nullptr;
    float tilt = -45.0f;
    float flap = 0.0f;
    float heading = 0.0f;
    float targetHeading = 0.0f, startHeading = 0.0f;
    float flapPhase = 0.0f;
    float flapSpeed = 10.0f;
    float progress = 1.0f;
    float scale = 1.0f;
    math::Vector3 start, target;
    float timer = 0.0f;
    float speed = 1.0f;
    float z = 0.0f, x = 0.0f, y = 0.0f;
};

class Butterfly : public BaseButterfly {
public:
    // How many random draws a choice of point takes before it walks the list.
    static constexpr int kChoiceDraws = 64;

    Butterfly(QuestItemDescriptor* descriptor, std::vector<ButterflyPoint>& points);

    void Draw() override;
    void MouseMove(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void Update(float dt) override;
    void Init() override;

    int GetFlightState() const { return state; }
    bool IsLeaving() const { return leaving; }
    bool IsAway() const { return away; }
    int GetHeldPoint() const { return heldPoint; }

private:
    // A free point, now held; null when none is free.
    const ButterflyPoint* ChoosePoint();
    void TakeOff(const math::Vector3& to, float zoom);
    // Towards a newly chosen point; with none free it rests again.
    void TakeOffToPoint();
    void FlyAway();
    void EnterAway();
    void LeaveAway();
    void ReturnHome();
    void Land();
    bool Near(const IPoint& point) const;

    int state = 0;  // 0 resting, 1 flying, 2 taking off
    std::vector<ButterflyPoint>* points;
    bool leaving = false;
    bool away = false;
    float startZoom = 1.0f, targetZoom = 1.0f;
    // None before the first choice, so that choice frees no other's point.
    int heldPoint = -1;
};

}  // namespace Quest
