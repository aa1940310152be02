#pragma once
// The developer bench of the 3D book: the book model flies in or out along
// key-frame animations, opens by playing its frames, and a full-screen
// render-target picture (also the inside pages' texture) fades in over it.
// In developer mode, keys change the transforms, the camera and the timing,
// with an on-screen read-out. It drives the book of the turners' hook on in
// time with itself.

#include <string>

#include "foundation/Vector3.h"
#include "gui/Widget.h"
#include "render/RenderTargetHolder.h"
#include "scenegraph/mesh/FrameMeshModel.h"
#include "scenegraph/mesh/MeshAnimation.h"
#include "scenegraph/mesh/MeshCamera.h"

class Book3DWidget : public GUI::Widget {
public:
    Book3DWidget(const std::string& name, const TiXmlElement* xml);
    ~Book3DWidget() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // Loads the animations and the book, and places the book.
    void Initialize();
    // One developer key: a character code, or a virtual-key code negated.
    void KeyPress(int code);
    void DrawDebugText(int x, int y);

    // The camera transform the keys edit, shared by every bench.
    static math::Vector3& CameraScale();
    static math::Vector3& CameraOffset();
    static math::Vector3& CameraAngles();

    bool IsInitialized() const { return initialized_; }
    bool IsOverlayOn() const { return overlayOn_; }
    float GetOverlayAlpha() const { return overlayAlpha_; }
    bool IsFlyOutOff() const { return flyOutOff_; }
    bool IsFlyInOff() const { return flyInOff_; }
    bool IsOpenArmed() const { return openAfterFlyIn_; }
    float GetFade() const { return fade_; }
    bool IsCameraEdit() const { return cameraEdit_; }
    bool IsShowingText() const { return showText_; }
    float GetFieldOfView() const { return fieldOfView_; }
    float GetStep() const { return step_; }
    float GetSpeed() const { return speed_; }
    FrameMeshModel& GetBook() { return book_; }
    MeshAnimation& GetFlyIn() { return flyIn_; }
    MeshAnimation& GetFlyOut() { return flyOut_; }
    MeshCamera& GetCamera() { return camera_; }
    Render::RenderTargetHolder& GetPageTarget() { return pageTarget_; }

private:
    void StartAnimations();
    void EditedTransform(math::Vector3& scale, math::Vector3& angles, math::Vector3& offset);
    void ApplyEditedTransform(const math::Vector3& scale, const math::Vector3& angles, const math::Vector3& offset);

    Render::RenderTargetHolder pageTarget_;
    bool overlayOn_ = false;
    float overlayAlpha_ = 0.5f;
    bool flyOutOff_ = true;
    bool flyInOff_ = true;
    bool openAfterFlyIn_ = false;
    float fade_ = 0.0f;
    bool cameraEdit_ = false;
    bool showText_ = true;
    float fieldOfView_ = 25.0f;
    float step_ = 1.0f;
    float far_ = 1000.0f;
    float near_ = 1.0f;
    float speed_ = 1.0f;
    bool initialized_ = false;
    MeshCamera camera_;
    MeshAnimation flyOut_;
    MeshAnimation flyIn_;
    FrameMeshModel book_;
};
