#pragma once
// The match-3 field: the widget that holds one level's board of squares, the
// chips on them, the energy flowing over its sub-grid, the level's features
// and the controllers that run on it. One field at a time; it is the
// program's current field from its construction to its destruction.

#include <array>
#include <atomic>
#include <functional>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/field/ChipColors.h"
#include "game/field/EnergyGrid.h"
#include "game/field/FieldBackground.h"
#include "game/field/FieldOutline.h"
#include "game/field/FieldSettings.h"
#include "game/field/FieldStyles.h"
#include "game/field/FieldTooltip.h"
#include "game/field/GameMaps.h"
#include "game/field/GamePanel.h"
#include "game/field/LevelMap.h"
#include "game/field/SwimmingFish.h"
#include "game/state/SliderBar.h"
#include "game/widgets/HandButton.h"
#include "game/widgets/Tooltip.h"
#include "render/RenderTargetHolder.h"
#include "render/Texture.h"
#include "render/Vertex.h"
#include "render/VertexBuffer.h"
#include "game/field/FieldFeatureCollection.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldWave.h"
#include "game/field/GameFieldController.h"
#include "game/field/Square.h"
#include "game/field/StartValueTable.h"
#include "game/state/DataElem.h"
#include "game/state/FieldAchievements.h"
#include "game/state/LevelTables.h"
#include "gui/Widget.h"
#include "particles/effects/EffectsContainer.h"

class GameInfo;
class ParticleEffect;
class HandButton;
class TiXmlElement;

namespace Render {
class RenderTargetHolder;
class ShaderProgram;
class Texture;
class VolumeTexture;
}

class GameField : public GUI::Widget {
public:
    // Columns and rows of the board run 0 .. kBoardSize - 1; the tables keep
    // one cell of border on every side.
    static constexpr int kBoardSize = 200;
    static constexpr int kTableSide = kBoardSize + 2;
    static constexpr int kMaxChips = 32;
    static constexpr int kVertexCount = 6 * EnergyPool::kSize;

    // The order the field holds its feature collections in.
    enum Feature {
        kBarriers,
        kRingsPuzzles,
        kBlocksPuzzles,
        kSnapGadgets,
        kTubesPuzzles,
        kPreInstalledChips,
        kEnergySpeedFields,
        kLuaFields,
        kBombFields,
        kFeatureCount
    };
    // The level element each collection reads and writes.
    static const char* FeatureElementName(Feature feature);

    // A bare field: empty board, walled energy grid, fresh pool, the feature
    // collections the services create, nothing loaded. It becomes the current
    // field.
    explicit GameField(const std::string& name);
    // The field of a layer: the bare field, then built whole from its element (Construct).
    GameField(const std::string& name, const TiXmlElement* xml);
    // Its controllers are finished and lose their field; it stops being current.
    ~GameField() override;

    // The live field, null when none.
    static GameField* Current() { return current_.load(); }

    bool MouseDown(const IPoint& p) override;
    void MouseDoubleClick(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void MouseWheel(int delta) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;
    // In developer or editor mode the letters of the developer keys are the
    // field's: the key map's scripts do not run for them.
    bool TakesKey(int virtualKey) const override;

    // --- the board ---
    // col and row may lie anywhere: outside -1 .. 200 (and where no square
    // lies) the answer is the sentinel.
    Square* GetSquare(int col, int row) const;
    bool HasSquare(int col, int row) const { return GetSquare(col, row) != &sentinel; }
    // The square to change, null for the sentinel: nothing writes the sentinel.
    Square* WritableSquare(int col, int row);
    // 0 outside the table; a write there does nothing.
    std::uint8_t MaskAt(int col, int row) const;
    void SetMask(int col, int row, std::uint8_t value);
    // -1 outside 0 .. 199.
    float PathLengthAt(int col, int row) const;
    float ReceiverDistanceAt(int col, int row) const;
    void SetPathLength(int col, int row, float value);
    void SetReceiverDistance(int col, int row, float value);

    static IPoint SquareCentre(int col, int row) { return IPoint((col * 88 + 44) / 2, (row * 88 + 44) / 2); }
    static IRect SquareRect(int col, int row) { return IRect(col * kSquareSize, row * kSquareSize, kSquareSize, kSquareSize); }
    bool IsInsideUsedArea(const IPoint& cell) const
    {
        return cell.x >= 0 && cell.x < usedWidth && cell.y >= 0 && cell.y < usedHeight;
    }

    // Every entry the sentinel, the mask 0, no squares.
    void ClearBoard();
    // ClearBoard, a fresh energy pool and the whole grid walled.
    void ClearAll();
    // The table and the mask again from `squares`, and the used size.
    void RebuildBoard();
    void ResetEnergyPool();
    void WallEnergyGrid();
    // The pool's part at the take index; null when all are alive.
    EnergyPart* CreateEnergyPart();
    // A new part on the sub-cell, or one pending spawn per sub-cell and layer
    // while the pool is full.
    EnergyPart* SpawnEnergyPart(int layer, int subX, int subY, float value);
    void FreeEnergyPart(EnergyPart& part);
    // The part standing in a slot of the grid: the wall part for the wall,
    // null for none.
    EnergyPart* PartOfSlot(std::uint16_t slot);

    void DeleteReceivers();
    bool IsPausedByTask() const;

    // --- the level file ---
    // A level name is plain when it is not empty and holds no '/', '\', ':',
    // NUL or "..": only then does it become a file "Levels/" + name + ".xml".
    static bool IsPlainLevelName(const std::string& name);
    static std::string LevelFilePath(const std::string& name);
    // Reads the level; false (the field as it was, but for its name) with
    // the error line when it cannot be read or is refused.
    bool LoadLevel(const std::string& name, bool full);
    void SaveLevel(TiXmlElement& root, const std::string& name);
    // The editor's save: checks the level, then writes its file.
    bool SaveLevelToFile(const std::string& name);
    void LoadDecorations(const rapidxml::xml_node<char>& root);
    bool DeleteLevelFile(const std::string& name);

    // --- controllers ---
    // Hands a new controller to the controller manager; null does nothing.
    GameFieldController* AddController(std::unique_ptr<GameFieldController> controller);
    // Makes a controller with the creator slot, if it is filled, and adds it.
    template <class Slot, class... Args>
    GameFieldController* CreateController(const Slot& slot, Args&&... args)
    {
        if (!slot)
            return nullptr;
        return AddController(slot(std::forward<Args>(args)...));
    }
    // By name, in the whole manager and in the field's own list (which also
    // holds those still waiting for the manager's next attach).
    void PauseController(const std::string& name);
    void ResumeController(const std::string& name);
    void KillController(const std::string& name);
    void PauseControllers(bool paused);
    // One drawing pass (1 .. 3) over the controllers, priority 1, 2, then 3.
    void DrawControllers(int pass);

    // Every field event goes to the achievements through here.
    void SendFieldEvent(const Message& message);

    // The game state, null when none is installed.
    static GameInfo* Info();

    // --- members ---
    FieldAchievements achievements;
    float fieldAlpha = 1;
    bool editMode = false;
    int editTool = -1;
    // The editor's display switches, which its keys toggle: the grid, the
    // snap gadgets and the minimap; the statistics overlay follows the game's
    // statistics switch, taken at each draw.
    bool showEditorGrid = false;
    bool showSnapGadgets = false;
    bool showEditorMinimap = false;
    bool showStatistics = false;
    int usedWidth = 0, usedHeight = 0;
    FPoint scroll;
    float zoom = 1;
    float fieldTime = 0;
    float energyMinLevel = 10;
    std::vector<Square> squares;
    std::vector<Square> startSquares;
    // In holding order; null where no collection is installed.
    std::unique_ptr<FieldFeatureCollection> features[kFeatureCount];
    // The drawing vertices of the energy parts, six per part; sized on the
    // first draw.
    std::vector<Render::Vertex> energyPartVertices;
    EnergyPool energyParts;
    std::vector<IPoint> chain;
    int chainColour = -1;
    EnergyGrid energyGrid;
    // Allocated once: kTableSide x kTableSide entries, index (col + 1) x 202 + (row + 1),
    // the sentinel where no square lies.
    StartValueTable<Square*> board{static_cast<std::size_t>(kTableSide) * kTableSide, &sentinel};
    std::vector<std::uint8_t> boardMask = std::vector<std::uint8_t>(static_cast<std::size_t>(kTableSide) * kTableSide, 0);
    // kBoardSize x kBoardSize, index col x 200 + row, -1 outside the computed area.
    StartValueTable<float> pathLength{static_cast<std::size_t>(kBoardSize) * kBoardSize, -1.0f};
    StartValueTable<float> receiverDistance{static_cast<std::size_t>(kBoardSize) * kBoardSize, -1.0f};
    std::vector<IPoint> waveCells;
    // In creation order, not owned.
    std::list<GameFieldController*> controllers;
    std::vector<std::unique_ptr<FieldReceiver>> receivers;
    // Index into receivers, -1 none.
    int selectedReceiver = -1;
    std::vector<std::shared_ptr<FieldDecoration>> decorations;
    std::shared_ptr<FieldDecoration> selectedDecoration;
    // (-1, -1) when the level has none.
    IPoint energySource{-1, -1};
    Render::Texture* energyCaustics[4][32] = {};
    // Per element: Min, Max, Fin, ShaderMin, ShaderMax, ShaderBack.
    Color energyColorSets[4][6];
    struct BonusSlot {
        int index = 0;
        IPoint position;
        int charge = 0;
        float phase = 0;
    };
    BonusSlot bonusSlots[4];
    float startSettings[16] = {};
    std::string levelName;
    Color chipColors[64];
    EnergyPart wallPart;
    Square sentinel;
    std::string styleName;
    // The level table's style number of the level (0 .. 15).
    int styleIndex = 0;
    // The style's colour for the decorations.
    Color decorationColour{255, 255, 255, 255};
    int blockCount = 0;
    DataElemSet statistics;
    struct ChipSet {
        int count = 0;
        int ids[kMaxChips] = {};
    };
    ChipSet chipSet;

    // Play state.
    bool won = false;
    bool lost = false;
    bool energyStarted = false;
    bool restored = false;
    bool hintShowing = false;
    int levelNumber = 0;
    float levelTime = 0;
    int activeBonus = -1;
    bool mapForBook = false;
    bool levelEnding = false;
    bool startSequenceRunning = false;
    float timerRate = 1;
    float timeSinceLastPart = 0;
    bool firstPressDone = false;
    float energyFlowRate = 0;
    IPoint energyHead{-1, -1};
    bool headNearReceiver = false;
    bool dragging = false;
    bool releaseCompletes = false;
    bool fieldMoving = false;
    // The editor's square under the cursor, (-1, -1) none.
    IPoint editorSquare{-1, -1};

    // The five effects containers, in drawing order.
    EffectsContainer backgroundEffects;
    EffectsContainer underChipsEffects;
    EffectsContainer betweenChipsEffects;
    EffectsContainer overBoardEffects;
    EffectsContainer overlayEffects;

    std::shared_ptr<FieldTaskQueue> taskQueue;
    std::unique_ptr<FieldLetterText> startTitleText;
    std::unique_ptr<FieldLetterText> loseLifeText;

    // Level elements whose reader is not installed, kept as read and written
    // back in their place: the nine feature elements, "EnergyReceivers" and
    // "Ryushki".
    std::map<std::string, std::unique_ptr<TiXmlElement>> keptElements;

    // --- energy flow, board colouring, level reset, level opening and the
    // move search ---

    // The energy flow over the sub-grid (GameFieldEnergy.cpp).
    // A part on the sub-cell with a fresh random speed, wobble and drawing
    // spot; null when all are alive.
    EnergyPart* CreateEnergyPart(int layer, int subX, int subY);
    // One flow step; 0 while the field is paused.
    void UpdateEnergyFlow(float dt);
    // A fresh grid and pool, the receivers' sides, the open squares' cells
    // and, unless left out, the seed on the source.
    void ResetEnergy(bool leaveOutSeed);
    // The squares under the receivers take no chip and pass energy through the
    // sides their masks open.
    void ApplyReceiverSquares();
    bool IsBridgeSquare(const Square& square) const;
    // The tube piece on the square, null when it has none.
    const FieldTubePiece* TubePieceOn(const Square& square) const;
    // The energy count at which the square is full: 100, or its tube's capacity.
    int EnergyFillThreshold(const Square& square) const;
    // The square's fill levels for one frame of the square update.
    void UpdateSquareFill(Square& square, float dt);
    bool HasEnergySource() const;
    // The source opener's release of the closed energy: the flow starts
    // after the delay.
    void OpenEnergyFlow(float delay);
    // The energy level follows the activity and sets the energy sound's
    // volume; while the field is paused or held the sound is silent.
    void UpdateEnergyLevel(float dt, bool pausedOrHeld);
    // The grid as the tubes puzzle writes it.
    EnergyPart* EnergyPartAt(int subX, int subY, int layer);
    bool IsEnergyWall(int subX, int subY, int layer) const;
    // Both layers empty and not pending.
    void EmptyEnergyCell(int subX, int subY);
    void WallEnergySlot(int subX, int subY, int layer);
    // The square's 100 cells: layer 0 empty, layer 1 walled, nothing pending.
    void OpenSquareEnergyCells(int col, int row);

    // Board colouring and the energy start (GameFieldColouring.cpp).
    struct CellOrder {
        bool operator()(const IPoint& a, const IPoint& b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
    };
    using CellSet = std::set<IPoint, CellOrder>;
    void FillBoardColours();
    void BuildPreinstalledMap();
    void ColourPreinstalledSquares();
    int BestRegionChip(const IPoint& cell);
    CellSet FloodRegion(const IPoint& cell, int chip);
    void EnergyOn();
    void EnergyOff();
    void OpenEnergySource();
    void KillAllEffects();
    int DrawChipFromSet() const;

    // The level reset, palette, scroll limits and "ClearLevel" (GameFieldReset.cpp).
    void Reset();
    // Chapter 0 .. 3, or -1 for the current level's.
    void BuildEnergyPalette(int chapter);
    float ClampScrollX(float x) const;
    float ClampScrollY(float y) const;
    void ClearLevel();
    // Ends every controller of the field's list, then one manager pass deletes them.
    void StopFieldControllers();
    void BuildLevelTitles();
    void QueueBonusTutorial();
    // The Extras title in one line, or split into two when wider than 120 px.
    static void SplitExtrasTitle(const std::string& title, const std::function<int(const std::string&)>& width,
                                 std::string& first, std::string& second);

    // Opening a level by name and the distance maps (GameFieldOpen.cpp).
    // False, with a message box, when the level cannot be read.
    bool OpenLevel(const std::string& name);
    bool StartLevelByName(const std::string& name);
    void ComputeDistanceMaps();
    void ComputeReceiverDistance();
    void ComputeUsedSize();
    LevelInfo LevelRecord(int level);
    int PlayerNameId();

    // The move search, the hint and the reshuffle (GameFieldMoves.cpp).
    struct SearchArea {
        int firstColumn = 0, firstRow = 0, columns = 0, rows = 0;
    };
    static constexpr int kSearchGridSide = 50;
    SearchArea GetSearchArea() const;
    void ClearPossibleChains();
    void FindPossibleChains();
    void UpdateMoveHint(float dt);
    // The no-moves trigger of the update: a reshuffle after a second at rest
    // with no chain left.
    void UpdateNoMovesTrigger(float dt);
    // The board's rest, once per update: the first update at rest after motion
    // searches again.
    void NoteBoardRest(bool atRest);
    bool DoReshuffle(float duration);
    void NoMovesReshuffle();
    // The board positions drawn this frame (table positions, column + 1).
    IRect GetDrawRange() const;

    // Energy state (the paused flag is the update's).
    bool energyClosed = false;
    float energyStartDelay = 0;
    int energyActivity = 0;
    float energyLevel = 0;
    // Seconds without motion on the field.
    float stillnessTime = 0;
    struct BonusFiring {
        int kind = 0, col = 0, row = 0;
    };
    std::vector<BonusFiring> bonusFiring;

    // Colouring.
    std::map<std::string, IPoint> preinstalledSquares;
    bool energyLive = false;

    // Reset state.
    bool receiverVisible = false;
    // Seconds of play of the level.
    float levelClock = 0;
    int timeUpChannel = -1;
    IPoint bonusInfoCell{-1, -1};
    float timeSinceStart = 0;
    bool timeUpStarted = false;
    bool timeOutPlayed = false;
    bool sourceAccentEnabled = true;
    bool arrowHidden = false;
    bool arrowShown = true;
    bool cameraAdjusted = false;
    FPoint cameraTarget;
    FPoint smoothedTarget;
    IPoint lastCameraHead{-1, -1};
    float musicRestoreRamp = -1;
    bool loseTextShown = false;
    bool startSoundOff = false;
    bool dimOverlay = false;
    int previousBonus = -1;
    Color energyPalette[256];
    // ShaderMin, ShaderMax, ShaderBack, each r, g, b, a over 255.
    float energyShaderColours[12] = {};
    std::string levelTitle[2];

    // Move search.
    std::vector<std::vector<IPoint>> possibleChains;
    std::vector<int> possibleChainSignatures;
    std::vector<IPoint> hintChain;
    float hintIdleTime = 0;
    bool needsRescan = false;
    IRect searchAreaPixels;

    // --- construction, settings files, styles, background, outline and map ---
    // The construction's steps after the bare field, from the layer element.
    void Construct(const TiXmlElement* xml);
    // "scope.xml", then "FieldSettings.xml".
    void LoadFieldSettings();
    void LoadChipColors();
    void LoadStyles();
    void LoadGamePanel();
    void ResetStatistics();
    void ResetLogValues();
    void ApplyStyle(const std::string& name);
    void ReleaseStyle();
    const FieldStyle& CurrentStyle() const;
    void LoadStyleCaustics(const std::string& prefix);
    void ReleaseStyleCaustics();
    // The game's integer balance value, 0 when there is none.
    static int BalanceValue(const std::string& name);

    // Offset d of the direction table turned by r quarter turns from p holds a
    // visible square inside the used area.
    bool HasSquare(int d, const IPoint& p, int r) const;
    // The visible squares as the outline and the map read them.
    BoardShape Shape() const;
    void BuildOutline();
    void ReleaseOutline();
    void BuildMapGeometry();
    void BuildEnergyOverlay();
    void FlagReachable();
    void CutOffUnreachable();
    void ClearSquareForEarth(int col, int row);
    FPoint ScreenToField(const FPoint& point) const;
    FPoint FieldToScreen(const FPoint& point) const;
    void LoadChipTexture();

    void DrawBackground();
    BackgroundUV GetBackgroundUV(float a, float b, float c);
    void DrawStyleGradient(float alpha);
    BackgroundScene BackgroundSceneNow();

    // The disk file when the working folder holds one, else the file layer's.
    static std::unique_ptr<Xml::TiXmlDocument> LoadGameMapsDocument();
    void ReadGameMaps();
    void RenderMapBackground(bool force);
    void DrawMapForBook(bool force);
    void DrawMapWindow(bool withBook);
    MapFieldView MapViewNow();
    // The used area's first and last column and row.
    void UsedBounds(int& firstColumn, int& firstRow, int& lastColumn, int& lastRow) const;

    // The program-wide switch of the developer key 'y'; outside developer
    // mode the construction turns it off.
    static std::atomic<bool> developerKeyY;

    // The three tooltips and the editor's sliders.
    std::unique_ptr<Tooltip> infoTooltip;
    std::unique_ptr<FieldTooltip> fieldTooltip;
    std::unique_ptr<Tooltip> panelTooltip;
    float fieldTooltipDelay = 2.0f;
    IPoint lastTooltipCell{-1, -1};
    IPoint lastTooltipMouse{-1, -1};
    std::vector<std::unique_ptr<SliderBar>> editorSliders;
    // The window-size and map targets of the drawing and the post effects.
    std::vector<std::unique_ptr<Render::RenderTargetHolder>> postTargets;
    VertexBuffer drawBuffers[2];

    FieldSettings settings;
    ScopeSituations& scopeSituations = settings.scopeSituations;
    ChipColors chipColorTable;
    GamePanel gamePanel;
    FieldStyles styles;
    FieldStyle* currentStyle = nullptr;
    // strata, transh, bg_bottom, bg_middle, bg_top, bg_empty of the current style.
    Render::Texture* styleTextures[6] = {};
    Render::Texture* fonTexture = nullptr;
    Render::Texture* fon2Texture = nullptr;
    Render::Texture* scopeTexture = nullptr;
    Render::Texture* pieces11Texture = nullptr;
    std::unique_ptr<Render::Texture> styleCaustics[32];
    std::vector<std::unique_ptr<Render::Texture>> ownCaustics;
    std::vector<std::unique_ptr<SwimmingFish>> fish;
    FieldOutline outline;
    LevelMap levelMap;
    // Developer zoom preview (key 's') and the editor's background switch ('b').
    bool zoomPreview = false;
    float zoomPreviewFactor = 1.0f;
    bool showBackgroundInEditor = false;
    FPoint moverOffset;
    float fieldClock = 0;
    float energyPhase = 0;
    bool paused = false;
    bool held = false;

    std::map<std::string, Render::Texture*> textures;
    Render::Texture* Tex(const std::string& id) const;
    Render::Texture* bonusSmall[4] = {};
    int longChain[3] = {0, 0, 0};
    std::vector<std::string> bonusTooltipTexts[4];
    std::vector<std::unique_ptr<HandButton>> mapButtons;
    std::vector<std::unique_ptr<HandButton>> closeMapButtons;
    Render::Texture* chipsTexture = nullptr;
    std::vector<Render::Texture*> bookFrames;
    // The editor's last-touched square: the sentinel until the editor touches one.
    Square* editorLastTouched = nullptr;

    // --- chain input and completion, the bonus panel, the square pass with
    // its breaks, bonus firing and refill, and the shock waves ---

    // Chain input and completion, earth and ice hits (GameFieldChain.cpp).
    // May give cells outside the board table: every read goes through GetSquare.
    IPoint ScreenToCell(const IPoint& point) const;
    // In the used board, a square with a chip of 0 .. 31 that is free, no
    // stone and no bonus item; ice does not matter.
    bool IsChainable(const IPoint& cell) const;
    bool IsFreeSquare(const IPoint& cell) const;
    bool ExtendChain(const IPoint& cell, bool pathMode);
    void TruncateChain(int keep);
    void ResetChain();
    // The display part of ResetChain: the shifts around the chain's end and of its squares.
    void ResetChainShifts();
    void OnChipAddedToChain(const IPoint& cell, bool dragging);
    void CompleteChain();
    void HitSquareEarth(int col, int row, float startTime, bool playSound, bool throwPieces);
    void ReopenSquareEnergy(int col, int row);
    void ClearSquareEnergy(Square& square);
    // True when the map window (the field's only pausing overlay) is shown.
    bool IsPauseMenuOpen() const { return levelMap.shown; }

    IPoint pressCell{-1, -1};
    IPoint hoverCell{-1, -1};
    float hoverTime = 0;
    float timeSinceChain = 0;
    float earthSoundTime = 1;
    float longChainGlow[2] = {0, 0};

    // The bonus panel and the four bonuses (GameFieldBonus.cpp).
    struct BonusBubble {
        float x = 0, y = 0, size = 0, targetSize = 0, speed = 0, alpha = 1;
        int state = 0;  // 0 growing, 1 moving
    };
    struct BubbleList {
        std::vector<BonusBubble> bubbles;
        FPoint centre;
        float fill = 0;
        bool stopped = false;
        Render::Texture* texture = nullptr;
        void Update(float dt);
        void Draw() const;
        void Restart()
        {
            bubbles.clear();
            stopped = false;
        }
    };
    struct BonusIndicator {
        Render::Texture* small = nullptr;
        Render::Texture* fillPicture = nullptr;
        Render::Texture* filledShadow = nullptr;
        Render::Texture* filled = nullptr;
        Render::Texture* cut = nullptr;
        Render::Texture* emptyBack = nullptr;
        Render::Texture* emptyFront = nullptr;
        std::string firstUseText1, firstUseText2;
        bool inUse = false;
        std::shared_ptr<ParticleEffect> effect;
        float hoverGlow = 0;
        bool hovered = false;
        bool pressedWhileEmpty = false;
        bool overInfoButton = false;
        float targetFill = 0;
        float fill = 0;
        float shownFill = 0;
        bool ready = false;
        IPoint position;
        float pulseTime = -0.3f;
        bool pulseStarted = false;
        BubbleList bubbles;
        Color tint;
        float firstReadyTime = 0;
    };
    struct BonusLogEntry {
        int bonus = 0;
        int col = 0, row = 0;
        int col2 = 0, row2 = 0;
        bool first = false;
        bool used = false;
    };
    // The indicator a chip kind feeds, -1 none.
    static int BonusIndexOfChip(int chipKind);
    void BuildBonusPanel();
    void AddBonusForChain(int chipKind, int length);
    bool ClickBonus();
    void SelectBonus(int index);
    void CancelBonus(int index);
    void HoverBonusPanel(const IPoint& point);
    void UpdateBonusPanel(float dt);
    void DrawBonusPanel();
    void DrawBonusCursor();
    // What IBonusAdding does to its indicator: the start of the filling, and its end after a second.
    void StartBonusFilling(int index, float from, float to);
    void FinishBonusFilling(int index, float to);
    // The press of the swap bonus (press step 11): true when it accepted it.
    bool PressSwapBonus(const IPoint& cell);
    // The shovel and the bomb at press step 17.
    void ApplyBonusAt(const IPoint& cell);
    void DoBonus1(int col, int row);
    void DoBonus2(int col, int row);
    void DoBonus3(const IPoint& first, const IPoint& second);
    void DoBonus4();
    void AddBonusLog(int bonus, const IPoint& cell, const IPoint& second, bool first, bool used);
    std::vector<BonusIndicator> bonusIndicators;
    float selectionPhase = 0;
    IPoint swapFirstCell{-1000, -1000};
    int lastFilledBonus = -1;
    bool bonusInfoShown = false;
    std::string bonusInfoText;
    std::vector<BonusLogEntry> bonusLog;

    // The square pass, breaks, bonus firing, explosions and refill (GameFieldSquares.cpp).
    // First and last visible square (column, row), both inclusive.
    struct SquareRange {
        IPoint first, last;
        bool Contains(const IPoint& p) const { return p.x >= first.x && p.x <= last.x && p.y >= first.y && p.y <= last.y; }
    };
    SquareRange GetVisibleSquareRange() const;
    // Visits the rectangle of board positions column by column, each column
    // from its first row up.
    template <class Visit>
    static void ForEachInRange(const IRect& range, Visit visit)
    {
        for (int x = range.x; x < range.x + range.width; ++x)
            for (int y = range.y; y < range.y + range.height; ++y)
                visit(x, y);
    }
    void UpdateSquares(float dt);
    void FireEnergyBonus(int kind, int col, int row);
    void ExplodeArea(int radius, bool hitEarth, const std::string& sample, const std::string& effect, int col, int row);
    void ExplodeChainBomb(const std::string& sample, const std::string& effect, int radius, int col, int row);
    void RefillColumn(int col, float delay);
    int RandomChipOfSet() const;
    int GetLongChainLevel();
    void UpdateLongChain(float dt);
    void UpdateBonusAim();
    void DrawTimeSlider();
    bool PressTimeSlider(const IPoint& point);
    void DragTimeSlider(const IPoint& point);
    void ReleaseTimeSlider();
    // The explosion mask of radius 2, 3 or 4 at block column i and row j
    // (both from 0); every cell of the block for other radii.
    static bool ExplosionMaskHits(int radius, int i, int j);
    std::set<int> refillColumns;
    bool atRest = true;
    bool timeSliderDragging = false;
    // The indicator a lighter was started for by the chain being drawn, -1 none.
    int lighterBonus = -1;

    // The shock waves of the post effects (GameFieldWaves.cpp).
    void AddWave(const IPoint& centre, float peak, float parameter, float speed, float rise, float hold, float end);
    void UpdateWaves(float dt);
    std::vector<FieldWave> waves;
    // Off until the post effects are set up: waves are kept only while they run.
    bool postEffectsOn = false;


    // --- the update loop, the level end, the camera, the mover offset and
    // the messages ---

    // The frame's steps (GameFieldUpdate.cpp).
    bool PausedOrHeld() const { return paused || IsPausedByTask(); }
    void UpdateReceiverTimerSounds(float dt);
    void UpdateSourceAccent(float dt);
    void UpdateFieldFeatures(float dt);
    void UpdateReceivers(float dt);
    void RefillAndFire();
    // The "TimeUp" sample, when it still plays, faded to 0 over 0.5 s and forgotten.
    void FadeTimeUpSample();
    // The "TimeUp" sample's volume: silent at 30 s left, full from 20 s.
    static float TimeUpVolume(float secondsLeft);

    // The level end (GameFieldLevelEnd.cpp).
    struct LevelEndStep {
        int kind = 0;
        float progress = 0;
        float speed = 1;
        Message message;
    };
    void LoseLife();
    void LevelWon();
    void EndLevel();
    void UpdateLevelEnd(float dt);
    // The offer of a message the field does not know to the running step.
    bool OfferLevelEndMessage(const Message& message);
    // True with no field, no receiver, or the last receiver active and full.
    static bool IsLastReceiverComplete();
    // An active bonus back to charged, the previous one, and cancelled.
    void HandBackActiveBonus();
    // "NumTrys" .. "NumberOfChain12" of a level that was not finished.
    void ResetStatisticsRecord();
    std::vector<LevelEndStep> levelEndSteps;
    int levelEndIndex = -1;
    bool levelPrepared = false;
    bool levelLoadedForBook = false;
    // The developer's level-complete title, when one is shown.
    std::unique_ptr<FieldLetterText> levelCompleteTitle;
    bool levelCompleteTitleActive = false;

    // The camera and the mover offset (GameFieldCamera.cpp).
    bool IsLineEmpty(int x, int y, int dx, int dy, int count) const;
    void FindUsedArea();
    bool AdjustCameraTarget(float& x, float& y, int& mode) const;
    void UpdateCamera();
    void SmoothCameraTarget(float dt);
    void UpdateMoverOffset();
    // The active snap gadget through the snap gadgets' collection.
    bool ActiveSnapGadget(FieldSnapTarget& target) const;
    // The level start's move from the book's map, 0 .. 1.
    float moveProgress = 1;
    int firstUsedColumn = 0, usedColumnsEnd = 0, firstUsedRow = 0, usedRowsEnd = 0;
    std::vector<IPoint> targetHistory;
    float historyTimer = 0;

    // The messages (GameFieldMessages.cpp).
    // True when the row ends the handling.
    bool AcceptPlayMessage(const Message& message, bool& known);
    void StartLevelMessage();
    void RestartLevelMessage();
    void PrepareLevelForBookMessage();
    void OpenMap();
    void CloseMap();
    // The book panels the map inside the book is drawn with, in the order
    // "BookCardsPanel", "BookExtrasPanel", "BookTopPanel", "BookBottomPanel";
    // held weakly, as the book's layer may go before the field.
    struct BookPanel {
        GUI::Widget* widget = nullptr;
        std::weak_ptr<const void> life;
        GUI::Widget* Get() const { return life.expired() ? nullptr : widget; }
    };
    BookPanel bookPanels[4];
    void DrawBookPanel(int index);

    // Clocks and timers of the update.
    float playTime = 0;
    float editorSettleTimer = 0;
    bool editorSettled = false;
    float timerHandSpeed = 0;
    float sourceAccentTimer = 0;
    float editorMessageTimer = 0;
    float snapTimer = 0;
    bool snapDragActive = false;
    bool allTubesSolved = false;
    // Finished and forgotten once the map has faded out.
    GameFieldController* mapWaitingController = nullptr;

    // --- what the bonus, reshuffle, text and start controllers drive ---
    // The glow a BonusChipLighter gives each bonus, and whether one runs.
    float bonusGlow[4] = {0, 0, 0, 0};
    bool bonusGlowing[4] = {false, false, false, false};
    // The start sequence's intro: the menu widgets wait on it.
    bool introRunning = false;
    // Set when a FieldMover ends on whole pixels.
    bool viewSettled = false;
    // The start sequence's values for the field's drawing: the squares' and
    // the game screen's alpha, the map's fade, its receiver signs' fade, its
    // zoom, and the magnified view offset.
    float squaresAlpha = 1;
    float gameScreenAlpha = 1;
    float mapFade = 1;
    float receiverSignFade = 1;
    float mapZoom = 1;
    FPoint zoomedScroll;
    // The menu stays hidden while held; the start sequence's pause runs from 0 on.
    bool menuHeld = false;
    float startPauseTimer = -1;

    // --- drawing: the draw order, the board layers, the chain, the energy
    // layer, the bonus items and the post effects ---

    // The draw order's steps (GameFieldDraw.cpp).
    void DrawFeature(Feature feature, FeatureDrawPass pass);
    // By style texture slot (strata, transh, bg_bottom, bg_middle, bg_top, bg_empty).
    Color StyleColour(int slot) const;
    IPoint CellUnderMouse() const;
    void ApplyFieldTransform();
    // Visible decorations of layers fromLayer .. toLayer; layer 0 is never drawn.
    void DrawDecorations(int fromLayer, int toLayer);
    void DrawEditorBoardOverlays(const IPoint& hover);
    void DrawEditorScreenOverlays(const IPoint& mouse);
    // The help text's box at the mouse, pulled left to end at 798.
    static IRect HelpTextBox(const IPoint& mouse, int textWidth, int fontHeight);
    // The steps a bonus item of the kind hits in; none outside 0 .. 7.
    static const std::vector<IPoint>& BonusDirections(int kind);
    void DrawReceivers();
    // 1 resting, 2 falling, 4 falling and moving, 8 moving.
    static int ChipClass(const Square& square);
    void DrawChipClass(const IRect& range, int chipClass);
    void DrawFloor(const IRect& range);
    void DrawEarthLayers(const IRect& range);
    void DrawEarthEdges(const IRect& range);
    void DrawBorder(const IRect& range);
    static std::array<int, 2> BorderPiecesOfSum(int sum);
    // Board-table position (x, y): no square, earth or invisible.
    bool IsBorderClosed(int x, int y) const;
    struct BorderCut {
        bool cut = false;
        float alpha = 1;
    };
    // The cut of a border side next to the tube piece at table position (x, y), facing the direction.
    BorderCut TubeCut(int x, int y, int direction) const;
    std::array<BorderCut, 4> BorderCuts(int piece, int x, int y) const;
    static void DrawBorderSheetCell(Render::Texture* sheet, int cell, const FRect& part, float x, float y);
    void DrawBorderPieceCut(Render::Texture* sheet, int piece, const std::array<BorderCut, 4>& cuts, float x, float y);
    bool HasTubes() const;
    void DrawMapPieces();
    static int ChainLinkDirection(const IPoint& from, const IPoint& to);
    void DrawChain(const std::vector<IPoint>& cells, float alpha, float speed);
    void DrawChainEndGlow();
    void DrawReceiverArrow();
    // The editor's grid and minimap, and the receiver rectangles (borders
    // included) they test (FieldEditorOverlays.cpp).
    void DrawEditorGrid();
    void DrawEditorMinimap();
    bool IsSquareInReceiver(const IPoint& cell) const;
    bool IsPointInReceiver(const FPoint& point) const;

    // The energy layers and the bonus items (FieldEnergyLayer.cpp).
    // The caustics frame for the half-speed clock: nearest(frac(t2) x 31).
    static int EnergyFrameIndex(float t2);
    void DrawEnergyLayer(int layer);
    // "EnergyHaze" set up over the prepared picture and its stages, and undone.
    void BeginHaze(Render::RenderTargetHolder& picture);
    void EndHaze();
    void DrawSquareExterns();
    void DrawSquareExtern(int kind, float spread);
    // The distance of bonus item arrow i from the centre.
    static float ExternArrowDistance(float time, int i, float spread, float c);

    // Post effects (FieldPostEffects.cpp).
    void InitPostEffects();
    void ReleasePostEffects();
    // Step 21 of the update: the waves age by dt (0 while paused or held),
    // the field is drawn into target A, then the three passes run.
    void RunPostEffectFrame(float dt);
    void RunWavePass();
    // The parts of target A (in its pixels, within its rectangle) that the
    // wave's pass changes by a thousandth of a texel or more: the ring's band
    // less the square inside it; none when the wave is too faint or off screen.
    std::vector<IRect> WaveBand(const FieldWave& wave);
    void RunLongChainRingPass();
    void RunCompletionPass();
    void PresentPostEffects();
    // The scene A, the spare B, the distortion D and the prepared field picture.
    // kHazeBack is the energy haze's spare: layer 1's picture while it is prepared.
    enum PostTargetIndex { kTargetA = 0, kTargetB, kTargetD, kHazeTarget, kHazeBack, kPostTargetCount };
    Render::RenderTargetHolder* PostTarget(int index) const;
    // The holders, without targets: those come on first use on the main thread.
    void MakePostHolders();
    void DrawDistortedScene(Render::ShaderProgram* shader);
    void SwapSceneTargets();
    // "DrawBonus": bonus item 0 .. 7 at the current origin, with the field clock
    // taken from "timer" when given; other kinds draw nothing.
    void DrawBonusMessage(const Message& message);
    std::unique_ptr<Render::RenderTargetHolder> postHolders[kPostTargetCount];
    bool postEffectsAvailable = false;
    Render::ShaderProgram* waveShader = nullptr;
    Render::ShaderProgram* hazeShader = nullptr;
    Render::ShaderProgram* ringShader = nullptr;
    Render::ShaderProgram* completionShader = nullptr;
    Render::VolumeTexture* noiseVolume = nullptr;
    Render::Texture* hazeDistortion = nullptr;
    Render::Texture* energyNullMask = nullptr;
    Render::Texture* ringNormal = nullptr;
    // The level end's distortion effects, drawn only by the completion pass.
    EffectsContainer completionEffects;
    // Counters the tests read.
    int postFrames = 0;
    // Of those, the frames whose field was drawn straight to the screen.
    int straightFrames = 0;
    int wavePassesRun = 0;
    int ringPassesRun = 0;

    // Drawing state.
    bool drawingIntoPostTarget = false;
    // Set by the post-effect frame: whether a pass runs over target A, and
    // when none does, that the field is drawn to the screen without A.
    bool scenePassesRun = false;
    bool drawsStraight = false;
    // The last screen draw had an opaque white tint and no world transform.
    bool screenDrawPlain = true;
    bool energyHazeOn = false;
    bool hazeReady = false;
    // Set while step 21 draws the energy layers through "EnergyHaze".
    bool hazePass = false;
    // The background pass of step 21: the haze's field pictures, the last one
    // in kHazeTarget for the draw's step B1.
    void PrepareHazePictures();
    // The prepared picture the energy of the layer distorts.
    Render::RenderTargetHolder* HazePicture(int layer) const;
    // Everything the haze's pictures are drawn from, as bytes; false when they
    // hold something that moves on its own (decorations behind the field,
    // tubes, fish or effects in the water), which is never kept.
    bool HazeInputs(std::vector<unsigned char>& key);
    // The inputs of the pictures in kHazeTarget, and the earth counts their
    // floor gave; while the inputs stay equal the pictures are kept.
    std::vector<unsigned char> hazeKey;
    std::vector<unsigned char> hazeKeyNow;
    int hazeEarthCounts[4] = {};
    // kHazeTarget still holds the pictures of hazeKey (not drawn into target A).
    bool hazePictureKept = false;
    // The last frame drew the haze's pictures rather than keeping them.
    bool hazeDrawnLastFrame = false;
    // Target A is begun and already holds the field's picture (draw step B1 done).
    bool hazeInScene = false;
    // kHazeTarget holds layer 0's picture without its energy: the screen draw
    // copies it and draws the energy over it through the haze.
    bool hazeEnergyOnScreen = false;
    // Whether layer 1's energy or the tubes' glass lie over layer 1's picture.
    bool HazeLayerOneDraws() const;
    // Frames whose haze pictures were drawn, those of them with layer 1's
    // picture, and those that kept the last pictures.
    int hazeDraws = 0;
    int hazeLayerOneDraws = 0;
    int hazeKeeps = 0;
    // The whole picture at (0, 0), blending and the alpha test off.
    static void CopyPicture(Render::RenderTargetHolder& picture);
    // Whether CopyPicture into the target writes every one of its pixels, so
    // that its clear can be left out.
    static bool CopyCovers(Render::RenderTargetHolder& target);
    // The haze's time inputs at the last frame, which move every frame in
    // play: while they move the pictures are drawn again without a key.
    float hazeTimes[2] = {};
    bool hazeTimesKnown = false;
    float moverAlpha = 1;
    // Squares of the draw range per earth level without feature links, counted by the floor.
    int earthCounts[4] = {};
    // The editor's choices and overlays.
    int bonusItemChoice = -1;
    IPoint bonusItemAnchor{-1, -1};
    int bonusPowerChoice = 3;
    int receiverKindChoice = -1;
    bool rightPanelShown = false;
    // The editor's help text, shown while helpFade is above 0.
    std::string helpText;
    float helpFade = 0;
    float dimValue = 0;
    // The receiver arrow's state.
    float arrowFade = 1;
    float arrowFade2 = 1;
    float arrowAngle = 0;
    FPoint arrowPosition;
    // The level map's pieces drawn on the field: source in the map picture,
    // destination in field pixels and drawing mode.
    struct FieldMapPiece {
        IRect source, destination;
        int mode = 0;
    };
    std::vector<FieldMapPiece> mapPieces;
    Render::Texture* mapPiecesPicture = nullptr;

    // --- play statistics, the level log and the developer overlays ---

    // The statistics table (GameFieldStatistics.cpp): one row per level 0 .. 63.
    static constexpr int kStatisticsLevels = 64;
    // The captions, each followed by "; ", in UTF-8; the file holds them in
    // Windows-1251.
    static std::string StatisticsHeader();
    static std::string StatisticsSummaryHeader();
    // One row of the table, its fields in file order. A plain record: a table
    // of 64 rows is read, merged and written whole on every level end.
    struct StatisticsRow {
        int level = 0;                 // "Level"
        std::string levelName;         // "LevelName"
        std::string completed = "-";   // "Completed"
        // "LevelTime", "PlayerTime", "PercentTime", "NumTrys", "FieldLength",
        // "TotalSquares".
        std::array<int, 6> times{};
        std::array<int, 10> chains{};  // "NumberOfChain3" .. "NumberOfChain12"
        int restarts = 0;              // "NumRestart"
        bool operator==(const StatisticsRow& o) const
        {
            return level == o.level && levelName == o.levelName && completed == o.completed && times == o.times &&
                   chains == o.chains && restarts == o.restarts;
        }
    };
    // The 21 fields of the row, each followed by ';'. A level never played
    // (no name, "-", every count 0) leaves its chain sum empty.
    static std::string FormatStatisticsRow(const StatisticsRow& row);
    // Fields read as "%d" reads them; missing ones give 0 or "".
    static void ParseStatisticsRow(StatisticsRow& row, const std::string& line);
    static StatisticsRow EmptyStatisticsRow(int level);
    // The 64 rows of a file's text: empty rows, with every parsed line of a
    // level 0 .. 63 in its place.
    static std::vector<StatisticsRow> ReadStatisticsRows(const std::string& text);
    // The whole file: the header in Windows-1251, then the 64 rows.
    static std::string StatisticsFileText(const std::vector<StatisticsRow>& rows);
    // "Result.csv"'s text from the texts of the players' files.
    static std::string StatisticsSummaryText(const std::vector<std::string>& files);
    // "<save folder>/Log/CommonLog/<unique name>_<NameId>.csv"; "" when there
    // is no game state or the unique name is refused.
    std::string StatisticsFilePath();
    // "<save folder>/Log/log_<unique name>.xml", or "" likewise.
    std::string LevelLogPath();
    // Merges the field's values into the player's row of the current level.
    void WriteStatisticsRow();
    // "Result.csv" from every player's file in the folder's "Log/CommonLog/";
    // the form without a folder takes the game state's save folder. Reads
    // only files, so it may run on any thread; summaries run one at a time.
    static bool BuildStatisticsSummary(const std::string& saveFolder);
    static void BuildStatisticsSummary();
    // The level's element of the level log, last under the root.
    void WriteLevelLog(const std::string& name);

    // The overlays (GameFieldOverlays.cpp).
    struct OverlayText {
        IPoint at;
        std::string text;
    };
    // The developer overlay's lines at the mouse, in drawing order; refreshes
    // the shown level time.
    std::vector<OverlayText> DeveloperOverlayTexts(const IPoint& mouse);
    // Where the application prints its "fps" counter with rows of the step
    // ("mem" a step below, "draws" a step above): 550 while the rows fit.
    static int DeveloperCountersTop(int step);
    // Where the task queue prints its "Active task" line: the third row of the
    // overlay's left column, which the field leaves free.
    static IPoint ActiveTaskLinePlace();
    void DrawDeveloperOverlay();
    // The largest logValue, at least 0.
    float LargestLogValue() const;
    // The heat map's colour of a value: green for the smallest, red for the largest.
    static Color LogValueColour(float value, float largest);
    // The bonus records' labels, in drawing order, in field pixels.
    std::vector<OverlayText> BonusUsageTexts() const;
    void DrawBonusUsage();
    // The level time the overlay shows, in seconds.
    float shownLevelTime = 0;
    // --- the state file: a running level saved when the field is left and
    // restored when the book opens it again (GameFieldState.cpp) ---
    // The whole running level into the stream; false, with the field
    // unchanged, when a part of it could not be written so that it reads back.
    bool SaveState(FieldStateWriter& out);
    // The running level from the stream; false, with the check that failed in
    // `failure`, for a stream that is refused. Restored controllers reach the
    // controller manager only once every section has read.
    bool LoadState(FieldStateReader& in, std::string& failure);
    // The active player's state file; "" without a game state or for a
    // unique name that would leave the data folder.
    static std::string StateFilePath();
    // "SaveState": writes the file when the level may be saved, and sets the
    // player's "GameSaved" and "SaveLevel".
    void SaveStateMessage();
    // "LoadState": false when the file is missing or refused, after which the
    // level is the book's fresh one and "GameSaved" is false.
    bool LoadStateMessage();
    // The restored start's decorations, read again from the level file.
    void ReloadLevelDecorations();
    // A cell the header carries that nothing else uses.
    IPoint stateSpareCell{0, 0};
    // --- the game panel, the field tooltips and the receiver arrow ---

    // The panel and its time bar (GameFieldPanel.cpp).
    struct PanelBubble {
        FPoint position;  // x across the bar, y along it from its start
        int size = 2;
        float phase = 0, phaseSpeed = 0;
        float angle = 0, angleSpeed = 0;  // degrees
        float riseSpeed = 0;
        float alpha = 1;
    };
    static constexpr int kPanelBubbles = 15;
    void DrawPanel();
    void DrawTimeBar(float fraction);
    // The first receiver's time left over its limit; false without a
    // receiver. A limit of 0 or less gives 0.
    bool TimeBarFraction(float& fraction) const;
    // The first receiver's limit, 0 without one.
    float TimeBarLimit() const;
    bool IsMouseOverPanel() const;
    void ResetBubbles();
    void RespawnBubble(PanelBubble& bubble);
    void UpdateBubbles(float dt);
    // The time bar's picture placed at the window's right edge, hit where it is opaque.
    bool IsPointOnTimeBar(const IPoint& point) const;
    std::vector<PanelBubble> panelBubbles;
    // The fraction the bar was last drawn with.
    float timeBarFraction = 0;
    // The warning band's pulse, driven by the timer hand speed.
    float barClock = 0;

    // The three tooltips' texts (GameFieldTooltips.cpp).
    void UpdateTooltips(float dt);
    void UpdatePanelTooltip(float dt);
    void UpdateInfoTooltip(float dt);
    void UpdateFieldTooltip(float dt);
    // The text that explains the square under the mouse, null for none.
    const char* SquareTooltipText(const Square& square, const IPoint& mouse) const;
    const char* PuzzleTooltipText(const Square& square) const;
    // The press tells the field tooltip of its square.
    void NoteTooltipPress(const Square& square, const IPoint& point);
    bool IsSquareInReceiver(const Square& square) const { return IsSquareInReceiver(IPoint(square.col, square.row)); }
    // The fill last written to "BonusCharged", -1 none.
    float reportedBonusFill = -1;
    // The editor tooltip is helpText, shown while its timer helpFade is above
    // 0; a point with a negative x means the mouse.
    void ShowEditorTooltip(const std::string& text, IPoint point);
    void ClearEditorTooltip();
    IPoint editorTooltipPosition;

    // The receiver arrow's walk and smoothing (GameFieldArrow.cpp). The
    // arrow's x and y are arrowPosition, its near fade arrowFade2.
    struct ArrowSample {
        float x = 0, y = 0, angle = 0;
    };
    void ResetReceiverArrow();
    void UpdateReceiverArrow(float dt);
    float arrowFadeDir = -1;
    bool arrowMoving = true;
    std::vector<ArrowSample> arrowHistory;
    float arrowHistoryTimer = 0;
    // Energy receivers: "Effects/AltarsEffects.xml" is read into "Common"
    // before the first receiver loads its altar, unless the library holds its
    // effects already; a receiver whose rectangle leaves the board is refused.
    static void LoadAltarEffects();
    // The developer's reload: the altar pictures and effects anew, and every
    // receiver's sprites from them.
    void ReloadReceiverResources();
    static bool ReceiverOnBoard(const FieldReceiver& receiver);
    // --- the level editor's input and part mover, the level decorations,
    // and the developer and editor keys (GameFieldEditor.cpp,
    // GameFieldPartMove.cpp, GameFieldDecorations.cpp, GameFieldKeys.cpp) ---

    // Tool ids of the editor.
    enum EditorTool {
        kToolEmpty = 0, kToolErase = 4, kToolSource = 5, kToolSnap = 6, kToolReceiver = 7, kToolAddDecoration = 8,
        kToolDecoration = 9, kToolFiles = 10, kToolChips = 11, kToolAddBonus = 12, kToolEditBonus = 13,
        kToolIce = 14, kToolStone = 15, kToolDebris = 16, kToolArrow = 17, kToolPanel = 18, kToolAddTube = 19,
        kToolEditTube = 20, kToolPreInstalled = 21, kToolBarrier = 22, kToolRings = 23, kToolBlocks = 24,
        kToolMovePart = 25, kToolLua = 26, kToolSpeed = 27, kToolInvisible = 28, kToolFake = 29, kToolBombs = 30,
    };
    // The editor's scroll reaches 8800 pixels on either axis.
    static constexpr int kEditorScrollLimit = 8800;
    // The help text of a tool, "" for none.
    static const char* ToolHelpText(int tool);
    // Columns and rows 0 .. 199: the editor makes squares only there.
    static bool IsEditorCell(const IPoint& cell)
    {
        return cell.x >= 0 && cell.y >= 0 && cell.x < kBoardSize && cell.y < kBoardSize;
    }
    // The editor's press, first the slider, the right panel and the toolbar:
    // true when one of them took it.
    bool EditorPressPanels(const IPoint& p);
    // Then the tool at the cell: true when the press goes on to the field's
    // square steps.
    bool EditorPressCell(const IPoint& p, const IPoint& cell, bool rightButton);
    void EditorMouseMove(const IPoint& p);
    void EditorMouseUp(const IPoint& p);
    void EditorMouseWheel(int delta);
    // The decoration sliders' texts: angle, the selection's scale and depth.
    void RefreshSliderCaptions();
    // The left button's tool at the cell; p in screen pixels.
    bool ApplyEditorTool(const IPoint& p, const IPoint& cell);
    void ApplyEditorErase(const IPoint& p, const IPoint& cell);
    // The table from the square vector, keeping the arrow cells of the mask;
    // the outline too when asked.
    void RebuildBoardIndex(bool withOutline);
    // The receiver holding the square, then the first of its tube, barrier,
    // rings and blocks links, else its pre-installed chip: true when one went.
    bool EraseSquareFeatures(Square& square, bool fully);
    // The index of the receiver whose rectangle holds the cell, -1 none.
    int ReceiverIndexAt(int col, int row) const;
    bool DeleteReceiverAt(int col, int row);
    // Tool 7: selects, makes or reshapes a receiver; true when a side bit changed.
    bool EditReceiverAt(const IPoint& cell, const FPoint& fieldPoint);
    // A new square at the cell, the index rebuilt; null outside the board.
    Square* AddEditorSquare(int col, int row);
    // The square at the cell out of the vector, its cell emptied in the board and the mask.
    void RemoveEditorSquare(int col, int row);
    // A square becomes debris with a random look.
    static void MakeDebris(Square& square);
    // The feature collection a feature tool edits, null for other tools.
    FieldFeatureCollection* FeatureOfTool(int tool) const;
    // Field pixels of a screen point.
    FPoint ScreenToFieldPoint(const IPoint& p) const;
    bool CanPlacePart(const IRect& part) const;
    // 0 when moved, 1 when refused.
    int MoveFieldPart(const IRect& part, const IPoint& offset);
    void NormaliseField();
    void DrawPartSelection();
    // The developer and editor keys.
    void KeyPressGroup1(int key, bool& ends);
    void KeyPressGroup2(int key);
    // The editor's and the developer's messages, after the play messages.
    void AcceptEditorMessage(const Message& message);
    // 'r': false with the box when the field does not hold one receiver.
    bool TestRunLevel();
    // 'c'.
    void EnterEditor();
    // PageUp/Home (+1) and PageDown/End (-1).
    void StepStyle(int step, bool openLevel);
    // The widget of a loaded layer; null, with one log line naming the message, otherwise.
    GUI::Widget* EditorWidget(const std::string& layer, const std::string& widget, const std::string& forMessage) const;
    // The decorations.
    void AddDecorationFromList();
    void AddDecoration(const std::shared_ptr<FieldDecoration>& decoration);
    void LinkSelectedDecoration();
    void SetDecorationClickMessage(const std::string& text);
    void DeleteSelectedDecoration();
    void ActivateDecorations(const Message& message);
    std::string SelectedDecorationName() const;
    void SortDecorations();
    void SelectDecorationAt(const IPoint& fieldPoint);
    // The decorations of "il1" .. "il64" from one level collection into another; false when either cannot be read.
    static bool CopyDecorations(const std::string& sourceFile, const std::string& targetFile);

    int tubeKindChoice = -1;
    int barrierKindChoice = -1;
    int helpIndex = -1;
    bool partSelecting = false;
    IRect partSource, partTarget;
    bool partBlocked = false;
    // The cell the editor's drag last painted, (-1, -1) none.
    IPoint editorPaintCell{-1, -1};
    // The energy speed the editor shows for its receivers.
    float editorEnergySpeed = 300;
    // The level-name title switch of key 'u'.
    bool showLevelTitle = false;
    // Times the decoration tool's z-level help was shown.
    int zLevelHelpShown = 0;
    bool sliderDragging = false;
    // The start-level title and the lose text, each while shown (GameFieldLetterTexts.cpp).
    void UpdateLetterTexts(float dt);
    void DrawLetterTexts();

protected:
    // What every constructor does first: the sentinel in every board entry,
    // a fresh pool, the grid walled, the feature collections the services
    // create, and the field made current.
    void InitBareField();

private:

    // Move search internals.
    struct SearchCell {
        int colour = -1;
        int used = 0;
        int visited = 0;
    };
    SearchCell& SearchGridCell(int areaCol, int areaRow);
    void ProbeCell(int i, int j, int from, std::vector<IPoint>& path);
    void RecordCandidate(const std::vector<IPoint>& path);
    bool TouchesEnergy(const IPoint& cell) const;
    float MoveHintWait() const;
    // Drops the chain being drawn (no chips are removed).
    void DropChain();
    void SelectLevelIndex(const std::string& name);
    template <class Qualifies, class Cost>
    void RunDistanceWaves(StartValueTable<float>& map, Qualifies qualifies, Cost cost);
    std::vector<SearchCell> searchGrid = std::vector<SearchCell>(kSearchGridSide * kSearchGridSide);
    SearchArea searchArea;
    long probeSteps = 0;
    std::set<std::pair<std::size_t, int>> chainKeys;
    static bool ReadLevelFile(const std::string& name, std::unique_ptr<char[]>& text);
    void ReadFeatureElements(const rapidxml::xml_node<char>& root);
    void ReadReceivers(const rapidxml::xml_node<char>& root);
    void KeepElement(const rapidxml::xml_node<char>* element, const char* name);
    void WriteKeptElement(TiXmlElement& root, const char* name) const;
    void ApplyLevelStyle(bool loadTextures);

    static std::atomic<GameField*> current_;
};
