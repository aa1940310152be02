#pragma once
// The game's main menu: a painted study 1116 pixels wide full of animated
// items, the shining logo, the welcome line, the book base under the buttons
// and the 3D book that flies into the camera to become the book widget. It
// lives on the layer "MainMenu"; the buttons are ordinary widgets of that
// layer, which the menu looks up by name, fades and hides. The foreground of
// the scene is a widget of its own on the same layer ("MainMenuFirstPlane").
//
// Everything here runs on the main thread. Construction may run on a loader
// thread (the layer's load) and therefore makes no render target.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "game/field/features/Animators.h"
#include "game/frontend/AmbientSoundList.h"
#include "game/frontend/MainMenuBook.h"
#include "game/frontend/MenuItemList.h"
#include "game/frontend/WindPictures.h"
#include "gui/Widget.h"

class BookWidget;
class EffectsContainer;
class GameTaskQueue;
class ParticleEffect;
class TiXmlElement;
class TText;

namespace Render {
class Texture;
}

class MainMenu : public GUI::Widget {
public:
    static constexpr int kSceneWidth = 1116;
    static constexpr const char* kLayerName = "MainMenu";
    static constexpr const char* kItemsFile = ".\\MainMenu\\PositionedItems.xml";
    static constexpr const char* kFlyPathFile = "./MainMenu/BookFlyEffectSpline.xml";
    static constexpr const char* kWindFile = "MenuAnimation.xml";
    static constexpr const char* kSoundsFile = "MainMenuSounds.txt";
    static constexpr const char* kTasksFile = "BookTasks.xml";
    static constexpr const char* kFlyEffect = "BookFlyEffect";
    static constexpr const char* kLogoLink = "..\\website.url";
    static constexpr const char* kBookLayer = "BookLayer";
    static constexpr const char* kBookWidget = "BookWidget";

    // The most recently built menu; cleared when that menu goes.
    static MainMenu* Instance;

    // The layer file's creator: only the name is read.
    MainMenu(const std::string& name, const TiXmlElement* xml);
    // The menu's samples (the logo's blink, the ambient sounds, the jingles)
    // go to the output; it must outlive the menu.
    MainMenu(const std::string& name, AmbientSoundOutput& sounds);
    ~MainMenu() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // No intro pending, no cross-fade running, and "MainMenu" on top.
    bool IsIdle() const;
    // The welcome line and the profile button, drawn by the first plane.
    void DrawWelcome();
    void EnterFirstRun();
    void LeaveFirstRun();
    void ShowButtons(bool shown);
    void SetButtonsStatic(bool on);
    // Flips the visibility of a widget of the menu's layer; nothing calls it.
    void FlipWidgetVisibility(const std::string& name);
    // The look-ups of "Init": the button list (the editions' buttons first,
    // the background and cross-promotion widgets last), the logo link placed
    // at the global ints "logoX" and "logoY", the profile and closed-book
    // buttons. A missing widget is left out and logged once.
    void FindLayerWidgets();

    // The fly paths from the file; a missing file leaves them empty.
    void LoadFlyPaths();
    // Every path emptied, then the "key_in" and "key_out" children of the root.
    void ReadFlyPaths(const TiXmlElement* root);
    // Every emitter of the fly effect turned to the angle in degrees.
    void SetEmitterAngle(float degrees);

    // The window width's share of the scene shift: (1116 - W) / 2.
    static int SceneShift();
    static float SceneShiftF();
    // A layer point in scene coordinates, where the items see it.
    IPoint ToScenePoint(const IPoint& layerPoint) const;

    // --- state, for the first plane, the wizard and tests ---
    bool IsEditMode() const { return editMode_; }
    int GetDimState() const { return dimState_; }
    float GetDimTime() const { return dimTime_; }
    bool IsIntroPending() const { return introPending_; }
    bool IsInterfaceShown() const { return interfaceShown_; }
    bool IsBookShown() const { return bookShown_; }
    float GetInterfaceAlpha() const { return interfaceAlpha_; }
    float GetInterfaceFade() const { return interfaceFade_; }
    float GetBlinkTimer() const { return blinkTimer_; }
    float GetLogoTime() const { return logoTime_; }
    const FPoint& GetSceneOffset() const { return sceneOffset_; }
    Menu::ItemList& Items() { return items_; }
    Menu::Item* GetWizard() const { return wizard_; }
    MainMenuBook& Book() { return *book_; }
    LinearAnimator& CrossFade() { return crossFade_; }
    ParticleEffect* GetFlyEffect() const { return flyEffect_.get(); }
    const SplinePath<FPoint>& GetFlyInPath() const { return flyInPath_; }
    const SplinePath<FPoint>& GetFlyOutPath() const { return flyOutPath_; }
    const SplinePath<float>& GetFlyInAngle() const { return flyInAngle_; }
    const SplinePath<float>& GetFlyOutAngle() const { return flyOutAngle_; }
    const std::vector<GUI::Widget*>& GetButtons() const { return buttons_; }
    GUI::Widget* GetLogoLink() const { return logoLink_; }
    GUI::Widget* GetProfileButton() const { return profileButton_; }
    GUI::Widget* GetClosedBookButton() const { return closedBookButton_; }
    GUI::Widget* GetButtonsBackground() const { return buttonsBackground_; }
    int GetSelectedButton() const { return selectedButton_; }
    int GetStartJingleChannel() const { return startJingleChannel_; }
    GameTaskQueue& TaskQueue() const;
    // What "Init", "Start" and the interface messages set.
    void SetIntroPending(bool pending) { introPending_ = pending; }
    void SetInterfaceFadeSpeed(float speed) { interfaceFadeSpeed_ = speed; }

private:
    // --- screen side ---
    void Construct();
    void LogoBlink(float dt);
    void UpdateFlyEffect(float dt);
    void UpdateDimState(float dt);
    void DrawScene();
    void DrawLogo();
    void DrawDeveloperLines();
    void DrawWindowRect(int alpha);
    // The title page turner of the book widget to the 3D book, or none.
    void HandBookTitlePage();
    // The book widget of "BookLayer" while that layer is loaded; else null.
    BookWidget* FindBookWidget() const;
    // "MainMenuFirstPlane" of the menu's layer, looked up on first use.
    GUI::Widget* FirstPlane();
    void SendToFirstPlane(const std::string& publisher);
    // The fly effect anew from the library's prototype; none, logged, when missing.
    void CopyFlyEffect();
    // Reloads the items and finds the wizard again.
    void LoadItems();
    int PlaySample(const std::string& name, bool loop);
    // A widget of the menu's layer by name; a missing one is logged once.
    GUI::Widget* LayerWidget(const std::string& name, bool logMissing = true);
    void LogMissing(const std::string& what);
    bool IsLogoLinkActive() const;

    // --- message side ---
    // "Init" and "Start".
    void InitForLayer();
    void StartMenu();
    void OnClosedBookPress();
    void StartBookFlyIn();
    void StartBookFlyOut();
    // The fly-out has finished: the return to the menu (update step 15).
    void FinishBookFlyOut();
    void HandleKey(int key);
    void EditButtons(int key);
    bool SaveButtonPositions();
    // The page mesh of the 3D book gets the texture of the id.
    void SetPageMesh(const std::string& textureId);
    void SendToWizard(const Message& message);
    void SendToTextWidget(const Message& message);
    // Queues "Achieve" on the menu's queue and hands the returned task "Init"
    // with the achievement's name.
    void QueueAchieve(const std::string& achievement, bool start);
    void SendSelf(const std::string& publisher);
    // "show" or "hide" to the item "MainMenuBookTableShadow".
    void SendToTableShadow(const std::string& publisher);
    // The book widget updated with dt 0 and rendered into its target, forced.
    void RenderBookNow();
    void ReleaseTitlePageTargets();
    // Developer keys that move, turn or scale the book model, or its camera.
    bool NudgeBook(int key);
    // 'q': the menu's effect files reloaded, a fresh fly effect, the fly paths.
    void ReloadEffects();

    // --- state ---
    bool editMode_ = false;
    float blinkPhase_ = 0.0f;
    Menu::Item* wizard_ = nullptr;
    int dimState_ = 10;
    AmbientSoundOutput* sounds_;
    AmbientSoundList ambientSounds_;
    float dimTime_ = 0.0f;
    Menu::ItemList items_;
    Render::Texture* background_ = nullptr;
    Render::Texture* shadeUnderWelcome_ = nullptr;
    IPoint bookBasePosition_{565, 0};
    Render::Texture* bookBase_ = nullptr;
    FPoint sceneOffset_{0.0f, 0.0f};
    LinearAnimator crossFade_{1.0f};
    bool showBookTransform_ = false;
    bool editCamera_ = false;
    bool interfaceShown_ = true;
    bool bookShown_ = true;
    std::unique_ptr<MainMenuBook> book_;
    bool introPending_ = false;
    float interfaceAlpha_ = 1.0f;
    int startJingleChannel_ = -1;
    // The menu's own copy of the library's prototype.
    std::unique_ptr<ParticleEffect> flyEffect_;
    SplinePath<FPoint> flyInPath_;
    SplinePath<FPoint> flyOutPath_;
    SplinePath<float> flyInAngle_;
    SplinePath<float> flyOutAngle_;
    TText* welcomeText_ = nullptr;
    TText* welcomeBackText_ = nullptr;
    Render::Texture* bookLightMask_ = nullptr;
    int selectedButton_ = -1;
    std::vector<GUI::Widget*> buttons_;
    float logoTime_ = 0.0f;
    GUI::Widget* logoLink_ = nullptr;
    GUI::Widget* profileButton_ = nullptr;
    GUI::Widget* closedBookButton_ = nullptr;
    GUI::Widget* buttonsBackground_ = nullptr;
    GUI::Widget* crossPromotionBackground_ = nullptr;
    GUI::Widget* crossPromotionButton_ = nullptr;
    GUI::Widget* firstPlane_ = nullptr;
    WindPictures windPictures_;
    float interfaceFade_ = 1.0f;
    float interfaceFadeSpeed_ = 0.0f;
    bool drawBookPage_ = true;
    Render::Texture* logoBack_ = nullptr;
    Render::Texture* logoElements_ = nullptr;
    Render::Texture* logoNumber_ = nullptr;
    Render::Texture* logoShine_ = nullptr;
    float blinkTimer_ = 3.0f;
    std::unique_ptr<EffectsContainer> logoEffects_;
    bool blinkSoundPlayed_ = false;
    // Names already reported missing, so each gets one log line.
    std::vector<std::string> reportedMissing_;
};
