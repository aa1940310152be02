#pragma once
// A picture that swings rigidly about a pivot point as a damped spring,
// pushed by mouse sweeps over it, on top of a small free wobble.

#include "foundation/FPoint.h"
#include "game/quest/QuestObject.h"

namespace Quest {

class DirectPendulum : public QuestItem {
public:
    explicit DirectPendulum(QuestItemDescriptor* descriptor);

    // Drawn every frame whatever its visibility, fade or alpha.
    void Draw() override;
    void MouseMove(const IPoint& position) override;
    bool MouseDown(const IPoint&) override { return false; }
    // Nothing at all on the save stream.
    bool SaveState() override { return true; }
    bool LoadState() override { return true; }
    // Replaces the base update.
    void Update(float dt) override;
    void Init() override;

    virtual void LoadSettings();

    float GetSwingAngle() const { return swingAngle; }
    float GetSwingSpeed() const { return swingSpeed; }
    void SetSwing(float angle, float speed)
    {
        swingAngle = angle;
        swingSpeed = speed;
    }
    float GetAmplitude() const { return amplitude; }
    const FPoint& GetPivot() const { return pivot; }

private:
    float restAngle = 0.0f;
    FPoint restPosition;
    FPoint pivot;
    float amplitude = 0.0f;
    float maxAmplitude = 0.0f;
    float frequency = 0.0f;
    float time = 0.0f;
    int weight = 0;
    float swingAngle = 0.0f;
    float swingSpeed = 0.0f;
    FPoint lastMouse{0.0f, 0.0f};
};

}  // namespace Quest
