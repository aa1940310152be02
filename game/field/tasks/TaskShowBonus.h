#pragma once
// "ShowBonus": a newly earned bonus grows in over a dimmed screen with its
// caption, waits for a press, then flies to its indicator in the bonus panel
// and turns into its small picture.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IRect.h"
#include "foundation/Vector3.h"
#include "game/field/tasks/GameTask.h"
#include "particles/effects/EffectsContainer.h"

class ParticleEffect;
class TText;
namespace Render {
class Texture;
}

// A named effect of a presentation, started by its clock.
class BonusEffect : public EffectsContainer {
public:
    explicit BonusEffect(const rapidxml::xml_node<char>& element);

    void Restart();
    void Update(float dt, const FPoint& point);
    bool IsDone() const { return started && !effect; }

    ParticleEffect* effect = nullptr;
    bool started = false;
    float elapsed = 0;
    float time = 0;
    float lifeTime = 0;
    std::string name;
    bool linkage = false;
    bool up = false;
};

class TaskShowBonus : public GameTask {
public:
    explicit TaskShowBonus(const rapidxml::xml_node<char>& element);

    void Start() override;
    bool Update(float dt) override;
    void DrawShade() override;
    void Draw() override;
    bool IsFinished() override { return finished; }
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;

    // The hint recorded as shown, and the field's bonus panel rebuilt.
    void RecordBonusShown();

    // Hears every change of the music track's volume first (tests record it).
    static void SetTrackVolumeListener(std::function<void(float)> listener);

    // As read; rates are 1 / duration, 0 for a phase that ends at once.
    Render::Texture* big = nullptr;
    Render::Texture* small = nullptr;
    Render::Texture* plate = nullptr;
    float bigToSmall = 1;
    int number = 0;
    float pauseRate = 0, appearRate = 0, standRate = 0, flyRate = 0, disappearRate = 0, hideShadeRate = 0;
    float angleScale = 0, angleStand = 0, angleFly = 0;
    float plateAlpha = 0, fonAlpha = 0;
    std::string hintId;
    FPoint scatter;
    float scatterScale = 0;

    bool soundPlayed = false;
    FPoint scatterOffset;
    float shade = 0;
    float plateCorner = 0;
    IRect textRect;
    std::shared_ptr<TText> text;
    float textAlpha = 0;
    FPoint centre;
    FPoint target;
    std::vector<std::unique_ptr<BonusEffect>> effects;
    float phase = 0;
    math::Vector3 position;
    float scale = 1;
    float angle = 0;
    float mix = 0;
    IRect bigRect;
    int state = 7;
    bool finished = false;

private:
    bool HasIndicator() const;
    void DrawEffects(bool linkage, bool up);
};
