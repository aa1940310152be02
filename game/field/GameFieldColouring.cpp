// The starting chips of a level (random chips, debris, stones, the
// pre-installed squares), the energy switch and the opening of the source.

#include <algorithm>
#include <string>

#include "MM/Manager.h"
#include "foundation/Random.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"

namespace {

// An iced chip that repeats its upper or right neighbour is drawn again at
// most this often; with a one-kind chip set it keeps the last kind drawn.
constexpr int kIceRedraws = 32;

// Ice does not matter here, so an iced chip still counts. A square with a bonus item, debris or a
// stone counts as holding no chip.
bool HoldsChip(const Square& square)
{
    return !square.noChip && !square.stone && square.chip != kDebrisChip && square.bonusItem < 0;
}

// The dash keeps keys apart: column 1, row 12 gives "1-12" while column 11, row 2 gives "11-2".
std::string CellKey(int col, int row) { return std::to_string(col) + "-" + std::to_string(row); }

}  // namespace

int GameField::DrawChipFromSet() const
{
    // With five chips a fraction of 0.5 gives index 2. The clamp below covers a product that
    // reaches the count, and the count test comes first because clamping to an upper bound of -1
    // is undefined.
    const int index = static_cast<int>(math::RandFraction() * static_cast<float>(chipSet.count));
    return chipSet.count > 0 ? chipSet.ids[std::clamp(index, 0, chipSet.count - 1)] : kNoChip;
}

void GameField::FillBoardColours()
{
    for (Square& square : squares) {
        square.ResetEnergyCounts();
        // A pre-installed square is passed over until ColourPreinstalledSquares, because its chip
        // depends on neighbours that this loop is still drawing. Its energy counts are cleared all
        // the same.
        if (square.preinstalled)
            continue;
        if (square.musor) {
            square.chip = kDebrisChip;
            square.debrisCell = 2 + static_cast<int>(math::RandFraction() * 2);
            square.debrisMirrored = static_cast<int>(math::RandFraction() * 2) != 0;
        } else if (square.stone || square.noChip) {
            square.chip = kNoChip;
            if (square.stone)
                square.stoneCell = 1 + static_cast<int>(math::RandFraction() * 4);
        } else {
            square.chip = DrawChipFromSet();
        }
    }

    // Iced chips must not repeat the neighbour above or to the right.
    auto holdsChipAt = [this](int col, int row, int& chip) {
        if (col >= usedWidth || row >= usedHeight)
            return false;
        const Square* square = GetSquare(col, row);
        if (square == &sentinel || !HoldsChip(*square))
            return false;
        chip = square->chip;
        return true;
    };
    // Going from right to left and from the top row down means that the upper and right neighbours
    // have had their own redraws before a chip is compared with them. The other way round, a later
    // redraw could bring a repeat back. Starting one square in keeps both neighbours inside the
    // used area.
    for (int col = usedWidth - 2; col >= 0; --col)
        for (int row = usedHeight - 2; row >= 0; --row) {
            Square* square = WritableSquare(col, row);
            if (!square || !HoldsChip(*square) || !square->HasIce() || square->preinstalled)
                continue;
            for (int tries = 0; tries < kIceRedraws; ++tries) {
                int above = kNoChip, right = kNoChip;
                const bool hasAbove = holdsChipAt(col, row + 1, above);
                const bool hasRight = holdsChipAt(col + 1, row, right);
                if (!(hasAbove && square->chip == above) && !(hasRight && square->chip == right))
                    break;
                square->chip = DrawChipFromSet();
            }
        }

    // The source starts closed; its opener hits it open.
    if (HasEnergySource())
        if (Square* source = WritableSquare(energySource.x, energySource.y))
            source->earth = 1;

    BuildMapGeometry();
    // The map has to be rebuilt from the squares' flags before the colouring walks it, and both
    // come after the ordinary chips are drawn, since the regions are measured on those chips.
    BuildPreinstalledMap();
    ColourPreinstalledSquares();
}

void GameField::BuildPreinstalledMap()
{
    preinstalledSquares.clear();
    for (int col = 0; col < kBoardSize; ++col)
        for (int row = 0; row < kBoardSize; ++row) {
            const Square* square = GetSquare(col, row);
            if (square != &sentinel && square->preinstalled)
                preinstalledSquares[CellKey(col, row)] = IPoint(col, row);
        }
}

void GameField::ColourPreinstalledSquares()
{
    // Stale keys are collected first and erased afterwards, because erasing an entry inside the
    // loop would invalidate the iterator standing on it.
    std::vector<std::string> gone;
    for (const auto& entry : preinstalledSquares) {
        Square* square = WritableSquare(entry.second.x, entry.second.y);
        if (square && square->preinstalled)
            square->chip = BestRegionChip(entry.second);
        else
            gone.push_back(entry.first);
    }
    for (const std::string& key : gone)
        preinstalledSquares.erase(key);
}

// Tries the set's chips in turn and returns the one that would give the cell its largest connected
// region. On a tie the earlier chip wins: sizes 3, 5, 5 give the second chip. An empty set gives
// kNoChip.
int GameField::BestRegionChip(const IPoint& cell)
{
    int best = kNoChip;
    std::size_t bestSize = 0;
    for (int i = 0; i < chipSet.count; ++i) {
        const std::size_t size = FloodRegion(cell, chipSet.ids[i]).size();
        if (best == kNoChip || size > bestSize) {
            best = chipSet.ids[i];
            bestSize = size;
        }
    }
    return best;
}

// Spreads in waves over the four side neighbours, never diagonally. The starting cell is counted
// whatever it holds, so the region has at least one square.
GameField::CellSet GameField::FloodRegion(const IPoint& cell, int chip)
{
    CellSet region{cell};
    std::vector<IPoint> wave{cell};
    static const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    while (!wave.empty()) {
        std::vector<IPoint> next;
        for (const IPoint& c : wave)
            for (const auto& step : steps) {
                const IPoint n(c.x + step[0], c.y + step[1]);
                if (n.x < 0 || n.x >= kBoardSize || n.y < 0 || n.y >= kBoardSize || region.count(n))
                    continue;
                const Square* square = GetSquare(n.x, n.y);
                if (square == &sentinel || square->noChip)
                    continue;
                // A pre-installed square joins a region of any chip, even after it has been
                // coloured. The result therefore does not depend on the order in which these
                // squares are coloured.
                if (square->chip != chip && !square->preinstalled)
                    continue;
                // Entering the cell at once, not when its wave is processed, stops two cells of
                // one wave from queuing it twice.
                region.insert(n);
                next.push_back(n);
            }
        wave.swap(next);
    }
    return region;
}

// A repeated call does nothing, so a live board keeps its chips. Otherwise the whole board is
// drawn anew before the energy is reset.
void GameField::EnergyOn()
{
    if (energyLive)
        return;
    FillBoardColours();
    ResetEnergy(false);
    energyLive = true;
}

// The mirror of EnergyOn, with the energy reset before the board is refilled. Here too the random
// chips are drawn afresh, so the earlier layout is not kept.
void GameField::EnergyOff()
{
    if (!energyLive)
        return;
    ResetEnergy(true);
    FillBoardColours();
    energyLive = false;
}

void GameField::OpenEnergySource()
{
    energyStarted = true;
    if (HasEnergySource())
        CreateController(FieldServices::Get().controllers.DelayDestroySquare, 0.75f, this, levelNumber != 0,
                         energySource.x, energySource.y);
    GameInfo* info = Info();
    // Without game info the element is -1. The return below then skips the chime and the
    // particles, but the source has already been started and the pause lifted.
    const int element = info ? info->GetCurrentBook() : -1;
    paused = false;
    // The book's own chime: Air 1, Fire 2, Earth 4, Water 3.
    static const char* const chimes[4] = {"DoBonus1", "DoBonus2", "DoBonus4", "DoBonus3"};
    if (element < 0 || element > 3)
        return;
    MM::Manager::Instance().PlaySample(chimes[element], false);
    // Level 0 gets the chime without the particle effect.
    if (levelNumber != 0 && HasEnergySource()) {
        const IPoint centre = SquareCentre(energySource.x, energySource.y);
        ParticleEffect* effect = overBoardEffects.AddEffect("EnergyBegin" + std::to_string(element));
        effect->SetPosition(FPoint(static_cast<float>(centre.x), static_cast<float>(centre.y)));
        effect->Reset();
    }
}

void GameField::KillAllEffects()
{
    backgroundEffects.KillAll();
    underChipsEffects.KillAll();
    betweenChipsEffects.KillAll();
    overBoardEffects.KillAll();
    overlayEffects.KillAll();
}
