#pragma once
// The quest screen: the widget "QuestWidgetName" (type "QuestWidget") of the
// layer "QuestLayer". It runs one element's quest level: it owns the level's
// descriptors, items, split items, regions and draw list, draws the scene in
// its passes with the frame, the wide-screen strips and the top panel with its
// four slots, routes the mouse to its interface, slots, regions, items and the
// faerie, and answers the quest commands. Main thread only, under the
// screen's lock.
//
// Scripts run inside the screen's own calls (a level's start event, a slot's
// "QuestEvent"); a start or a clear asked for while the screen is inside its
// update, input, drawing or message handling is carried out when the
// outermost of those calls returns, so that no walk over the level runs on
// freed objects.

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/Message.h"
#include "game/quest/QuestSupport.h"
#include "game/quest/QuestTooltip.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "particles/ParticleEffectWrapper.h"

class FlyingEffect;
class QuestFoundControllerInterface;
class QuestIntroFlight;
class QuestItem;
class QuestItemDescriptorList;
class QuestItemSet;
class QuestRegions;
class QuestSplitItem;
class QuestSplitItemList;
class TiXmlElement;

namespace Render {
class Animation;
class RenderTargetHolder;
class Texture;
}  // namespace Render

struct QuestSetting {
    int number = 0;
    std::string name;
    bool drawUpInterface = false;
};

// What the quest screen knows of each element's quest.
struct QuestElementInfo {
    const char* group;
    const char* prefix;
    const char* levelFile;
    const char* actionsFile;
    const char* faerieFunction;
    const char* levelName;  // the "Level" query's answer
};
// Null outside 0..3.
const QuestElementInfo* GetQuestElementInfo(int element);

// One background strip beside the play area: where it goes and which part of
// the background it shows.
struct QuestSideStrip {
    FRect rect;
    FRect uv;
};
// The left and right strips for the play area's left offset, the window's
// size and the background's logical and allocated sizes; a strip of no
// width is empty.
std::array<QuestSideStrip, 2> QuestSideStrips(int offsetX, int windowWidth, int windowHeight, const IRect& logical,
                                               const IRect& allocated);
// The count on a slot's light: the missing pieces, 1 when none is missing.
std::string QuestSlotCountText(int missing);

class QuestWidget : public GUI::Widget {
public:
    static constexpr int kSlots = 4;
    static constexpr float kPanelHiddenY = -106.0f;

    QuestWidget(const std::string& name, const TiXmlElement* xml);
    // A level still loaded is released as ClearQuest does.
    ~QuestWidget() override;

    bool MouseDown(const IPoint& pt) override;
    void MouseUp(const IPoint& pt) override;
    void MouseMove(const IPoint& pt) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& m) override;
    Message QueryState(const Message& query) override;

    // The level of the element 0..3; any other element leaves the screen
    // empty. Deferred while the screen is inside one of its own calls.
    void StartQuest(int newElement);
    void ClearQuest();
    // Builds the level's containers from the two files.
    void LoadLevel(const std::string& levelFile, const std::string& actionsFile, const std::string& prefix);
    void BuildDrawList(const QuestItemDescriptorList& list, QuestRegions& regionSet, const QuestItemSet& itemSet);
    // The element's faerie script, or "SetContinue" after a restore.
    void StartFaerieQuest();

    void RenderToTexture(bool force);
    void ShowPanels();
    void HidePanels();
    void DrawObjects();
    void DrawSideBackgrounds();
    void DrawInterface();
    void DrawSlotMasks();
    void DrawSlotItems();
    void DrawSlotLights();
    void DrawHintsAbove();
    void StartFinishTaskEffect(const FPoint& point);
    void UpdatePanelSlide(float dt);
    // Update from its tooltip step on: what the backward book frames run
    // while the screen's own update has already done the steps before.
    void UpdateScene(float dt);

    // The message at once to the interface layer's widget of that name;
    // nothing when it is missing.
    void SendToPanel(const std::string& widgetName, const Message& message);
    // The message at once to the faerie widget; "SetPause" and "SetContinue"
    // also set and clear the flag that the quest holds the faerie paused.
    void SendToFaerie(const Message& message);
    // The registered faerie widget, or null.
    static GUI::Widget* FaerieWidget();

    // The book's panels, not owned: each is forgotten once its widget goes.
    void SetBookPanels(GUI::Widget* cards, GUI::Widget* top, GUI::Widget* quest);
    GUI::Widget* BookCardsPanel() const;
    GUI::Widget* BookTopPanel() const;
    GUI::Widget* BookQuestPanel() const;

    // The book's own drawing behind and in front of the quest picture during
    // the transition; the book installs it. Empty functions draw nothing.
    static void SetBookDrawing(std::function<void()> back, std::function<void()> front);
    static void DrawBookBack();
    static void DrawBookFront();

    // Usable split items are shown in slots; only the first four have one.
    // The slot of the split item among the first four, or -1.
    int SlotOf(const QuestSplitItem* item) const;
    // The split item of the slot, or null.
    QuestSplitItem* SlotItem(int slot) const;
    // The zoom of the scene: the book frames' while they run.
    float SceneZoom() const;
    // The mouse in play-area pixels.
    static IPoint MouseInPlayArea();
    // Whether the screen is inside one of its own calls.
    bool IsBusy() const { return depth_ > 0; }

    // --- Defined with the quest's other messages, hints and save. ---
    // Rows of the message table not handled by the screen's start and
    // transition commands; reached for every other publisher.
    void AcceptOtherMessage(const Message& m);
    // Restores the save file into the loaded level; true when it did.
    bool RestoreQuestState();
    void SaveQuestState();
    // The shine and idle timers of a loaded level (not while a minigame runs).
    void UpdateShineAndIdle(float dt);
    void UpdateHints(float dt);

    // --- State; the screen's own files and its tests read and write it. ---
    std::vector<QuestSetting> settings;
    bool drawInterfaceAbove = false;
    bool updatedOnce = false;
    bool faerieInScene = true;
    bool playerActed = false;
    bool questFinished = false;
    bool restoredFromSave = false;
    Render::Texture* mainBackground = nullptr;
    Layer interfaceLayer;
    Render::Texture* frameLeft = nullptr;
    Render::Texture* frameRight = nullptr;
    Render::Texture* frameTop = nullptr;
    Render::Texture* frameBottom = nullptr;
    FPoint hintStart{47.0f, 21.0f};
    float hintFlightTime = 0.7f;
    std::unique_ptr<QuestItemDescriptorList> descriptors;
    std::unique_ptr<QuestItemSet> items;
    std::unique_ptr<QuestSplitItemList> splitItems;
    std::unique_ptr<QuestRegions> regions;
    std::unique_ptr<QuestDrawList> drawList;
    bool paused = false;
    int idleLevel = -1;
    float shineTimer = 0.0f;
    float idleTimer = 0.0f;
    bool loaded = false;
    int element = -1;
    FPoint panelPos{265.0f, 0.0f};
    Render::Texture* panelTexture = nullptr;
    Render::Texture* redLight = nullptr;
    Render::Texture* greenLight = nullptr;
    Render::Texture* tickTexture = nullptr;
    Render::Texture* slotMask = nullptr;
    std::array<Render::Texture*, kSlots> slotFrames{};
    std::array<IPoint, kSlots> slotCentres{};
    std::array<IRect, kSlots> slotRects{};
    QuestSplitItem* heldSplitItem = nullptr;
    QuestSplitItem* hoveredSplitItem = nullptr;
    std::array<float, kSlots> slotHover{};
    std::list<QuestItem*> foundItems;
    std::array<IPoint, kSlots> lightCentres{};
    std::array<float, kSlots> slotRed{1.0f, 1.0f, 1.0f, 1.0f};
    float hintCooldown = 0.0f;
    float panelHide = 1.0f;
    std::shared_ptr<Render::Animation> gearAnimation;
    EffectList finishEffects;
    std::array<float, kSlots> slotAppear{};
    float slotFadeSpeed = 1.5f;
    std::array<float, kSlots> slotPhase{};
    Render::Texture* solvedBadge = nullptr;
    std::array<float, kSlots> slotSolved{};
    QuestSplitItem* tooltipSplitItem = nullptr;
    std::list<std::shared_ptr<QuestFoundControllerInterface>> flights;
    EffectList hintEffects;
    std::shared_ptr<FlyingEffect> hintFlight;
    std::shared_ptr<FlyingEffect> hintFlight2;
    bool hintHasSecondLeg = false;
    FPoint hintSecondTarget{0.0f, 0.0f};
    bool miniGameActive = false;
    bool panelsOut = false;
    float panelDelay = 0.0f;
    bool tooltipArmed = false;
    float tooltipTimer = 0.0f;
    QuestTooltip tooltip{true};
    float trackFade = 0.0f;
    float trackFadeRate = 0.0f;
    float trackFadeDepth = 0.0f;
    std::unique_ptr<Render::RenderTargetHolder> renderTarget;
    bool renderingToTexture = false;
    std::unique_ptr<QuestIntroFlight> bookFrames;

private:
    struct PanelRef {
        GUI::Widget* widget = nullptr;
        std::weak_ptr<const void> life;
        GUI::Widget* Get() const { return life.expired() ? nullptr : widget; }
    };

    // Counts the screen's own calls; the last to leave runs what was
    // deferred meanwhile.
    class Inside {
    public:
        explicit Inside(QuestWidget& w);
        ~Inside();
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        QuestWidget& w_;
    };

    void Defer(std::function<void()> request);
    void RunDeferred();
    // The command rows that start, clear, enter and leave a level.
    bool AcceptLevelCommand(const Message& m);
    void RunLevelCommand(const Message& m);
    void DoStartQuest(int newElement);
    void DoClearQuest();
    void ExitToBook(const Message& m);
    void EnterLevel();
    void DrawHeldSplitItem();
    void DrawGear();
    void UpdateLoaded(float dt);
    void UpdateSlotTooltip(float dt);
    void UpdateFlights(float dt);
    void ReleaseLevel();
    void DrawFaerie();

    PanelRef bookCardsPanel_;
    PanelRef bookTopPanel_;
    PanelRef bookQuestPanel_;
    int depth_ = 0;
    std::function<void()> deferred_;
    // "QuestLayer" is released once for each upload.
    bool questLayerUploaded_ = false;
};

// The one quest screen, set by its constructor and cleared by its destructor.
extern QuestWidget* questWidget;
// True while the quest screen holds the faerie widget paused ("SetPause"
// sent, "SetContinue" not yet).
extern bool questHoldsFaeriePaused;
