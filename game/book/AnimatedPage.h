#pragma once
// Turns a page of the book in 3D: the book renders the page's two faces into
// render targets, and a frame mesh model whose meshes "side0" and "side1" wear
// them plays from flat to turned over. Its frames split at a dividing frame
// into two halves, so one model turns forwards (first half) or backwards
// (second half). At the end of a half the targets are released,
// "PageAnimationEnd" is queued and a pending message goes to the book.
// Settings come from the book's "AnimatedPage" element. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/Message.h"
#include "foundation/Vector3.h"
#include "render/RenderTargetHolder.h"
#include "scenegraph/mesh/FrameMeshModel.h"
#include "scenegraph/mesh/MeshCamera.h"

class TiXmlElement;

namespace Render {
class Texture;
}

class AnimatedPage {
public:
    enum State {
        NotLoaded = 0,
        Idle = 1,
        FirstHalfPlaying = 2,
        FirstHalfWaiting = 3,
        SecondHalfPlaying = 4,
        SecondHalfWaiting = 5,
    };

    // Reads the settings; what is missing reads its default, with one log
    // line naming it. Looks the page pictures up.
    explicit AnimatedPage(const TiXmlElement* element);
    ~AnimatedPage();
    AnimatedPage(const AnimatedPage&) = delete;
    AnimatedPage& operator=(const AnimatedPage&) = delete;

    // The page model from "filename"; on failure (also for fewer than three
    // frames) nothing changes.
    bool LoadModel();
    void Unload();

    void PlayFirstHalf(float delay, float time);
    void PlaySecondHalf(float delay, float time);
    // The half of the waiting state 3 or 5; other values are ignored.
    void Play(int state, float delay, float time);
    void Stop();
    int GetState() const { return state_; }
    float GetProgress() const;

    void SetBookmark(int index, bool inactive);
    int GetBookmark() const { return bookmarkIndex_; }
    void SetSideValue(int side, int value) { sideValues_[side != 0 ? 1 : 0] = value; }
    int GetSideValue(int side) const { return sideValues_[side != 0 ? 1 : 0]; }
    Render::RenderTargetHolder& GetSideTarget(int side) { return side != 0 ? *side1_ : *side0_; }
    Render::RenderTargetHolder& GetCompositeTarget() { return *composite_; }

    // The faces, in pairs around the book's drawing of the page contents.
    // Begin: unless forced, false when the face's target does not exist, is
    // not valid or needs no redraw; else true with the composite bound.
    bool BeginRightPage(bool force);
    void FinishRightPage();
    bool BeginLeftPage(bool force);
    void FinishLeftPage();
    void PushRightSideOffset();
    void PopOffset();
    void TranslateRightPage();

    void Update(float dt);
    void Draw();

    // Given to the book (the turners' hook) when a half ends.
    void SetPendingMessage(const Message& message) { pending_ = message; }
    const Message& GetPendingMessage() const { return pending_; }

    // One bookmark row (index 0..3 from the bottom of the strips) of the
    // shadow strip and then of the inactive strip, else the active one, on
    // the rectangle's matching quarter of height `quarter`.
    static void DrawBookmark(Render::Texture* shadow, const IRect& rect, Render::Texture* active,
                             Render::Texture* inactive, int index, float quarter);

    // Shared by every page turner: the last "right_side_offset" read.
    static const math::Vector3& GetRightSideOffset();

    const std::string& GetFileName() const { return fileName_; }
    const IRect& GetPageContentsArea() const { return pageContentsArea_; }
    int GetDividingFrame() const { return dividingFrame_; }
    int GetModelWidth() const { return modelWidth_; }
    int GetModelHeight() const { return modelHeight_; }
    const IRect& GetRightFrame() const { return rightFrame_; }
    const IRect& GetLeftFrame() const { return leftFrame_; }
    const IRect& GetRightPageRect() const { return rightPageRect_; }
    const IRect& GetRightBookmarkRect() const { return rightBookmarkRect_; }
    const IRect& GetLeftBookmarkRect() const { return leftBookmarkRect_; }
    const std::vector<IRect>& GetBorderRects() const { return borderRects_; }
    const math::Vector3& GetRightPageShift() const { return rightPageShift_; }
    bool UsesLight() const { return useLight_; }
    const math::Vector3& GetLight() const { return light_; }
    float GetIntensityLow() const { return intensityLow_; }
    float GetIntensityHigh() const { return intensityHigh_; }
    int GetMinAlpha() const { return minAlpha_; }
    bool IsDrawing() const { return drawing_; }
    float GetDelay() const { return delay_; }
    float GetWait() const { return wait_; }
    FrameMeshModel& GetModel() { return *model_; }
    MeshCamera& GetCamera() { return camera_; }

private:
    void PlayHalf(bool first, float delay, float time);
    void DrawRightBookmark();
    void DrawLeftBookmark();

    int state_ = NotLoaded;
    std::string fileName_;
    IRect pageContentsArea_;
    int dividingFrame_ = 0;
    int modelWidth_ = 0;
    int modelHeight_ = 0;
    std::unique_ptr<FrameMeshModel> model_;
    std::unique_ptr<Render::RenderTargetHolder> side0_;
    std::unique_ptr<Render::RenderTargetHolder> side1_;
    std::unique_ptr<Render::RenderTargetHolder> composite_;
    IRect rightFrame_;
    IRect leftFrame_;
    MeshCamera camera_;
    Render::Texture* rightPage_ = nullptr;
    Render::Texture* leftPage_ = nullptr;
    Render::Texture* rightActive_ = nullptr;
    Render::Texture* leftActive_ = nullptr;
    Render::Texture* rightShadows_ = nullptr;
    Render::Texture* leftShadows_ = nullptr;
    Render::Texture* rightInactive_ = nullptr;
    IRect rightPageRect_;
    IRect rightBookmarkRect_;
    IRect leftBookmarkRect_;
    std::vector<IRect> borderRects_;
    math::Vector3 rightPageShift_;
    float rightQuarter_ = 0.0f;
    float leftQuarter_ = 0.0f;
    int bookmarkIndex_ = -1;
    bool bookmarkInactive_ = false;
    int sideValues_[2] = {0, 0};
    bool drawing_ = false;
    Message pending_;
    float delay_ = 0.0f;
    float wait_ = 0.0f;
    bool useLight_ = false;
    math::Vector3 light_{0.0f, 0.0f, -1.0f};
    float intensityLow_ = 0.0f;
    float intensityHigh_ = 1.0f;
    int minAlpha_ = 0;
};
