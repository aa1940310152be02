#pragma once
// The intro's second scene: a dark staircase moving past a fixed camera along
// a key-framed path while the wizard walks down with a torch. The screen is
// black but for the lamp's light and the torch's, which grows and shrinks
// while the torch is lit and put out. Posts "Finished" once the staircase has
// passed half of its path. Also plays timed effects and a queue of streamed
// animations listed in its own element.

#include <list>
#include <memory>
#include <string>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "foundation/Vector3.h"
#include "gui/Widget.h"
#include "render/Vertex.h"
#include "scenegraph/mesh/FrameMeshModel.h"
#include "scenegraph/mesh/MeshAnimation.h"
#include "scenegraph/mesh/MeshCamera.h"

class MixedEffect;
class ParticleEffect;
class ParticleEffectWrapper;
class TiXmlElement;

namespace Render {
class StreamingAnimation;
class Texture;
}  // namespace Render

class IntroStairsWidget : public GUI::Widget {
public:
    struct TimedEffect {
        float show = 0.0f;
        float hide = 0.0f;
        float toAlpha = 0.0f;
        IPoint position;
        std::string name;
        float clock = 0.0f;
        std::shared_ptr<ParticleEffectWrapper> effect;
    };

    struct QueuedAnimation {
        float clock = 0.0f;
        float wait = 0.0f;
        IPoint position;
        std::string name;
        std::shared_ptr<Render::StreamingAnimation> animation;
    };

    IntroStairsWidget(const std::string& name, const TiXmlElement* xml);
    ~IntroStairsWidget() override;

    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    void Initialize();
    bool LoadTorch(const std::string& path);
    bool LoadWizardWalk(const std::string& path);

    // The stairs path's time over its length; 1 when it has no positive length.
    float GetProgress() const;
    float GetTorchProgress() const { return torchProgress_; }
    const FPoint& GetTorchPosition() const { return torchPosition_; }
    float GetFlameScale() const { return flameScale_; }
    ParticleEffect* GetFlame() const { return flame_.get(); }
    MixedEffect* GetWizard() const { return wizard_.get(); }
    const MeshAnimation& GetStairsPath() const { return stairsPath_; }
    const MeshAnimation& GetWalk() const { return walk_; }
    const FrameMeshModel& GetStairs() const { return stairs_; }
    const MeshCamera& GetCamera() const { return camera_; }
    const IPoint& GetLampPosition() const { return lampPosition_; }
    const Render::VertexTex3* GetMaskQuad() const { return mask_; }
    const std::list<TimedEffect>& GetTimedEffects() const { return timedEffects_; }
    const std::list<QueuedAnimation>& GetQueuedAnimations() const { return queuedAnimations_; }
    const SplinePath<float>& GetBobCurve() const { return bobCurve_; }
    const SplinePath<float>& GetGlareCurve() const { return glareCurve_; }
    float GetGlareAlpha() const { return glareAlpha_; }
    int GetSteps() const { return steps_; }
    int GetGlareSteps() const { return glareSteps_; }
    float GetBobHeight() const { return bobHeight_; }
    float GetBobSpeed() const { return bobSpeed_; }
    float GetGlareMax() const { return glareMax_; }
    float GetStairsSpeed() const { return stairsSpeed_; }
    bool IsInitialised() const { return initialised_; }
    bool IsPaused() const { return paused_; }

private:
    void LoadTimedEffects();
    void LoadQueuedAnimations();
    void BuildBobCurve();
    void BuildGlareCurve();
    void UpdateFlame(float p, float dt);
    void UpdateTimedEffects(float dt);
    void UpdateQueuedAnimations(float dt);
    void DrawDarkness();
    void DrawWizard();
    void DrawOverlay(float p);
    void OnKey(int key);
    void PlayPaths();

    MeshCamera camera_;
    FrameMeshModel stairs_;
    MeshAnimation stairsPath_;
    MeshAnimation walk_;
    bool stairsPathLoaded_ = false;
    SplinePath<float> bobCurve_;
    SplinePath<float> glareCurve_;
    SplinePath<FPoint> torchPath_;
    FPoint torchPosition_{0.0f, 0.0f};
    float torchSpeed_ = 0.0f;
    float torchProgress_ = 0.0f;
    // The widget's own copy: changing the library's prototype would change
    // every later copy of that effect.
    std::unique_ptr<ParticleEffect> flame_;
    float start1_ = 0.0f, start2_ = 0.0f, light1_ = 0.0f, light2_ = 0.0f, putout1_ = 0.0f, putout2_ = 0.0f;
    SplinePath<float> flameScaleCurve_;
    float flameScale_ = 1.0f;
    Render::Texture* hole_ = nullptr;
    Render::Texture* black_ = nullptr;
    Render::Texture* lightMask_ = nullptr;
    Render::Texture* wizardBackGlare_ = nullptr;
    Render::Texture* wizardBack_ = nullptr;
    IPoint lampPosition_;
    Render::VertexTex3 mask_[4];
    std::unique_ptr<MixedEffect> wizard_;
    math::Vector3 centre_;
    float glareAlpha_ = 0.0f;
    int glareSteps_ = 70;
    float glareMax_ = 1.0f;
    bool showWizardBack_ = false;
    float stairsSpeed_ = 1.0f;
    bool initialised_ = false;
    bool overlay_ = false;
    float bobHeight_ = 45.0f;
    float bobSpeed_ = 180.0f;
    bool noBob_ = true;
    int steps_ = 15;
    bool paused_ = false;
    std::list<TimedEffect> timedEffects_;
    std::list<QueuedAnimation> queuedAnimations_;
    std::unique_ptr<TiXmlElement> element_;
};
