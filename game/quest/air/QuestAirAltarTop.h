#pragma once
// The Air altar's floating stone: it hovers, rocks, can be pushed by the
// mouse and springs back; "lightning" flashes it with bolts, an electric
// strip over the stone and a glowing crystal. Nothing of it is saved.

#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/Vector3.h"
#include "game/quest/QuestItemMessage.h"
#include "particles/SplineTrail.h"

class TiXmlElement;

namespace Render {
class Texture;
}

namespace Quest {

struct AltarLightning {
    int state = 4;  // 0 waiting, 1 growing, 2 retracting, 3 shown, 4 idle
    math::Vector3 start, homeStart, end, tip;
    float alpha = 0.8f;
    float jitter = 0.0f;
    float flickerTime = 0.0f;
    float life = 0.0f;
    float progress = 0.0f;
    float wait = 0.0f;
    float startDelay = 0.0f;
    float duration = 0.0f;
    Render::Texture* texture = nullptr;

    void Read(const TiXmlElement* element);
    void Update(float dt);
    void Draw();
    void Reset()
    {
        state = 0;
        progress = 0.0f;
        life = 0.0f;
    }
    void SetStart(const math::Vector3& point) { start = homeStart = point; }
    void SetEnd(const math::Vector3& point) { end = point; }
};

class QuestAirAltarTop : public QuestItemMessage {
public:
    explicit QuestAirAltarTop(QuestItemDescriptor* descriptor);

    void Draw() override;
    void MouseMove(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    bool SaveState() override;
    bool LoadState() override;
    void Update(float dt) override;
    void Init() override;
    void AcceptMessage(std::string text) override;

    int GetState() const { return state; }
    float GetStateTime() const { return stateTime; }
    float GetFlash() const { return flash; }
    const math::Vector3& GetVelocity() const { return velocity; }
    void SetVelocity(const math::Vector3& v) { velocity = v; }
    const FPoint& GetPosition() const { return position; }
    const FPoint& GetFreePosition() const { return freePosition; }
    const FPoint& GetRestPosition() const { return restPosition; }
    std::vector<AltarLightning>& Lightnings() { return lightnings; }
    SplineTrail& Strip() { return strip; }

private:
    // timer / timefly; a period of 0 or less holds the phase.
    float HoverPhase() const;

    int state = 0;
    float timefly = 0.0f, rad = 0.0f, amp = 0.0f, timer = 0.0f;
    math::Vector3 velocity;
    FPoint position;
    FPoint freePosition;
    IPoint lastMouse;
    bool mouseInside = false;
    FPoint restPosition;
    float stateTime = 0.0f;
    float flash = 0.0f;
    FPoint strikeOffset;
    std::vector<AltarLightning> lightnings;
    Render::Texture* flashTexture = nullptr;
    Render::Texture* crystalTexture = nullptr;
    float stripOffset = 0.0f;
    float stripOffsetTime = 0.0f;
    SplineTrail strip;
};

}  // namespace Quest
