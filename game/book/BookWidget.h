#pragma once
// The open book the game is played on: the left page shows a level card's
// picture, the right its text and progress, four element bookmarks ride on
// the edges, and pages turn in 3D from card to card. Built from its layer
// element (possibly on a loader thread: it makes no render target there);
// updated, drawn and fed on the main thread. Other subsystems reach the one
// book through `bookWidget`.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/Message.h"
#include "foundation/SplinePath.h"
#include "game/book/CardEditorSettings.h"
#include "game/book/IconStripBook.h"
#include "game/book/PointPolygon.h"
#include "game/field/FieldBook.h"
#include "game/widgets/LeftRightMouseWidget.h"

class AnimatedPage;
class BookIntro;
class Card;
class EffectsContainer;
class ChapterTitle;
class GameTaskQueue;
class LaminatingPage;
class Layer;
class LevelStartTitle;
class MosaicGrid;
class MosaicTexture;
class MyFaerieWidget;
class ParticleEffect;
class Pseudocard;
class StdScene;
class TitleAnimatedPage;
class TiXmlElement;

namespace Ho {
class Scene;
}

namespace Render {
class RenderTargetHolder;
class Texture;
}  // namespace Render

class BookWidget : public LeftRightMouseWidget, public IconStripBook, public FieldBook {
public:
    static const IPoint LEFT_CARD_POS;
    static const IPoint RIGHT_TEXT_POS;
    static constexpr int kCardWidth = 295;
    static constexpr int kCardHeight = 406;
    static constexpr int kMaxCards = 16;
    static constexpr int kFinishCard = 16;
    static constexpr int kTurners = 5;

    BookWidget(const std::string& name, const TiXmlElement* xml);
    ~BookWidget() override;
    BookWidget(const BookWidget&) = delete;
    BookWidget& operator=(const BookWidget&) = delete;

    // --- widget ---
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // --- drawing ---
    virtual void DrawBook();
    void DrawBookBack() override;
    void DrawBookFront() override;
    // The book into the full-screen target when it is stale or when forced,
    // without the turning pages.
    void RenderBookIntoTarget(bool force);
    // The title turner's faces from the book's pages.
    void RenderTitlePages();
    // Redraws the title turner's faces when they were lost.
    void RenderPageTargets();

    // --- page turning ---
    // False for a card beyond the list or while turns run; true with nothing
    // done for the shown card.
    bool TurnToCard(int card, bool startAfterTurn);
    void UpdatePageTurns(float dt);
    void AdvancePageTurns(float dt);
    void UpdateBookmarkHighlights(float dt);
    void UpdateExtrasHover(float dt);
    void TurnToExtrasElement(int element);
    void StartLaminatingPage();
    void SelectLastBonusLevels();
    // The card index the icon strips' "Next" and "Prev" move; -1 when none.
    void StepIconCursor();

    // --- the icon strips' book ---
    int GetCurrentCardIndex() const override;
    int GetBookCard() const override;
    void GoToCard(int index) override;
    int GetPageTurnsInProgress() const override { return activeTurns_; }
    bool IsTurningForward() const override { return turningForward_; }
    void StepTurnTarget() override { StepIconCursor(); }
    int GetExtrasPageShown() const override { return extrasElement_; }
    void ShowExtrasPage(int page) override { TurnToExtrasElement(page); }
    bool IsCardAtRest() const override;

    // --- the field's book: the level title ---
    bool IsTitleHidden() const override;
    void UpdateTitle(float dt) override;
    void DrawTitle() override;
    void RestartTitle() override;

    // --- state (set by the book's state machine) ---
    void SetStateFields(int current, int target)
    {
        state_ = current;
        targetState_ = target;
    }
    int GetState() const { return state_; }
    int GetTargetState() const { return targetState_; }

    // --- for the main menu, the seams and tests ---
    Render::RenderTargetHolder& GetScreenTarget() { return *screenTarget_; }
    bool IsRenderingIntoTarget() const { return renderingIntoTarget_; }
    Layer* GetBookLayer() const { return layer_.get(); }
    TitleAnimatedPage* GetTitlePage() const { return titlePage_.get(); }
    LaminatingPage* GetLaminatingPage() const { return laminatingPage_.get(); }
    AnimatedPage* GetTurner(int i) const;
    const std::vector<std::shared_ptr<Card>>& GetCards() const { return cards_; }
    Pseudocard* GetFinishPage() const { return finish_.get(); }
    CardEditorSettings& GetEditorSettings() { return editorSettings_; }
    ParticleEffect* GetBookmarkEffect(int element) const;
    const PointPolygon& GetLeftBookmarkPolygon(int element) const { return leftBmkPolys_[Element(element)]; }
    const PointPolygon& GetRightBookmarkPolygon(int element) const { return rightBmkPolys_[Element(element)]; }
    const IPoint& GetIndicatorPosition(int element, int i) const;
    int GetIconCursor() const { return iconCursor_; }
    int GetShownLeftCard() const { return leftCard_; }
    int GetShownRightCard() const { return rightCard_; }
    int GetExpectedTurnEnds() const { return expectedTurnEnds_; }
    float GetPagingInterval() const { return pagingInterval_; }
    float GetPagingDuration() const { return pagingDuration_; }
    struct TurnRecord {
        int from = 0;
        int to = 0;
        bool forward = true;
        int bookmark = -1;
        float delay = 0.0f;
        bool running = false;
    };
    const std::array<TurnRecord, kTurners>& GetTurnRecords() const { return turns_; }
    const std::string& GetExtrasLevelName(int element, int place) const;
    void SelectBonusLevel(int element, int place);
    // The stage-complete letters and the level title.
    ChapterTitle& GetCompleteLetters() { return *completeLetters_; }
    LevelStartTitle& GetLevelTitle() { return *levelTitle_; }

    // --- the state machine, input and messages ---
    // 0 restores the saved state; 1 .. 7 go to that state.
    void SetState(int value);
    void UpdateState(int state, float dt);
    // The "Start" button and the start after a turn.
    void OnStart();
    void StartCardStage(int card);
    bool IsStageGameDone() const;
    void StartStageCompleteTitle();
    void OnLeftDown(const IPoint& p) override;
    void OnRightDown(const IPoint& p) override;
    void OnLeftUp(const IPoint& p) override;
    void OnRightUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void ClickBookmark(const IPoint& p);
    BookIntro& GetIntro() { return *intro_; }
    float GetStageCountdown() const { return stageCountdown_; }
    // The level-return indicator's alpha, 1 when it starts, falling to 0.
    float GetIndicatorAlpha() const { return indicatorAlpha_; }
    void SetIndicatorAlpha(float alpha) { indicatorAlpha_ = alpha; }
    bool IsLocked() const { return tutorialLock_; }
    bool IsClickToContinue() const { return clickToContinue_; }
    float GetMusicRestartTimer() const { return musicRestart_; }
    float GetJingleEnvelope() const { return jingleDuck_; }
    int GetJingleChannel() const { return jingleChannel_; }
    // The music volume under the stage-complete jingle: 1 - sin(envelope * pi / 2).
    static float DuckedMusicVolume(float envelope);
    GameTaskQueue& GetTaskQueue() { return *tasks_; }
    bool IsMenuExit() const { return menuExit_; }

    // --- the faerie: the one registered `MyFaerieWidget`; each call does
    // nothing (or answers false) while none is registered ---
    static MyFaerieWidget* GetFaerie();
    // One of its faeries is on screen.
    static bool IsFaerieShowing();
    // The quest screen holds it paused; the book then neither updates, draws
    // nor feeds it.
    static bool IsFaeriePaused();
    // Presses and moves in play-area coordinates; true when it took the press.
    static bool FaerieMouseDown(const IPoint& p);
    static void FaerieMouseUp(const IPoint& p);
    static void FaerieMouseMove(const IPoint& p);
    static void UpdateFaerie(float dt);
    static void DrawFaerie();

    // --- previews: drawn into their targets when forced or stale ---
    // The quest screen's and the field's pictures for the quest and field pages.
    static void RenderQuestPreview(bool force);
    static void RenderFieldPreview(bool force);
    // A hidden-object or riddles stage of the card: the scene loaded from it
    // and its picture in the card target; false for another stage.
    bool LoadHiddenObjectStage(int card);
    // The scene's picture into the card target, handed to the card's morphers.
    void RenderCardPreview(int card);
    Render::RenderTargetHolder& GetCardTarget() { return *cardTarget_; }
    Ho::Scene& GetHiddenObjectScene() { return *hoScene_; }

    // --- the running stage game (set by the book's state machine) ---
    enum StageKind { kStageNone = 0, kStageHiddenObject = 1, kStageRiddles = 2, kStageMosaic = 3,
                     kStageSpotTheDifference = 4 };
    int GetStageKind() const { return stageKind_; }
    void SetStageKind(int kind) { stageKind_ = kind; }
    // Seconds since a hidden-object stage started.
    float GetStageClock() const { return stageClock_; }
    void SetStageClock(float seconds) { stageClock_ = seconds; }
    StdScene& GetSpotTheDifferenceScene() { return *stdScene_; }
    MosaicGrid& GetMosaic() { return *mosaic_; }

private:
    // Element 0 .. 3 of a card index; the finish page is Water's.
    static int ElementOfCard(int card) { return card >= kFinishCard ? 3 : (card < 0 ? 0 : card / 4); }
    static int Element(int e) { return e < 0 ? 0 : (e > 3 ? 3 : e); }
    Card* CardAt(int index) const;
    void ReadSettings(const TiXmlElement* xml);
    void ReadCardList();
    void InitCardStages();
    void SendBookInterface();
    void LoadTextures();

    // Where the still pages meet: the right page's corner, left of which the
    // left page lies.
    static IPoint SpinePosition();
    static void DrawQuestPreview(bool rightHalf);
    static void DrawFieldPreview(bool rightHalf);
    void DrawLeftPage(int state, int card);
    // State 4: the pages and the overlay of the running stage game.
    void DrawStageLeftPage(int card);
    void DrawStageRightPage(int card);
    void DrawStageGameOverlay();
    void DrawRightPage(int state, int card);
    void DrawCardLeft(int card);
    void DrawProgressIndicators(int card, int element);
    void DrawExtraFrame(int element);
    void DrawCardText(int card);
    void DrawLeftBookmarks();
    void DrawRightBookmarks();
    void DrawBookmark(bool left, int element, float depth, float alpha, Render::Texture* active,
                      Render::Texture* highlighted, float highlight);
    void DrawActiveBookmarkEffects();
    void DrawTurningPages();
    void DrawLaminatingPage();
    void DrawExtrasList(int element);
    void DrawDeveloperLines();
    bool HitExtrasItem(int i) const;
    void RenderTurningPage(int turner, bool force);
    void PrepareCardResources();
    void UpdateLaminatingPage(float dt);
    // The laminating page's two faces: the shown card's marks and text in
    // front, the first picture in its frame behind; with force false only
    // the faces whose targets lost their content.
    void RenderLaminatingFaces(bool force);
    // The player's "Book show text", true when the player has none.
    static bool ShowsCardText();

    // Sound
    int jingleChannel_ = -1;
    float jingleDuck_ = 0.0f;
    float musicRestart_ = 0.0f;

    std::unique_ptr<Render::RenderTargetHolder> screenTarget_;
    bool menuExit_ = false;
    float menuExitTimer_ = 0.0f;
    std::unique_ptr<TitleAnimatedPage> titlePage_;
    float stageCountdown_ = 10.0f;
    std::unique_ptr<Layer> layer_;
    bool tutorialLock_ = false;
    int state_ = 0;
    int targetState_ = 0;
    bool renderingIntoTarget_ = false;

    // Textures
    Render::Texture* mainBackground_ = nullptr;
    Render::Texture* bookBackground_ = nullptr;
    std::array<Render::Texture*, 4> elementFrames_{};
    Render::Texture* rightPage_ = nullptr;
    Render::Texture* leftPage_ = nullptr;
    Render::Texture* leftBmkActive_ = nullptr;
    Render::Texture* leftBmkHighlighted_ = nullptr;
    Render::Texture* leftBmkShadows_ = nullptr;
    Render::Texture* rightBmkActive_ = nullptr;
    Render::Texture* rightBmkInactive_ = nullptr;
    Render::Texture* rightBmkHighlighted_ = nullptr;
    Render::Texture* rightBmkShadows_ = nullptr;
    Render::Texture* rightPageShadow_ = nullptr;
    Render::Texture* rightPageShadowSimple_ = nullptr;
    std::array<Render::Texture*, 4> leftCardFrames_{};
    std::array<Render::Texture*, 4> textFrames_{};
    std::array<Render::Texture*, 4> rightStdFrames_{};
    std::array<Render::Texture*, 4> progressIndicators_{};
    Render::Texture* rightFrameFinish_ = nullptr;
    std::array<Render::Texture*, 4> extrasLeftFrames_{};
    std::array<Render::Texture*, 4> extrasRightFrames_{};
    std::array<Render::Texture*, 4> extrasPictures_{};
    Render::Texture* extrasPoint_ = nullptr;
    Render::Texture* extrasPointActive_ = nullptr;
    Render::Texture* extrasLock_ = nullptr;
    Render::Texture* extrasCompleted_ = nullptr;
    Render::Texture* extrasCompletedActive_ = nullptr;

    // Bookmarks
    float bmkU_ = 1.0f;
    float bmkV_ = 1.0f;
    float bmkWidth_ = 0.0f;
    float bmkHeight_ = 0.0f;
    std::array<std::unique_ptr<ParticleEffect>, 4> bmkEffects_;
    float frontAlpha_ = 1.0f;
    IPoint leftBmkAnchor_;
    IPoint rightBmkAnchor_;
    IPoint shadowBmkAnchor_;
    std::array<PointPolygon, 4> leftBmkPolys_;
    std::array<PointPolygon, 4> rightBmkPolys_;
    PointPolygon leftPagePoly_;
    PointPolygon rightPagePoly_;
    float highlightSpeed_ = 0.0f;
    std::array<float, 8> highlight_{};
    std::array<float, 8> turnAlpha_{};
    float bmkAlphaSpeed_ = 0.0f;
    int darkeningStep_ = 0;
    float darkeningSpeed_ = 0.0f;
    float leftDarkening_ = 0.0f;
    float rightDarkening_ = 0.0f;

    IPoint leftFramePos_;
    IPoint rightFramePos_;
    IPoint rightStdFramePos_;
    std::array<std::array<IPoint, 5>, 4> indicators_{};
    float drawingDelayStd_ = 0.0f;
    float stdGlareTime_ = 0.0f;

    // Page turning
    std::array<std::unique_ptr<AnimatedPage>, kTurners> turners_;
    std::array<TurnRecord, kTurners> turns_{};
    int activeTurns_ = 0;
    int leftCard_ = 0;
    int rightCard_ = 0;
    int leftBmkCard_ = 0;
    int rightBmkCard_ = 0;
    int turnFrom_ = 0;
    int expectedTurnEnds_ = 0;
    std::unique_ptr<Render::RenderTargetHolder> shadowTarget_;
    float midTimeForward_ = 0.5f;
    float midTimeBackward_ = 0.5f;
    float pagingInterval_ = 0.0f;
    float pagingDuration_ = 1.0f;
    float shadowWidth_ = 0.0f;
    float turnFade_ = 1.0f;
    bool turningForward_ = true;
    SplinePath<float> shadowForward_;
    SplinePath<float> shadowBackward_;
    SplinePath<float> shadowLaminating_;

    std::unique_ptr<LaminatingPage> laminatingPage_;
    std::unique_ptr<ParticleEffect> laminatingEffect_;
    IPoint laminatingEffectPos_;
    float laminatingEffectStart_ = 0.0f;
    bool laminatingEffectPaused_ = true;

    std::unique_ptr<LevelStartTitle> levelTitle_;
    int iconCursor_ = -1;

    std::vector<std::shared_ptr<Card>> cards_;
    std::shared_ptr<Pseudocard> finish_;

    std::unique_ptr<Ho::Scene> hoScene_;
    std::unique_ptr<StdScene> stdScene_;
    std::unique_ptr<MosaicGrid> mosaic_;
    std::unique_ptr<MosaicTexture> mosaicTexture_;
    int stageKind_ = 0;
    std::unique_ptr<Render::RenderTargetHolder> cardTarget_;
    GUI::Widget* mosaicPanel_ = nullptr;
    GUI::Widget* ispyPanel_ = nullptr;
    GUI::Widget* stdPanel_ = nullptr;

    float stageClock_ = 0.0f;
    float laminatingFade_ = 1.0f;
    std::unique_ptr<ChapterTitle> completeLetters_;
    float stageEndDelay_ = 0.0f;

    bool clickToContinue_ = false;
    float hintAlpha_ = 0.0f;
    float hintTime_ = 0.0f;
    std::string hintText_;

    CardEditorSettings editorSettings_;
    std::unique_ptr<GameTaskQueue> tasks_;

    // Extras page
    int extrasElement_ = 0;
    int extrasLeftElement_ = 0;
    int extrasRightElement_ = 0;
    std::array<int, 4> selectedBonus_{{-1, -1, -1, -1}};
    std::vector<std::string> bonusNames_;
    std::array<float, 8> extrasHover_{};

    // The state machine, input and messages
    bool AcceptStateMessage(const Message& message);
    void OnDeveloperKey(int key);
    void CompleteStepForDeveloper();
    void StepBackForDeveloper();
    void RaiseAchievementUnderMouse();
    // True when it reached a new level, its plate then queued on the book's queue.
    bool FeedAchievement(const std::string& name, int value);
    void StartElementQuest();
    // "move to in" / "move to out" / "reset in" / "reset out" to a panel of the book's layer.
    void SendPanel(const char* panel, const char* move, int delay = 0);
    // One page turn from the shown card onto the extras page of the shown extras element.
    void StartExtrasTurn();
    // The one turner set up for a turn of its own from one page to another.
    AnimatedPage& BeginSingleTurn(int from, int to, bool forward);
    void UpdateStageGame(float dt);
    void FinishStageGame();
    void UpdateCardsState(float dt);
    void OnPageAnimationEnd();
    void UpdateJingle(float dt);
    bool HoverBookmark(const IPoint& p) const;
    void TurnBackLaminatingPage();
    void BuildStateParts();
    std::unique_ptr<BookIntro> intro_;
    Message pendingStart_;
    int previousState_ = 0;
    bool levelReturn_ = false;
    bool levelReturnEffect_ = false;
    float indicatorFade_ = 0.0f;
    float indicatorAlpha_ = 0.0f;
    std::unique_ptr<EffectsContainer> bookEffects_;
    int hoveredBookmark_ = -1;
};

// The one book while it exists.
extern BookWidget* bookWidget;

class FieldServices;
// The field's book, the quest screen's book drawing: each forwards to
// `bookWidget` and does nothing while there is none. Called once at start-up.
void InstallBookSeams(FieldServices& services);
