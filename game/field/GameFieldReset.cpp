// The reset of the field's running state at every level start, restart and
// restore; the energy palette of the level's chapter; the scroll limits; and
// "ClearLevel", which empties the field before a level is read.

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "foundation/SplinePath.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/TText.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"

namespace {

// The Extras title is split when wider than this in the panel's font.
constexpr int kTitleWidth = 120;
constexpr const char* kTitleFont = "SmallTextInPanel";

// These characters only part the words. In a split title each run of them becomes one space, while
// a title that fits keeps them as they are.
bool IsTitleSeparator(char c)
{
    return c == ' ' || c == '/' || c == '\t' || c == ':' || c == ',' || c == '(' || c == ')';
}

}  // namespace

// The width is measured through the function passed in, so the split itself needs no font. A title
// that fits goes whole into first and leaves second empty.
void GameField::SplitExtrasTitle(const std::string& title, const std::function<int(const std::string&)>& width,
                                 std::string& first, std::string& second)
{
    first = title;
    second.clear();
    if (width(title) <= kTitleWidth)
        return;
    std::vector<std::string> words;
    std::string word;
    for (char c : title) {
        if (IsTitleSeparator(c)) {
            // Two separators in a row, as in ": ", must not yield an empty word.
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no separator after it and would be lost without this.
    if (!word.empty())
        words.push_back(word);
    first.clear();
    // Only the words are summed. With widths 50, 40 and 40 the sums are 50, 90 and 130; the third
    // exceeds 119, so two words stay on the first line. If the very first word is too wide, the
    // first line stays empty.
    int sum = 0;
    std::size_t i = 0;
    for (; i < words.size(); ++i) {
        sum += width(words[i]);
        if (sum > kTitleWidth - 1)
            break;
        first += words[i] + " ";
    }
    // Goes on from the word that did not fit. The second line has no width limit, and each word
    // leaves a space behind it on both lines.
    for (; i < words.size(); ++i)
        second += words[i] + " ";
}

void GameField::BuildLevelTitles()
{
    GameInfo* info = Info();
    if (info && info->IsExtras()) {
        std::string name;
        // If the layer or the widget is not there, the name stays empty and both title lines come
        // out empty.
        if (Core::gui.IsLayerLoaded("BookLayer"))
            if (Layer* layer = Core::gui.getLayer("BookLayer"))
                if (GUI::Widget* book = layer->getWidget("BookWidget"))
                    name = book->QueryState(Message("GetExtrasLevelName")).getData();
        SplitExtrasTitle(
            name, [](const std::string& text) { return Render::GetTextWidthInFont(text, kTitleFont); }, levelTitle[0],
            levelTitle[1]);
        return;
    }
    // Four levels in a row share a name: numbers 0 to 3 use LevelName0 and number 5 uses
    // LevelName1. The number shown counts from 1, so 5 is shown as 6.
    levelTitle[0] = Core::resourceManager.GetText("LevelName" + std::to_string(levelNumber / 4)).ToString();
    levelTitle[1] = Core::resourceManager.GetText("Level").ToString() + " " + std::to_string(levelNumber + 1);
}

void GameField::QueueBonusTutorial()
{
    GameInfo* info = Info();
    // L counts from 1, and without a GameInfo it is 1, which is below every entry of the table.
    const int L = (info ? info->GetLevel() : 0) + 1;
    auto shown = [info](const char* hint) { return info && info->IsHintShowed(hint); };
    std::string task;
    // A level whose name FindLevelIndex does not find goes straight to ShowBonus3; once that has
    // been shown, the table decides as for other levels.
    if (info && info->FindLevelIndex(levelName) == -1 && !shown("ShowBonus3")) {
        task = "ShowBonus3";
    } else {
        // Sorted by level, and the first hint reached but not yet shown wins. At L 12 with only
        // ShowBonus0 shown, ShowBonus1 is queued and ShowBonus2 waits for a later call.
        static const struct {
            int from;
            const char* hint;
        } tutorials[] = {{3, "ShowBonus0"}, {7, "ShowBonus1"}, {11, "ShowBonus2"}, {15, "ShowBonus3"}};
        for (const auto& tutorial : tutorials)
            if (L >= tutorial.from && !shown(tutorial.hint)) {
                task = tutorial.hint;
                break;
            }
    }
    if (!task.empty()) {
        if (taskQueue)
            taskQueue->QueueTask("", task);
        startSoundOff = true;
    }
    // The first level's tutorial opens the source itself.
    const bool extras = info && info->IsExtras();
    // The message hangs on the last task in the queue, so the tutorial must be queued before it
    // for the source to open after the tutorial.
    if (!(L == 1 && !extras) && taskQueue)
        taskQueue->AddFinishMessageToLastTask(Message("OpenEnergySource"));
}

// Expects a level that has been read: squares, receivers and energySource are used here but not
// loaded. The restored flag decides whether the energy goes on running or waits for the source to
// be opened.
void GameField::Reset()
{
    // 1.
    receiverVisible = false;
    levelClock = 0;
    timeUpChannel = -1;
    achievements.Reset();
    // 2.
    if (FieldServices::Get().faerieWidget)
        if (FieldFaerieWidget* faerie = FieldServices::Get().faerieWidget())
            faerie->Reset();
    // 3.
    paused = true;
    levelMap.shown = false;
    bonusInfoCell = IPoint(-1, -1);
    timerRate = 1;
    timeSinceStart = 0;
    energyLevel = 0;
    energyActivity = 0;
    stillnessTime = 0;
    hintIdleTime = 0;
    timeUpStarted = false;
    timeOutPlayed = false;
    sourceAccentEnabled = true;
    hintShowing = false;  // the squares keep their shifts while it is set
    // 4.
    ClearPossibleChains();
    // 5. The field's own list reaches controllers still waiting for the
    // manager's next attach; the update deletes the active ones.
    StopFieldControllers();
    // 6.
    arrowHidden = false;
    headNearReceiver = false;
    cameraAdjusted = false;
    cameraTarget = FPoint();
    smoothedTarget = FPoint();
    GameInfo* info = Info();
    // The limit keeps the name index in BuildLevelTitles between 0 and 15. Without a GameInfo the
    // field counts as level 0.
    levelNumber = std::clamp(info ? info->GetLevel() : 0, 0, 63);
    // 7.
    firstPressDone = false;
    blockCount = 0;
    lost = false;
    musicRestoreRamp = -1;
    loseTextShown = false;
    // 8.
    for (Square& square : squares)
        square.vanish = 1;
    chipsVanish = false;
    // 10.
    if (taskQueue)
        taskQueue->AcceptMessage(Message("Stop"));
    // 11. Energy stays closed until the source opener hits the source.
    energyStarted = false;
    // A restored field goes on with its energy running and gets no tutorial. Otherwise
    // QueueBonusTutorial follows, and the "Stop" above has to come first or it would reach the
    // newly queued task.
    energyClosed = !restored;
    if (restored) {
        energyStarted = true;
        startSoundOff = true;
    } else {
        // 12.
        QueueBonusTutorial();
    }
    // 13.
    levelMap.progress = 0;
    dimOverlay = false;
    won = false;
    levelEnding = false;
    blockCount = 0;
    activeBonus = -1;
    previousBonus = -1;
    arrowShown = true;
    ResetReceiverArrow();
    dragging = false;
    chain.clear();
    fieldMoving = false;
    // 14.
    if (!receivers.empty() && receivers.front()) {
        // Only the first receiver has its timer put back to the full limit; it is also the one
        // whose time the developer's slider shows.
        FieldReceiver& receiver = *receivers.front();
        receiver.timerRunning = false;
        receiver.activated = false;
        receiver.fadeTime = 0;
        receiver.timer = receiver.timeLimit;
    }
    // 15.
    if (HasEnergySource()) {
        // Puts the source's square at the middle of the view. The limits then centre a field that
        // is smaller than the view, whatever the source asks for.
        scroll = FPoint(ClampScrollX(static_cast<float>(energySource.x * kSquareSize - FieldViewRect.width / 2)),
                        ClampScrollY(static_cast<float>(energySource.y * kSquareSize - FieldViewRect.height / 2)));
    } else {
        scroll = FPoint();
    }
    // The head waits at the source until UpdateSquares finds a square with energy and moves it
    // there.
    energyHead = energySource;
    lastCameraHead = energySource;
    // 16.
    BuildLevelTitles();
    // 17.
    if (selectedDecoration) {
        // The decoration must be deselected while the pointer still holds it.
        selectedDecoration->Deselect();
        selectedDecoration.reset();
    }
    // 18.
    ReadGameMaps();
    // Last: every start and restart shows the level's pre-installed chips.
    if (features[kPreInstalledChips])
        features[kPreInstalledChips]->Apply();
}

// The names are gathered before the first kill, so the walk over controllers is over when
// KillController may change that list. Null entries are skipped.
void GameField::StopFieldControllers()
{
    std::vector<std::string> names;
    for (const GameFieldController* controller : controllers)
        if (controller)
            names.push_back(controller->name);
    for (const std::string& name : names)
        KillController(name);
    Core::kernel.Update(0);
}

namespace {

// The used span first .. last (in squares) inside a view of viewSize pixels.
float ClampScroll(int first, int last, float value, int viewSize, float zoom)
{
    // Both ends belong to the span. A span that fits is centred and the value is ignored: 400 used
    // pixels in a view of 600 start the scroll 100 pixels before the first square. A wider span
    // keeps the value as given.
    const int usedPixels = (last - first + 1) * kSquareSize;
    float result = value;
    if (usedPixels <= viewSize)
        result = static_cast<float>(first * kSquareSize) + static_cast<float>(usedPixels - viewSize) * 0.5f;
    // A zoomed view shows only viewSize / zoom pixels, so its start moves on to keep the same
    // centre. At zoom 2 and 600 pixels the shift is (0.5 - 0.25) * 600 = 150. The test for zoom
    // above 0 prevents a division by zero.
    if (zoom != 1.0f && zoom > 0.0f)
        result += (0.5f - 1.0f / (2.0f * zoom)) * static_cast<float>(viewSize);
    return result;
}

}  // namespace

float GameField::ClampScrollX(float x) const
{
    // These values describe an empty span: -1 - 0 + 1 gives 0 used pixels.
    int firstColumn = 0, firstRow = 0, lastColumn = -1, lastRow = -1;
    UsedBounds(firstColumn, firstRow, lastColumn, lastRow);
    return ClampScroll(firstColumn, lastColumn, x, FieldViewRect.width, zoom);
}

float GameField::ClampScrollY(float y) const
{
    int firstColumn = 0, firstRow = 0, lastColumn = -1, lastRow = -1;
    UsedBounds(firstColumn, firstRow, lastColumn, lastRow);
    return ClampScroll(firstRow, lastRow, y, FieldViewRect.height, zoom);
}

void GameField::BuildEnergyPalette(int chapter)
{
    GameInfo* info = Info();
    // With -1 the chapter follows from the current level, at 8 levels a chapter in the Extras and
    // 16 otherwise. Level 20 is chapter 2 in the Extras and chapter 1 elsewhere.
    if (chapter == -1) {
        const int level = info ? info->GetLevel() : 0;
        chapter = info && info->IsExtras() ? level / 8 : level / 16;
    }
    chapter = std::clamp(chapter, 0, 3);
    // A chapter's set holds six colours: two limits between which keys are drawn, the colour the
    // palette ends on, and three for the shader.
    const Color* set = energyColorSets[chapter];
    const Color& min = set[0];
    const Color& max = set[1];
    const Color& fin = set[2];
    // Three colours of four channels fill twelve floats, scaled from 0..255 to 0..1.
    for (int c = 0; c < 3; ++c) {
        const Color& colour = set[3 + c];
        energyShaderColours[c * 4 + 0] = colour.r / 255.0f;
        energyShaderColours[c * 4 + 1] = colour.g / 255.0f;
        energyShaderColours[c * 4 + 2] = colour.b / 255.0f;
        energyShaderColours[c * 4 + 3] = colour.a / 255.0f;
    }

    const float mins[4] = {static_cast<float>(min.r), static_cast<float>(min.g), static_cast<float>(min.b),
                           static_cast<float>(min.a)};
    const float maxs[4] = {static_cast<float>(max.r), static_cast<float>(max.g), static_cast<float>(max.b),
                           static_cast<float>(max.a)};
    const float fins[4] = {static_cast<float>(fin.r), static_cast<float>(fin.g), static_cast<float>(fin.b),
                           static_cast<float>(fin.a)};
    SplinePath<float> curves[4];
    for (int c = 0; c < 4; ++c) {
        // Red, green and blue each draw their own number of keys, so they rise and fall at
        // different places; a fraction of 0.5 gives 2 + 1 = 3. Alpha has 5 each time. The palette
        // therefore differs from call to call.
        const int keys = c < 3 ? 2 + static_cast<int>(3.0f * math::RandFraction()) : 5;
        for (int k = 0; k < keys; ++k)
            curves[c].addKey(mins[c] + math::RandFraction() * (maxs[c] - mins[c]));
        // The final key is not random, so all four curves run towards the same end colour. The
        // gradients are calculated after it because they depend on the full set of keys.
        curves[c].addKey(fins[c]);
        curves[c].CalculateGradient(false);
    }
    // The Hermite curves may overshoot below the smallest key: a negative
    // channel would wrap in the colour's byte.
    // A little above the value before truncating: a curve between equal keys
    // sums to a hair below them in floats and would lose one.
    auto channel = [&curves](int c, float t) {
        const int value = static_cast<int>(curves[c].getGlobalFrame(t) + 1e-3f);
        return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    };
    for (int i = 0; i < 256; ++i) {
        // Dividing by 255, not 256, makes the last entry fall exactly on the end of the curves.
        const float t = static_cast<float>(i) / 255.0f;
        energyPalette[i] = Color(channel(0, t), channel(1, t), channel(2, t), channel(3, t));
    }
}

// Unlike Reset, this drops the content itself: decorations, board, features, receivers and
// controllers. The used size goes back to the whole board.
void GameField::ClearLevel()
{
    scroll = FPoint();
    usedWidth = kBoardSize;
    usedHeight = kBoardSize;
    // Resources are released while the list still holds the decorations; clearing it first would
    // leave nothing to walk over.
    for (const std::shared_ptr<FieldDecoration>& decoration : decorations)
        if (decoration)
            decoration->ReleaseResources();
    decorations.clear();
    ClearBoard();
    ResetEnergyPool();
    WallEnergyGrid();
    for (Feature feature : {kSnapGadgets, kBarriers, kBlocksPuzzles, kRingsPuzzles, kTubesPuzzles})
        if (features[feature])
            features[feature]->Clear();
    ClearPossibleChains();
    for (Feature feature : {kEnergySpeedFields, kLuaFields, kBombFields})
        if (features[feature])
            features[feature]->Clear();
    DeleteReceivers();
    ReleaseOutline();
    ResetEnergyPool();
    if (selectedDecoration) {
        selectedDecoration->Deselect();
        selectedDecoration.reset();
    }
    // The receivers are gone by now, so an index kept from before would point at none of them.
    selectedReceiver = -1;
    // The same two steps as in StopFieldControllers, but with no kernel update after the kills.
    std::vector<std::string> names;
    for (const GameFieldController* controller : controllers)
        if (controller)
            names.push_back(controller->name);
    for (const std::string& name : names)
        KillController(name);
    KillAllEffects();
}
