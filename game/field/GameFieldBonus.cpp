// The bonus panel: four indicators filled by chains of their chip kinds, and
// the shovel, bomb, swap and reshuffle they give once full.

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/Random.h"
#include "game/field/FieldSounds.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "gui/WidgetCursor.h"
#include "game/state/GameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

// Turns chains of chips into charges for four bonuses and spends those charges on the field. A
// chain goes through AddBonusForChain, which starts a controller; StartBonusFilling then moves the
// target level and FinishBonusFilling settles the level and marks a full indicator ready.
// ClickBonus takes a ready indicator in hand by setting activeBonus, after which ApplyBonusAt or
// PressSwapBonus picks the cell and calls the DoBonus method that does the work. The hover flags
// that ClickBonus reads come from HoverBonusPanel, so the hover pass has to run before a click.
// BuildBonusPanel must come first, since the list holds no indicators until then. The update and
// draw methods read the same indicators, together with activeBonus, previousBonus and
// selectionPhase, to animate the panel and the picture that follows the mouse.
constexpr float kPi = 3.14159265358979f;

// Without a GameInfo the value is dropped silently, and PlayerBool then answers with its fallback.
void SetPlayerBool(const std::string& name, bool value)
{
    if (GameInfo* info = GameField::Info())
        info->SetLocalBool(name, value);
}

// A picture of the resource lists; null when none names it (the panel then
// leaves it out).
Render::Texture* ListedTexture(const std::string& id)
{
    return Core::resourceManager.HasTexture(id) ? Core::resourceManager.GetTexture(id) : nullptr;
}

bool PlayerBool(const std::string& name, bool fallback)
{
    GameInfo* info = GameField::Info();
    return info ? info->GetLocalBoolOrDef(name, fallback) : fallback;
}

}  // namespace

// Kinds repeat in groups of five, and the first four of a group feed indicators 0 to 3. Kind 7
// gives 7 % 5 - 1 = 1; kinds 5, 10 and 15, and anything outside 1 to 19, give -1, which callers
// must test before using it as an index.
int GameField::BonusIndexOfChip(int chipKind)
{
    if (chipKind < 1 || chipKind > 19 || chipKind % 5 == 0)
        return -1;
    return chipKind % 5 - 1;
}

void GameField::BuildBonusPanel()
{
    static const IPoint kPositions[4] = {IPoint(438, 41), IPoint(528, 41), IPoint(618, 41), IPoint(706, 41)};
    static const Color kTints[4] = {Color(51, 255, 51), Color(255, 10, 10), Color(13, 207, 222), Color(20, 85, 255)};
    static const char* const kFirstUse[4][2] = {
        {"FirstUseShovel", ""}, {"FirstUseBomb", ""}, {"FirstUseSwap1", "FirstUseSwap2"}, {"", ""}};

    GameInfo* info = Info();
    int count = 0;
    // The search runs from the top, so the highest hint already shown decides the count: with
    // ShowBonus2 shown, count is 3 and indicators 0 to 2 are in use, whether or not the lower
    // hints were shown. Without a GameInfo the count stays 0.
    for (int i = 3; i >= 0 && info; --i)
        if (info->IsHintShowed("ShowBonus" + std::to_string(i))) {
            count = i + 1;
            break;
        }
    const IPoint offset = GetLayerOffset();
    bonusIndicators.assign(4, BonusIndicator());
    for (int i = 0; i < 4; ++i) {
        BonusIndicator& b = bonusIndicators[static_cast<std::size_t>(i)];
        const std::string id = "IBonus" + std::to_string(i + 1);
        b.small = ListedTexture(id + "Small");
        b.fillPicture = ListedTexture(id + "Fill");
        b.filledShadow = ListedTexture(id + "FilledShadow");
        b.filled = ListedTexture(id + "Filled");
        b.cut = ListedTexture("IBonusCut");
        b.emptyBack = ListedTexture("IBonusEmptyBack");
        b.emptyFront = ListedTexture("IBonusEmptyFront");
        b.bubbles.texture = ListedTexture("Bubble");
        b.firstUseText1 = kFirstUse[i][0];
        b.firstUseText2 = kFirstUse[i][1];
        b.inUse = i < count;
        b.position = IPoint(kPositions[i].x + 2 * offset.x, kPositions[i].y + 2 * offset.y);
        b.tint = kTints[i];
        // A negative time is a wait before the first shine. UpdateBonusPanel adds half of dt at
        // this stage, so -0.3 lasts 0.6 seconds once the indicator is ready.
        b.pulseTime = -0.3f;
        // Each indicator owns its own copy of the effect, so finishing or resetting one leaves the
        // others alone. The copy may be null, hence the checks wherever it is used.
        b.effect = std::shared_ptr<ParticleEffect>(EffectLibrary::Instance().Copy("BonusComplete"));
        if (b.effect) {
            b.effect->Reset();
            b.effect->SetPosition(FPoint(static_cast<float>(b.position.x), static_cast<float>(b.position.y)));
            b.effect->Finish();
        }
        b.bubbles.centre = FPoint(static_cast<float>(b.position.x), static_cast<float>(b.position.y));
    }
}

void GameField::AddBonusForChain(int chipKind, int length)
{
    GameInfo* info = Info();
    const GameInfo::BalanceValues balance = info ? info->GetBalanceValues() : GameInfo::BalanceValues();
    // Chains shorter than the balance minimum add nothing and leave lastFilledBonus as it was.
    if (length < balance.MinIncBonusSeqLength)
        return;
    const int index = BonusIndexOfChip(chipKind);
    if (index < 0)
        return;
    // Recorded before the checks below, so it also names an indicator that is already full or not
    // yet in use.
    lastFilledBonus = index;
    if (index >= static_cast<int>(bonusIndicators.size()))
        return;
    BonusIndicator& b = bonusIndicators[static_cast<std::size_t>(index)];
    if (b.ready || !b.inUse)
        return;
    const float k = info ? info->GetAddBonusK(index, levelNumber) : 0.0f;
    const float from = b.fill;
    // The sum starts from targetFill, not from fill, so a chain made while an earlier filling is
    // still running is not lost. With fill 0.2, targetFill 0.5, k 0.02 and length 5, the filling
    // runs from 0.2 to 0.6. The result is left unclamped here; the two filling methods cap it at
    // 1.
    const float to = b.targetFill + k * static_cast<float>(length);
    // Restart has to come before the stop below: a single chain that fills an empty indicator must
    // still end with its bubbles stopped.
    if (from == 0)
        b.bubbles.Restart();
    if (to >= 1)
        b.bubbles.stopped = true;
    CreateController(FieldServices::Get().controllers.IBonusAdding, index, from, to, this);
}

// Moves the target alone. The fill level is left to FinishBonusFilling, and the new target is what
// the next call of AddBonusForChain builds on.
void GameField::StartBonusFilling(int index, float from, float to)
{
    (void)from;
    if (index < 0 || index >= static_cast<int>(bonusIndicators.size()))
        return;
    bonusIndicators[static_cast<std::size_t>(index)].targetFill = std::min(1.0f, to);
}

void GameField::FinishBonusFilling(int index, float to)
{
    if (index < 0 || index >= static_cast<int>(bonusIndicators.size()))
        return;
    BonusIndicator& b = bonusIndicators[static_cast<std::size_t>(index)];
    // A filling that ends while this bonus is in hand must not touch fill or ready, or the
    // indicator would show a charge that is being spent.
    if (index == activeBonus) {
        b.inUse = true;
        return;
    }
    const bool full = to >= 1;
    to = std::min(1.0f, to);
    // The log entry, sound and effect belong to the change from not ready to ready; a second
    // filling that ends on a ready indicator skips them.
    if (full && !b.ready) {
        AddBonusLog(index, energyHead, IPoint(0, 0), true, false);
        FieldSounds::Play("BonusComplete");
        if (ParticleEffect* effect = overlayEffects.AddEffect("BonusComplete"))
            effect->SetPosition(FPoint(static_cast<float>(b.position.x), static_cast<float>(b.position.y)));
        const std::string name = "BonusReady" + std::to_string(index);
        // The saved flag makes the longer first-time period happen once per player and indicator:
        // 4 seconds for the first indicator, 2 for the others, counted down in UpdateBonusPanel.
        if (!PlayerBool(name, false)) {
            SetPlayerBool(name, true);
            b.firstReadyTime = index == 0 ? 4.0f : 2.0f;
        }
    }
    b.fill = to;
    b.shownFill = to;
    b.ready = full;
    b.inUse = true;
}

// Returns true when the click picked up a bonus or put one back with the left button. The right
// button also puts the active bonus back but returns false, as does a click on an indicator that
// is not ready.
bool GameField::ClickBonus()
{
    if (Core::Input::IsRightButtonDown()) {
        if (activeBonus >= 0 && activeBonus < static_cast<int>(bonusIndicators.size())) {
            BonusIndicator& b = bonusIndicators[static_cast<std::size_t>(activeBonus)];
            b.ready = true;
            b.fill = b.targetFill = 1;
            // The index is kept in a local because activeBonus is cleared before CancelBonus needs
            // it.
            const int cancelled = activeBonus;
            // previousBonus keeps the picture alive after activeBonus is cleared, so
            // DrawBonusCursor can show it travelling back to the panel.
            previousBonus = cancelled;
            activeBonus = -1;
            CancelBonus(cancelled);
        }
        return false;
    }
    for (int i = 0; i < static_cast<int>(bonusIndicators.size()); ++i) {
        BonusIndicator& b = bonusIndicators[static_cast<std::size_t>(i)];
        if (!b.inUse || !b.hovered)
            continue;
        if (i == activeBonus) {
            b.ready = true;
            b.fill = b.targetFill = 0;
            previousBonus = i;
            activeBonus = -1;
            CancelBonus(i);
            return true;
        }
        if (b.ready) {
            // Another bonus may still be in hand. It becomes ready again before the new one takes
            // its place, so its charge is not used up by the change.
            if (activeBonus >= 0 && activeBonus < static_cast<int>(bonusIndicators.size())) {
                BonusIndicator& before = bonusIndicators[static_cast<std::size_t>(activeBonus)];
                before.ready = true;
                before.fill = before.targetFill = 0;
            }
            b.ready = false;
            b.pulseTime = -0.3f;
            b.pulseStarted = false;
            b.fill = b.targetFill = 0;
            // The cursor picture starts its trip at the panel, and with previousBonus cleared
            // nothing is left to fly back if this bonus gets used.
            selectionPhase = 0;
            previousBonus = -1;
            activeBonus = i;
            // A negative x means that no first cell is chosen yet; PressSwapBonus and
            // DrawBonusCursor test the sign, not the exact value.
            swapFirstCell.x = -1;
            SelectBonus(i);
            return true;
        }
        b.pressedWhileEmpty = true;
    }
    return false;
}

// A half-drawn chain and the move hint are dropped, since the next press on the field belongs to
// the bonus.
void GameField::SelectBonus(int index)
{
    ResetChain();
    KillController("ShowMaybeMove");
    if (index >= 0 && index < static_cast<int>(bonusIndicators.size()))
        if (const std::shared_ptr<ParticleEffect>& effect = bonusIndicators[static_cast<std::size_t>(index)].effect)
            effect->Finish();
}

void GameField::CancelBonus(int index)
{
    FieldSounds::Play("CancelBonus");
    // Index 2 is the swap. Its first chip may already be picked and pulsing, so its shift and
    // pulse are cleared or it would go on moving after the cancel.
    if (index == 2 && swapFirstCell.x >= 0)
        if (Square* first = WritableSquare(swapFirstCell.x, swapFirstCell.y)) {
            first->shiftX = first->shiftY = 0;
            first->pulse = false;
        }
    if (FieldServices::Get().currentFaerie)
        if (FieldCurrentFaerie* faerie = FieldServices::Get().currentFaerie())
            faerie->Hide(false, false);
    if (index >= 0 && index < static_cast<int>(bonusIndicators.size()))
        if (const std::shared_ptr<ParticleEffect>& effect = bonusIndicators[static_cast<std::size_t>(index)].effect)
            effect->Reset();
    bonusInfoShown = false;
    if (fieldTooltip)
        fieldTooltip->Hide();
    bonusInfoCell = IPoint(-1, -1);
}

// Sets the flags that ClickBonus, UpdateBonusPanel and the drawing rely on. While the pause menu
// is open they keep their last values.
void GameField::HoverBonusPanel(const IPoint& point)
{
    if (IsPauseMenuOpen())
        return;
    for (BonusIndicator& b : bonusIndicators) {
        if (!b.inUse)
            continue;
        const int dx = point.x - b.position.x, dy = point.y - b.position.y;
        // 729 is 27 squared, so the pointer counts as over the indicator within 27 pixels of its
        // centre; comparing squares avoids a root.
        if (dx * dx + dy * dy < 729) {
            b.hovered = true;
            if (b.ready && GetCursor())
                GetCursor()->SetActive();
            continue;
        }
        b.hovered = false;
        b.pressedWhileEmpty = false;
        // A 16 by 16 box beside the indicator. For a centre at (438, 41) it covers x 412 to 427
        // and y 72 to 87. Its nearest corner is about 33 pixels from the centre, so it does not
        // overlap the circle tested above.
        const int rx = point.x - (b.position.x - 27), ry = point.y - (b.position.y + 30);
        b.overInfoButton = rx >= 1 && rx <= 16 && ry >= 1 && ry <= 16;
    }
}

void GameField::UpdateBonusPanel(float dt)
{
    for (BonusIndicator& b : bonusIndicators) {
        if (!b.inUse)
            continue;
        if (b.hovered && b.ready)
            b.hoverGlow = std::min(1.0f, b.hoverGlow + 8 * dt);
        else
            b.hoverGlow = std::max(0.0f, b.hoverGlow - 8 * dt);
        // The first shine runs at half speed and takes two seconds for pulseTime 0 to 1. After
        // that time runs at full speed and wraps at 8, which gives a one-second shine about every
        // eight seconds.
        if (b.ready) {
            if (!b.pulseStarted) {
                b.pulseTime += 0.5f * dt;
                if (b.pulseTime > 1)
                    b.pulseStarted = true;
            } else {
                b.pulseTime += dt;
            }
            if (b.pulseTime > 8)
                b.pulseTime = 0;
        }
        b.firstReadyTime = std::max(0.0f, b.firstReadyTime - dt);
        if (b.effect)
            b.effect->Update(dt);
        b.bubbles.centre = FPoint(static_cast<float>(b.position.x), static_cast<float>(b.position.y));
        b.bubbles.fill = b.fill;
        b.bubbles.Update(dt);
    }
    // The phase takes an eighth of a second each way. previousBonus is let go only when the phase
    // is back at 0, otherwise the returning picture would vanish on its way.
    if (activeBonus != -1) {
        selectionPhase = std::min(1.0f, selectionPhase + 8 * dt);
    } else {
        selectionPhase = std::max(0.0f, selectionPhase - 8 * dt);
        if (selectionPhase <= 0)
            previousBonus = -1;
    }
}

// --- using the bonuses ---

void GameField::AddBonusLog(int bonus, const IPoint& cell, const IPoint& second, bool first, bool used)
{
    bonusLog.push_back(BonusLogEntry{bonus, cell.x, cell.y, second.x, second.y, first, used});
}

void GameField::ApplyBonusAt(const IPoint& cell)
{
    const Square* square = GetSquare(cell.x, cell.y);
    // GetSquare is compared with the address of the sentinel, which stands for a cell that is not
    // there; its fields can still be read without a null check.
    const bool exists = square != &sentinel;
    if (activeBonus == 0) {
        if (exists && square->earth > 0 && square->IsTargetable(false, true) && square->ice == 0) {
            DoBonus1(cell.x, cell.y);
            SetPlayerBool("FirstUseBonus0", false);
            activeBonus = -1;
            return;
        }
        FieldSounds::Play("ChipWrongSelect");
        if (exists && !bonusInfoShown) {
            // The later tests overwrite the earlier ones, so stone wins over ice and ice over
            // missing earth. A square with ice 2 and earth 0 ends with Bonus1InfoText2. The text
            // is set once, until CancelBonus clears bonusInfoShown.
            std::string text;
            if (square->noChip || square->earth == 0)
                text = "Bonus1InfoText1";
            if (!square->noChip && square->ice > 0)
                text = "Bonus1InfoText2";
            if (!square->noChip && square->stone)
                text = "Bonus1InfoText3";
            if (!text.empty()) {
                bonusInfoShown = true;
                bonusInfoText = text;
                bonusInfoCell = cell;
            }
        }
        return;
    }
    if (activeBonus == 1) {
        // A square without a chip is still a valid bomb target when it carries one of these three
        // things.
        const bool linked = square->bonusItem >= 0 || square->barrier != -1 || square->tubePuzzle != -1;
        if (exists && (!square->noChip || linked)) {
            DoBonus2(cell.x, cell.y);
            SetPlayerBool("FirstUseBonus1", false);
            activeBonus = -1;
            return;
        }
        FieldSounds::Play("ChipWrongSelect");
    }
}

// Needs two presses: the first stores a cell, the second swaps if the chips differ. Pressing the
// stored cell again lets it go. Returns false, with the wrong-select sound, for a press that
// changes nothing in the choice.
bool GameField::PressSwapBonus(const IPoint& cell)
{
    const Square* square = GetSquare(cell.x, cell.y);
    const bool exists = square != &sentinel;
    // Ice is left out of this test on purpose of the branches below: a chip under ice cannot be
    // picked, but it gets its own text instead of the general one.
    const bool chipSquare = exists && square->chip >= 0 && square->chip != kDebrisChip && !square->noChip && !square->stone;
    if (chipSquare && square->ice == 0) {
        if (swapFirstCell.x < 0) {
            swapFirstCell = cell;
            SetPlayerBool("FirstUseSwap1", false);
            FieldSounds::Play("ChipSelect");
            return true;
        }
        if (cell == swapFirstCell) {
            if (Square* first = WritableSquare(cell.x, cell.y)) {
                first->shiftX = first->shiftY = 0;
                first->pulse = false;
            }
            swapFirstCell = IPoint(-1000, -1000);
            FieldSounds::Play("ChipSelect");
            return true;
        }
        // Two chips of the same kind are refused, and the first cell stays chosen so that another
        // second cell can be tried.
        if (GetSquare(swapFirstCell.x, swapFirstCell.y)->chip != square->chip) {
            DoBonus3(swapFirstCell, cell);
            // Cleared after the call because DoBonus3 takes swapFirstCell by reference and would
            // otherwise read the reset value.
            swapFirstCell.x = -1000;
            activeBonus = -1;
            SetPlayerBool("FirstUseSwap2", false);
            FieldSounds::Play("ChipSelect");
            return true;
        }
    } else if (exists && !bonusInfoShown) {
        std::string text;
        if (chipSquare && square->ice > 0)
            text = "Bonus3InfoText1";
        else if (square->noChip || square->stone || square->chip == kDebrisChip)
            text = "Bonus3InfoText2";
        if (!text.empty()) {
            bonusInfoShown = true;
            bonusInfoText = text;
            bonusInfoCell = cell;
        }
    }
    FieldSounds::Play("ChipWrongSelect");
    return false;
}

void GameField::DoBonus1(int col, int row)
{
    AddBonusLog(0, IPoint(col, row), IPoint(0, 0), false, true);
    HitSquareEarth(col, row, 0, true, true);
    FieldSounds::Play("DoBonus1");
    // The event numbers bonuses from 1, while the log and the indicator list count from 0.
    SendFieldEvent(Message("OnUseBonus", 1));
}

void GameField::DoBonus2(int col, int row)
{
    SendFieldEvent(Message("OnUseBonus", 2));
    AddBonusLog(1, IPoint(col, row), IPoint(0, 0), false, true);
    const FieldControllerCreators& make = FieldServices::Get().controllers;
    CreateController(make.DelaySendMessage, std::string("GameLayer"), std::string("GameField"),
                     Message("PlayBonus2Sample"), 0.0f, this);
    // A set, so that a column that loses several chips is refilled once, after the whole blast.
    std::set<int> columns;
    for (int dc = -2; dc <= 2; ++dc)
        for (int dr = -2; dr <= 2; ++dr) {
            const IPoint cell(col + dc, row + dr);
            if (!IsInsideUsedArea(cell))
                continue;
            // Taking off 0.1 lets in cells exactly two steps away: (2, 0) gives 1.9 and is hit,
            // (2, 1) gives about 2.14 and is not. Thirteen cells remain, fewer at the edge of the
            // used area.
            const float d = std::sqrt(static_cast<float>(dc * dc + dr * dr)) - 0.1f;
            if (d >= 2.0f)
                continue;
            Square* square = WritableSquare(cell.x, cell.y);
            if (!square || square->noChip || square->chip < 0)
                continue;
            const float x = square->position.x + square->offset.x, y = square->position.y + square->offset.y;
            // The delay grows with distance, so the fire spreads outwards: about 0.135 seconds one
            // step away and 0.285 at two.
            const float delay = d * 0.5f * 0.3f;
            // The remover gets the chip kind and position now, since the square is emptied a few
            // lines further down.
            CreateController(make.ChipRemover, x, y, 0.0f, square->chip, delay, std::string("ChipFire"), 0.0f, this);
            if (square->ice > 0)
                if (GameFieldController* ice =
                        CreateController(make.ChipRemover, x, y, 0.0f, 33, delay, std::string("ChipFire"), 0.0f, this))
                    ice->speed = 1000;
            if (square->chip == kDebrisChip)
                SendFieldEvent(Message("OnKillStone"));
            square->chip = kNoChip;
            columns.insert(cell.x);
        }
    for (int c : columns)
        RefillColumn(c, 0.4f);
}

// Does not exchange the chips itself. It calms both squares, logs the pair and hands the two cells
// to a SwapChip controller.
void GameField::DoBonus3(const IPoint& first, const IPoint& second)
{
    for (const IPoint& cell : {first, second})
        if (Square* square = WritableSquare(cell.x, cell.y)) {
            square->shiftX = square->shiftY = 0;
            square->pulse = false;
        }
    FieldSounds::Play("DoBonus3");
    AddBonusLog(2, first, second, false, true);
    const Square* b = GetSquare(second.x, second.y);
    CreateController(FieldServices::Get().controllers.SwapChip, 0.0f, 1.5f, this, first, second,
                     FPoint(b->position.x, b->position.y));
}

void GameField::DoBonus4()
{
    // This bonus has no chosen cell, so the log holds the energy head's place.
    AddBonusLog(3, energyHead, IPoint(0, 0), false, true);
    FieldSounds::Play("DoBonus4");
    // The two messages must stay paired around the reshuffle; a return added between them would
    // skip UnblockField.
    AcceptMessage(Message("BlockField"));
    Log::Instance().Write("Заблокировали поле при вызове DoReshuffleBonus()");
    DoReshuffle(0.37f);
    AcceptMessage(Message("UnblockField"));
}

// --- bubbles ---

void GameField::BubbleList::Update(float dt)
{
    // Scaled by dt, so about six bubbles appear a second at any frame rate.
    if (!stopped && fill > 0 && math::RandFraction() < 6 * dt) {
        BonusBubble bubble;
        // The indicator is treated as a circle of radius 24. Below half full, bubbles start within
        // the half-width of the liquid's surface: fill 0.1 gives 24 * sqrt(1 - 0.64) = 14.4. From
        // half full on the whole width is open.
        const float w = fill >= 0.5f ? 24.0f : 24.0f * std::sqrt(std::max(0.0f, 1 - 4 * (fill - 0.5f) * (fill - 0.5f)));
        bubble.x = centre.x + (math::RandFraction() * 2 - 1) * w;
        const float dx = bubble.x - centre.x;
        // Places the bubble on the lower rim of the circle, 576 being 24 squared.
        bubble.y = centre.y - std::sqrt(std::max(0.0f, 576 - dx * dx));
        bubble.size = 0;
        bubble.targetSize = 0.05f + math::RandFraction() * 0.04f;
        bubble.speed = 15 + math::RandFraction() * 25;
        bubble.alpha = 1;
        bubbles.push_back(bubble);
    }
    for (std::size_t i = 0; i < bubbles.size();) {
        BonusBubble& b = bubbles[i];
        // A new bubble grows in place on the rim and starts to rise once it has its full size, one
        // to two seconds later.
        if (b.state == 0) {
            b.size += 0.05f * dt;
            if (b.size >= b.targetSize) {
                b.size = b.targetSize;
                b.state = 1;
            }
            ++i;
            continue;
        }
        // After the stop the remaining bubbles speed up, so the list empties soon.
        if (stopped)
            b.speed += 500 * dt;
        b.y += b.speed * dt;
        const float dx = b.x - centre.x;
        const float surface = centre.y + (fill * 2 - 1) * 24;
        const float edge = centre.y + std::sqrt(std::max(0.0f, 576 - dx * dx));
        // A bubble ends at the surface or at the circle's rim, whichever is lower. At fill 0.75
        // the surface is 12 above the centre, but 22 to the side the rim is only about 9.6 up, so
        // the rim ends it.
        const float end = std::min(surface, edge);
        if (b.y >= end) {
            // The index stays put after an erase, because the next bubble has moved into this
            // slot.
            bubbles.erase(bubbles.begin() + static_cast<long>(i));
            continue;
        }
        // Fades over the last five pixels: with 2 left, alpha is 0.4.
        if (end - b.y < 5)
            b.alpha = std::clamp((end - b.y) / 5, 0.0f, 1.0f);
        ++i;
    }
}

void GameField::BubbleList::Draw() const
{
    if (!texture || bubbles.empty() || !Render::device)
        return;
    // The earlier blend mode is put back at the end, so later drawing is not left additive.
    const int blend = Render::device->GetBlendMode();
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    for (const BonusBubble& b : bubbles) {
        const IRect rect = texture->GetRect();
        const float w = static_cast<float>(rect.width) * b.size, h = static_cast<float>(rect.height) * b.size;
        Render::PushAlpha(b.alpha);
        texture->DrawRectUV(b.x - w / 2, b.y - h / 2, w, h, FRect(0, 1, 0, 1));
        Render::PopAlpha();
    }
    Render::device->SetBlendMode(blend);
}

// --- drawing ---

namespace {

void DrawCentred(Render::Texture* texture, const FPoint& centre)
{
    // Pictures missing from the resource lists are null, and this check lets DrawBonusPanel pass
    // them on without testing each one.
    if (!texture)
        return;
    const IRect rect = texture->GetRect();
    texture->DrawRectUV(centre.x - static_cast<float>(rect.width) / 2, centre.y - static_cast<float>(rect.height) / 2,
                        static_cast<float>(rect.width), static_cast<float>(rect.height), FRect(0, 1, 0, 1));
}

}  // namespace

void GameField::DrawBonusPanel()
{
    if (!Render::device)
        return;
    for (int i = 0; i < static_cast<int>(bonusIndicators.size()); ++i) {
        const BonusIndicator& b = bonusIndicators[static_cast<std::size_t>(i)];
        // Each indicator is a tenth of a turn behind its neighbour, so the surfaces do not sway in
        // step.
        const float phase = fieldTime + static_cast<float>(i) * 0.62831855f;
        const FPoint centre(static_cast<float>(b.position.x), static_cast<float>(b.position.y));
        const IRect box = b.emptyBack ? b.emptyBack->GetRect() : IRect(0, 0, 64, 64);
        const float left = centre.x - static_cast<float>(box.width) / 2;
        const float bottom = centre.y - static_cast<float>(box.height) / 2;
        if (!b.inUse) {
            DrawCentred(b.emptyBack, centre);
            DrawCentred(b.emptyFront, centre);
            continue;
        }
        if (!b.ready) {
            // Keeps 8 pixels free at the bottom and the top. In a box 64 high, fill 0.5 gives 8 +
            // 48 * 0.5 = 32 and a full one 56. Under 9 the liquid is left out.
            const float liquid = 8 + static_cast<float>(box.height - 16) * b.fill;
            DrawCentred(b.emptyBack, centre);
            if (liquid >= 9) {
                if (b.fillPicture) {
                    // The texture is cut at the same height as the liquid, so the picture is
                    // uncovered from below instead of being squashed.
                    const float v = liquid / static_cast<float>(box.height);
                    b.fillPicture->DrawRectUV(left, bottom, static_cast<float>(box.width), liquid, FRect(0, 1, 0, v));
                }
                if (b.cut) {
                    // The surface, twice, swaying; narrower near the top and the bottom.
                    const float squeeze = std::max(0.0f, 1 - 4 * (b.fill - 0.5f) * (b.fill - 0.5f));
                    const IRect cut = b.cut->GetRect();
                    for (float angle : {phase * 4, phase * 4 + kPi / 8}) {
                        Render::device->PushMatrix();
                        Render::device->Translate(math::Vector3(centre.x, bottom + liquid, 0));
                        Render::device->Rotate(math::Vector3(0, 0, 1), std::sin(angle) * 3);
                        Render::device->Scale(squeeze, 1, 1);
                        Render::PushColor(b.tint);
                        b.cut->DrawRectUV(-static_cast<float>(cut.width) / 2, -static_cast<float>(cut.height) / 2,
                                          static_cast<float>(cut.width), static_cast<float>(cut.height),
                                          FRect(0, 1, 0, 1));
                        Render::PopColor();
                        Render::device->PopMatrix();
                    }
                }
                b.bubbles.Draw();
                DrawCentred(b.small, centre);
                DrawCentred(b.emptyFront, FPoint(centre.x, centre.y + 0.075f * static_cast<float>(box.height)));
            } else {
                DrawCentred(b.small, centre);
                DrawCentred(b.emptyFront, centre);
            }
        } else {
            DrawCentred(b.filledShadow, FPoint(centre.x + 20, centre.y - 12));
            DrawCentred(b.filled, centre);
            if (b.pulseTime >= 0 && b.pulseTime <= 1 && b.filled) {
                // The shine: a band of light sweeping across the picture.
                const int blend = Render::device->GetBlendMode();
                Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
                const float alpha = (b.pulseStarted ? 80.0f : 128.0f) / 255.0f;
                Render::PushColor(Color(248, 218, 164, static_cast<int>(alpha * 255)));
                const IRect rect = b.filled->GetRect();
                const float band = static_cast<float>(rect.width) * 4.5f / 10.0f;
                // The band starts just outside the left edge and ends just past the right one. For
                // a width of 64 the band is 28.8; at pulseTime 0.5 it starts 17.6 from the left,
                // giving u0 0.275 and u1 0.725. The clamps trim what hangs over, and an empty
                // piece is not drawn.
                const float x = left - band + (static_cast<float>(rect.width) + band) * b.pulseTime;
                const float u0 = std::clamp((x - left) / static_cast<float>(rect.width), 0.0f, 1.0f);
                const float u1 = std::clamp((x + band - left) / static_cast<float>(rect.width), 0.0f, 1.0f);
                if (u1 > u0)
                    b.filled->DrawRectUV(left + u0 * static_cast<float>(rect.width), bottom,
                                         (u1 - u0) * static_cast<float>(rect.width), static_cast<float>(rect.height),
                                         FRect(u0, u1, 0, 1));
                Render::PopColor();
                Render::device->SetBlendMode(blend);
            }
        }
        if (b.hoverGlow > 0 && b.filled) {
            const int blend = Render::device->GetBlendMode();
            Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
            Render::PushAlpha(b.hoverGlow);
            DrawCentred(b.filled, centre);
            Render::PopAlpha();
            Render::device->SetBlendMode(blend);
        }
        if (b.effect)
            b.effect->Draw();
    }
}

void GameField::DrawBonusCursor()
{
    const int shown = activeBonus != -1 ? activeBonus : previousBonus;
    // Bonus 3 acts without a cell, so it has no picture at the mouse.
    if (shown < 0 || shown == 3 || shown >= static_cast<int>(bonusIndicators.size()))
        return;
    const BonusIndicator& b = bonusIndicators[static_cast<std::size_t>(shown)];
    const IPoint mouse = Core::Input::GetMousePos();
    // The picture never sits fully at either end: at phase 1 it is nine tenths of the way from the
    // indicator to the point beside the mouse.
    const float t = std::clamp(selectionPhase, 0.1f, 0.9f);
    const FPoint target(static_cast<float>(mouse.x + 20), static_cast<float>(mouse.y - 30));
    const FPoint at(static_cast<float>(b.position.x) + (target.x - static_cast<float>(b.position.x)) * t,
                    static_cast<float>(b.position.y) + (target.y - static_cast<float>(b.position.y)) * t);
    DrawCentred(b.small, at);
    std::string text;
    if (shown == 2) {
        // The swap has a text for each of its two presses, chosen by whether a first cell is held.
        // The flags default to true, so a new player sees the texts until PressSwapBonus turns
        // them off.
        if (swapFirstCell.x < 0 && PlayerBool("FirstUseSwap1", true))
            text = "FirstUseSwap1";
        else if (swapFirstCell.x >= 0 && PlayerBool("FirstUseSwap2", true))
            text = "FirstUseSwap2";
    } else if (PlayerBool("FirstUseBonus" + std::to_string(shown), true)) {
        text = b.firstUseText1;
    }
    if (!text.empty())
        Core::resourceManager.GetText(text).Draw(at.x + 20, at.y);
}
