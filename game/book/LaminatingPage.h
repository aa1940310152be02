#pragma once
// One page of the book turned in 3D with an edge effect: a frame-animated
// model of four faces showing render targets that the book draws just before
// the turn, played forwards or backwards as a whole. Past its start fraction
// the turn runs its effect (a fresh "laminating_page_2" on every forward
// turn) and sounds "PageClon" once; the targets are released when the turn
// ends. Main thread for everything but construction, which makes no target.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IRect.h"
#include "foundation/Vector3.h"
#include "scenegraph/mesh/FrameMeshModel.h"
#include "scenegraph/mesh/MeshCamera.h"

class ParticleEffect;
class TiXmlElement;

namespace Render {
class RenderTargetHolder;
class Texture;
}  // namespace Render

class LaminatingPage {
public:
    enum State { Uninitialised = 0, Idle = 1, Turning = 2 };
    // The faces' targets in model order, then the scratch target.
    enum Target { RightFace0 = 0, LeftFace0 = 1, RightFace1 = 2, LeftFace1 = 3, Scratch = 4, kTargets = 5 };

    static constexpr const char* kTurnEffect = "laminating_page_2";

    explicit LaminatingPage(const TiXmlElement* element);
    ~LaminatingPage();
    LaminatingPage(const LaminatingPage&) = delete;
    LaminatingPage& operator=(const LaminatingPage&) = delete;

    void Init();
    void ReleaseMeshes();
    void Start(bool reversed);
    void Reset();
    int GetState() const { return state_; }
    float GetDuration() const { return duration_; }
    float GetProgress() const;
    void Update(float dt);
    void Draw();

    // side 0 or 1; another side begins nothing.
    bool BeginLeftSide(int side, bool force);
    void TranslateToLeftContent();
    void ResetBlendMode();
    void FinishLeftSide(int side);
    bool BeginRightSide(int side, bool force);
    void PushRightContentTransform();
    void FinishRightSide(int side);

    const FrameMeshModel& GetModel() const { return model_; }
    const MeshCamera& GetCamera() const { return camera_; }
    // Null while the target size is unusable.
    Render::RenderTargetHolder* GetTarget(int i) const;
    ParticleEffect* GetEffect() const { return effect_.get(); }
    const FPoint& GetEffectPosition() const { return effectPosition_; }
    float GetEffectStart() const { return effectStart_; }
    bool SoundPlayed() const { return soundPlayed_; }
    bool UsesLight() const { return useLight_; }
    int GetModelWidth() const { return modelWidth_; }
    int GetModelHeight() const { return modelHeight_; }

    static const math::Vector3& GetRightSideOffset() { return rightSideOffset_; }

private:
    bool HasTargets() const { return targets_[0] != nullptr; }
    Render::RenderTargetHolder* Face(int side, bool left) const;
    // The first mesh has reached the effect's start frame.
    bool PastEffectStart() const;
    // The library's effect of that name at the kept position, reset; none
    // when the library lacks it.
    void CopyEffect(const std::string& name);
    void DrawMeshes(int first);
    void Mirror();

    int state_ = Uninitialised;
    std::string meshFile_;
    IRect pageContentsArea_;
    int modelWidth_ = 0;
    int modelHeight_ = 0;
    math::Vector3 cameraScale_{1.0f, 1.0f, 1.0f};
    math::Vector3 cameraOffset_;
    math::Vector3 cameraAngles_;
    FrameMeshModel model_;
    float duration_ = 0.0f;
    std::unique_ptr<Render::RenderTargetHolder> targets_[kTargets];
    IRect rightPageFrame_;
    IRect leftPageFrame_;
    MeshCamera camera_;
    Render::Texture* rightPage_ = nullptr;
    Render::Texture* leftPage_ = nullptr;
    IRect rightPageRect_;
    std::vector<IRect> borderRects_;
    math::Vector3 leftContentOffset_;
    bool useLight_ = false;
    math::Vector3 lightDirection_{0.0f, 0.0f, -1.0f};
    float intensityLow_ = 0.0f;
    float intensityHigh_ = 1.0f;
    std::unique_ptr<ParticleEffect> effect_;
    // Kept here, so a new copy never reads the position of a deleted one.
    FPoint effectPosition_;
    float effectStart_ = 0.0f;
    bool soundPlayed_ = false;
    bool reversed_ = false;
    // The side whose begin began (-1 none), and whether the right content
    // transform is pushed.
    int leftOpen_ = -1;
    int rightOpen_ = -1;
    bool rightContentPushed_ = false;

    static math::Vector3 rightSideOffset_;
};
