#pragma once
// The main menu's 3D book: a frame-animated model under its own camera that
// lies on the table at a rest pose, flies into the camera and opens, or
// closes and flies back, on six key-framed animations. It moves, updates and
// draws the book widget's title page turner with it, when its owner hands it
// one. Main thread.

#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/Vector3.h"
#include "scenegraph/mesh/FrameMeshModel.h"
#include "scenegraph/mesh/MeshAnimation.h"
#include "scenegraph/mesh/MeshCamera.h"

class TiXmlElement;
class TitleAnimatedPage;

class MainMenuBook {
public:
    enum Animation {
        BookFlyOut = 0,
        PageFlyOut,
        BookFlyIn,
        PageFlyIn,
        BookIntroFlyIn,
        PageIntroFlyIn,
        AnimationCount
    };

    struct RestTransform {
        math::Vector3 scale;
        math::Vector3 rotation;  // radians
        math::Vector3 offset;
    };

    static constexpr const char* kModelFile = ".\\Meshes\\cache_book.xml";
    static constexpr const char* kOpenRestFile = ".\\MainMenu_Book.xml";
    static constexpr const char* kClosedRestFile = ".\\MainMenu_BookClosed.xml";
    static constexpr const char* kPageMesh = "inside_pages_mesh3Shape";
    static constexpr int kOpenRestFrame = 32;
    static constexpr float kDuration = 2.5f;
    static constexpr float kFieldOfView = -25.35f;
    static const char* const kAnimationFiles[AnimationCount];

    MainMenuBook();
    MainMenuBook(const MainMenuBook&) = delete;
    MainMenuBook& operator=(const MainMenuBook&) = delete;

    // The built-in rest pose, the angles in radians.
    static RestTransform DefaultRestTransform();
    // The "Rest" child of the root over the built-in pose: what is missing
    // keeps the built-in value.
    static RestTransform ReadRestTransform(const TiXmlElement* root);

    void LoadAnimations();
    void LoadRestTransform();
    void SetDefaultTransform();
    void SetOpen();
    void SetClosed();

    void FlyAndOpen();
    void CloseAndFly();
    void Update(float dt);
    void Draw(bool drawPage);

    // The book widget's title page turner; null while its layer is not loaded.
    void SetTitlePage(TitleAnimatedPage* page) { titlePage_ = page; }
    TitleAnimatedPage* GetTitlePage() const { return titlePage_; }

    void SetPagesShown(bool shown) { pagesShown_ = shown; }
    bool ArePagesShown() const { return pagesShown_; }
    bool IsClosed() const { return closed_; }

    void StartWobble();
    void StopWobble();
    bool IsWobbling() const { return wobble_; }

    // Developer operations.
    void PlayForwardFromStart();
    void PlayBackwardFromRest();
    void FreezeAtFlyOutStart();
    void ReloadTextures();
    struct TextLine {
        IPoint position;
        std::string text;
    };
    // The transform text's lines where the menu prints them, the camera's in
    // camera editing mode.
    std::vector<TextLine> GetTransformText(bool cameraMode) const;
    void DrawTransformText(bool cameraMode) const;

    FrameMeshModel& Model() { return model_; }
    const FrameMeshModel& Model() const { return model_; }
    MeshCamera& Camera() { return camera_; }
    const MeshCamera& Camera() const { return camera_; }
    MeshAnimation& GetAnimation(int which) { return animations_[which]; }
    const MeshAnimation& GetAnimation(int which) const { return animations_[which]; }
    bool IsAnimationLoaded(int which) const { return loaded_[which]; }

private:
    // Time 0, evaluated at 0, stopped.
    void PutBack(int which);
    // Time 0, elapsed delay 0, playing; an animation that did not load ends at once.
    void Start(int which);
    // The book animation's pose onto the model and the page one's onto the turner.
    void ApplyPose(int book, int page, bool withTime);
    static bool TurnerActive(int state);

    bool pagesShown_ = false;
    bool wobble_ = false;
    float wobblePhase_ = 0.0f;
    bool wobbleRising_ = true;
    float wobbleStepX_ = 0.0f;
    float wobbleStepZ_ = 0.0f;
    math::Vector3 savedRotation_;
    bool closed_ = false;
    MeshCamera camera_;
    FrameMeshModel model_;
    MeshAnimation animations_[AnimationCount];
    bool loaded_[AnimationCount] = {};
    TitleAnimatedPage* titlePage_ = nullptr;
};
