#pragma once
// The book's title page turned in 3D: a frame-animated page whose faces show
// render targets that the book draws the page backgrounds and contents into
// just before a turn. Frames 0 to the dividing frame turn the page forward,
// the rest turn it back; each half waits its delay first. The book builds it
// and starts its turns; the main menu's 3D book moves, updates and draws it.
// Main thread for everything but construction, which makes no target.

#include <memory>
#include <string>
#include <vector>

#include "foundation/IRect.h"
#include "foundation/Vector3.h"
#include "scenegraph/mesh/FrameMeshModel.h"
#include "scenegraph/mesh/MeshCamera.h"

class TiXmlElement;

namespace Render {
class RenderTargetHolder;
class Texture;
}  // namespace Render

class TitleAnimatedPage {
public:
    enum State {
        Uninitialised = 0,
        Idle = 1,
        TurningForward = 2,
        ForwardDelay = 3,
        TurningBackward = 4,
        BackwardDelay = 5,
    };

    static constexpr float kFieldOfView = -25.35f;

    explicit TitleAnimatedPage(const TiXmlElement* element);
    ~TitleAnimatedPage();
    TitleAnimatedPage(const TitleAnimatedPage&) = delete;
    TitleAnimatedPage& operator=(const TitleAnimatedPage&) = delete;

    void Init();
    void ReleaseMeshes();
    void StartForward();
    void StartBackward();
    // ForwardDelay or BackwardDelay; any other state is refused.
    void Start(int state, float delay, float duration);
    void Reset();
    int GetState() const { return state_; }
    float GetProgress() const;
    void Update(float dt);
    // A time below 0 leaves the turning page's clock alone.
    void SetTransform(const math::Vector3& scale, const math::Vector3& rotation, const math::Vector3& offset,
                      float time);
    void Draw();
    bool NeedsRedraw() const;
    void ReleaseRenderTargets();

    void RenderMenuSide(bool force);
    bool BeginBackSide(bool force);
    void TranslateToLeftContent();
    void FinishBackSide();
    bool BeginUnderSide(bool force);
    void PushRightContentTransform();
    void PopContentTransform();
    void FinishUnderSide();

    const FrameMeshModel& GetTurningPage() const { return turningPage_; }
    const FrameMeshModel& GetPageUnderneath() const { return pageUnderneath_; }
    const MeshCamera& GetCamera() const { return camera_; }
    int GetModelWidth() const { return modelWidth_; }
    int GetModelHeight() const { return modelHeight_; }
    int GetDividingFrame() const { return dividingFrame_; }
    float GetDelay() const { return delay_; }
    float GetElapsed() const { return elapsed_; }
    bool UsesLight() const { return useLight_; }
    const math::Vector3& GetLightDirection() const { return lightDirection_; }
    float GetIntensityLow() const { return intensityLow_; }
    float GetIntensityHigh() const { return intensityHigh_; }
    const IRect& GetLeftPageFrame() const { return leftPageFrame_; }
    const IRect& GetStatPageFrame() const { return statPageFrame_; }
    // Front, back, under, scratch; null while the target size is unusable.
    Render::RenderTargetHolder* GetTarget(int i) const;

    static const math::Vector3& GetRightSideOffset() { return rightSideOffset_; }

private:
    bool HasTargets() const { return front_ != nullptr; }
    // An unforced side draws only into a target that exists and lost its picture.
    static bool SideWanted(Render::RenderTargetHolder& target, bool force);
    void Mirror();

    int state_ = Uninitialised;
    std::string meshFile_;
    IRect pageContentsArea_;
    int dividingFrame_ = 0;
    int modelWidth_ = 0;
    int modelHeight_ = 0;
    float forwardDelay_ = 0.0f;
    float forwardDuration_ = 1.0f;
    float backwardDelay_ = 0.0f;
    float backwardDuration_ = 1.0f;
    math::Vector3 cameraScale_{1.0f, 1.0f, 1.0f};
    math::Vector3 cameraOffset_;
    math::Vector3 cameraAngles_;
    FrameMeshModel turningPage_;
    FrameMeshModel pageUnderneath_;
    std::unique_ptr<Render::RenderTargetHolder> front_;
    std::unique_ptr<Render::RenderTargetHolder> back_;
    std::unique_ptr<Render::RenderTargetHolder> under_;
    std::unique_ptr<Render::RenderTargetHolder> scratch_;
    IRect rightPageFrame_;
    IRect leftPageFrame_;
    IRect statPageFrame_;
    MeshCamera camera_;
    Render::Texture* rightPageMenu_ = nullptr;
    Render::Texture* leftPage_ = nullptr;
    Render::Texture* rightPage_ = nullptr;
    IRect rightPageMenuRect_;
    std::vector<IRect> borderRects_;
    math::Vector3 leftContentOffset_;
    float delay_ = 0.0f;
    float elapsed_ = 0.0f;
    bool useLight_ = false;
    math::Vector3 lightDirection_{0.0f, 0.0f, -1.0f};
    float intensityLow_ = 0.0f;
    float intensityHigh_ = 1.0f;
    int minAlpha_ = 0;
    // Between a begin that began and its finish.
    bool backSideOpen_ = false;
    bool underSideOpen_ = false;

    static math::Vector3 rightSideOffset_;
};
