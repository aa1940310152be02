// The per-frame walk that finds which tube networks lead energy from an
// entry to an exit, and the filling of their pieces: their cells of the
// energy sub-grid are opened and energy is placed on edges next to energy.

#include <array>

#include "foundation/Message.h"
#include "game/field/GameField.h"
#include "game/field/TubeOpenings.h"
#include "game/field/features/TubesPuzzles.h"

namespace {

// Direction 0 steps to the next row, 1 to the next column, 2 and 3 undo them, so Wrap4(d + 2) is
// the way back.
constexpr int kStepX[4] = {0, 1, 0, -1};
constexpr int kStepY[4] = {1, 0, -1, 0};
constexpr int kSubCells = 10;
// The same mark SeedPiece gets for a neighbour without a tube: 100 / 8 = 12 in integers.
constexpr int kEntryThreshold = 12;
constexpr int kPlainCapacity = 100;
constexpr float kSeedValue = 255.0f;

// In C++ % keeps the sign, so -1 first gives -1 and only the added 4 makes it 3.
int Wrap4(int value) { return ((value % 4) + 4) % 4; }

// The cell (i, j) of a piece turned r quarter turns shows the unturned cell
// R^r(i, j), R(i, j) = (9 - j, i).
int TurnedCell(int type, int rotation, int i, int j)
{
    if (type < 0 || type >= TubeOpenings::kTypes)
        return 0;
    for (int q = Wrap4(rotation); q > 0; --q) {
        const int ni = kSubCells - 1 - j, nj = i;
        i = ni;
        j = nj;
    }
    // Text rows run from the highest j down, hence the flipped row index. Turned once, cell (0, 0)
    // becomes (9, 0) and reads character 9 of text row 9.
    return TubeOpenings::kCellRows[type][kSubCells - 1 - j][i] - '0';
}

}  // namespace

bool TubesPuzzles::IsPlain(const Square& square) const
{
    return square.earth == 0 && !square.stone && square.tubePuzzle == -1 && square.barrierGate == -1 &&
           square.ring == -1;
}

bool TubesPuzzles::HalfAbove(const Square& neighbour, int direction, int threshold)
{
    // The quadrants of N that face back toward the piece N lies toward.
    static constexpr int kHalves[4][2] = {{0, 1}, {0, 2}, {2, 3}, {1, 3}};
    // For direction 1 the neighbour lies one column on, so its quadrants 0 and 2 touch the piece;
    // one of the two above the threshold is enough.
    const int* half = kHalves[Wrap4(direction)];
    return neighbour.quadrantCount[0][half[0]] > threshold || neighbour.quadrantCount[0][half[1]] > threshold;
}

// Returns the turned direction of the first opening, in the unturned piece's order, that has a
// plain square with enough energy behind it, or -1.
int TubesPuzzles::FindEntry(const TubePiece& piece) const
{
    for (int i = 0; i < 4; ++i) {
        if (TubeOpenings::kTable[piece.type][i] == 0)
            continue;
        const int d = Wrap4(i + piece.rotation);
        const Square* n = field_->GetSquare(piece.column + kStepX[d], piece.row + kStepY[d]);
        if (IsPlain(*n) && n->blockPiece == -1 && HalfAbove(*n, d, kEntryThreshold))
            return d;
    }
    return -1;
}

// An exit needs only a plain square behind an opening, whether or not energy is there; the field's
// sentinel square does not count.
int TubesPuzzles::FindExit(const TubePiece& piece, int entryDirection) const
{
    for (int i = 0; i < 4; ++i) {
        if (TubeOpenings::kTable[piece.type][i] == 0)
            continue;
        const int d = Wrap4(i + piece.rotation);
        // Energy crosses a crossing straight, so only the side opposite the entry can be its exit:
        // entered from 3, only d = 1 passes.
        if (piece.IsCrossing() && Wrap4(entryDirection - d) != 2)
            continue;
        // Without this the opening that feeds the network would count as its own exit.
        if (&piece == entryPiece_ && d == entryDirection_)
            continue;
        const Square* m = field_->GetSquare(piece.column + kStepX[d], piece.row + kStepY[d]);
        if (m != &field_->sentinel && IsPlain(*m))
            return d;
    }
    return -1;
}

void TubesPuzzles::BuildTree(TubePiece& start, int rootNode, int entryDirection)
{
    // Depth-first, in the order a recursive walk takes, on a stack of its own
    // so that a long network cannot exhaust the thread's stack.
    std::vector<WalkFrame>& stack = walkStack_;
    stack.clear();
    auto enter = [&stack](TubePiece& piece, int node, int entered) {
        // A turning piece conducts nothing. A reached piece is not entered again, except a
        // crossing, whose two channels may be walked separately.
        if (piece.IsTurning() || (piece.state == TubePiece::kReached && !piece.IsCrossing()))
            return;
        ++piece.visits;
        if (piece.state == TubePiece::kIdle)
            piece.state = TubePiece::kReached;
        // The -2 means that the exit has not been looked for yet, since -1 already means none was
        // found.
        stack.push_back(WalkFrame{&piece, node, entered, 0, -2});
    };
    enter(start, rootNode, entryDirection);
    const TubesPuzzle& puzzle = puzzles_[static_cast<std::size_t>(walkPuzzle_)];
    while (!stack.empty()) {
        WalkFrame& frame = stack.back();
        if (frame.opening >= 4) {
            stack.pop_back();
            continue;
        }
        const int i = frame.opening++;
        TubePiece& s = *frame.piece;
        const int a = frame.entered;
        const int v = TubeOpenings::kTable[s.type][i];
        if (v == 0)
            continue;
        const int d = Wrap4(i + s.rotation);
        if (d == a)
            continue;
        if (s.IsCrossing()) {
            // On a crossing the walk stays in the channel it came in by: the opening must carry
            // the same mark as the entered side, looked up after undoing the rotation.
            if (v != TubeOpenings::kTable[s.type][Wrap4(a - s.rotation)])
                continue;
            if (s.NoteCrossChannel(i))
                continue;
        }
        // The same for every opening of this visit: asked once.
        if (frame.exit == -2)
            frame.exit = FindExit(s, a);
        // Counts once per opening tried, not per distinct exit; UpdateConnections only asks
        // whether the sum is above zero.
        if (frame.exit != -1)
            ++exits_;
        const Square* m = field_->GetSquare(s.column + kStepX[d], s.row + kStepY[d]);
        if (m->tubePuzzle != walkPuzzle_ || m->tubePiece < 0 ||
            m->tubePiece >= static_cast<int>(puzzle.pieces.size()))
            continue;
        TubePiece& t = const_cast<TubePiece&>(puzzle.pieces[static_cast<std::size_t>(m->tubePiece)]);
        // Leaving by d = 1 means arriving at the next piece through its side 3.
        const int f = Wrap4(d + 2);
        if (t.IsTurning() || !t.OpenToward(f))
            continue;
        // These limits end the walk on loops: a piece joins the tree once, a crossing at most
        // twice.
        if ((!t.IsCrossing() && t.visits > 0) || (t.IsCrossing() && t.visits > 1))
            continue;
        const int parent = frame.node;
        TubeNode child;
        child.column = t.column;
        child.row = t.row;
        // Nodes refer to each other by index because push_back may move the whole list.
        child.depth = nodes_[static_cast<std::size_t>(parent)].depth + 1;
        nodes_.push_back(child);
        const int childIndex = static_cast<int>(nodes_.size()) - 1;
        nodes_[static_cast<std::size_t>(parent)].child[d] = childIndex;
        enter(t, childIndex, f);  // may move the stack: frame is not used after this
    }
}

// Walks the tree built last, parents before children. Only reached pieces change, so a crossing
// that appears under two nodes is cleared and seeded once.
void TubesPuzzles::FillTree(int root)
{
    std::vector<int>& pending = fillStack_;
    pending.assign(1, root);
    while (!pending.empty()) {
        const TubeNode node = nodes_[static_cast<std::size_t>(pending.back())];
        pending.pop_back();
        if (TubePiece* piece = PieceOn(*field_->GetSquare(node.column, node.row));
            piece && piece->state == TubePiece::kReached) {
            piece->filled = true;
            piece->state = TubePiece::kFilling;
            ClearPieceCells(*piece);
            SeedPiece(*piece);
        }
        // Pushed in reverse so that the child in direction 0 is taken first.
        for (int d = 3; d >= 0; --d)
            if (node.child[d] >= 0)
                pending.push_back(node.child[d]);
    }
}

// Opens the piece's tube cells. On a crossing, cells marked 1 get a wall in slot 1 and cells
// marked 2 one in slot 0, which keeps the channels apart; cells marked 3 get neither.
void TubesPuzzles::ClearPieceCells(const TubePiece& piece)
{
    for (int i = 0; i < kSubCells; ++i)
        for (int j = 0; j < kSubCells; ++j) {
            const int v = TurnedCell(piece.type, piece.rotation, i, j);
            if (v == 0)
                continue;
            const int x = piece.column * kSubCells + i, y = piece.row * kSubCells + j;
            field_->EmptyEnergyCell(x, y);
            if (piece.IsCrossing() && v == 1)
                field_->WallEnergySlot(x, y, 1);
            else if (piece.IsCrossing() && v == 2)
                field_->WallEnergySlot(x, y, 0);
        }
}

// Closes the sides energy must not pass, then places energy along each open edge whose neighbour
// already has some. A piece with no such neighbour gets none here.
void TubesPuzzles::SeedPiece(const TubePiece& piece)
{
    Square* own = field_->WritableSquare(piece.column, piece.row);
    if (!own)
        return;
    for (int n = 0; n < 4; ++n) {
        if (!piece.OpenToward(n)) {
            own->openSide[n] = false;
            continue;
        }
        int threshold = kPlainCapacity;
        const Square* neighbour = field_->GetSquare(piece.column + kStepX[n], piece.row + kStepY[n]);
        if (neighbour->tubePuzzle != -1)
            if (const TubePiece* other = PieceOn(*neighbour)) {
                // Beside another tube the mark depends on that tube's capacity instead of the
                // plain 100.
                threshold = TubeOpenings::Capacity(other->type);
                // An opening that meets a closed side is closed as well.
                if (!other->OpenToward(Wrap4(n + 2))) {
                    own->openSide[n] = false;
                    continue;
                }
            }
        if (!HalfAbove(*neighbour, n, threshold / 8))
            continue;
        for (int k = 0; k < kSubCells; ++k) {
            // Picks the edge cells facing side n. For n = 1 and a piece in column 4, i stays 9, so
            // x is 49 while k runs over the ten cells of y.
            const int i = n == 1 ? kSubCells - 1 : (n == 3 ? 0 : k);
            const int j = n == 0 ? kSubCells - 1 : (n == 2 ? 0 : k);
            const int v = TurnedCell(piece.type, piece.rotation, i, j);
            // Cells shared by both channels are not seeded, as they belong to neither one.
            if (v == 0 || (piece.IsCrossing() && v == 3))
                continue;
            const int channel = piece.IsCrossing() && v == 2 ? 1 : 0;
            field_->SpawnEnergyPart(channel, piece.column * kSubCells + i, piece.row * kSubCells + j, kSeedValue);
        }
    }
}

// Runs once per puzzle: forget last frame's reach, then start a walk from each visible piece that
// has an entry. Filling and full pieces keep their state, so they are not seeded again.
void TubesPuzzles::UpdateConnections()
{
    if (!field_)
        return;
    for (std::size_t p = 0; p < puzzles_.size(); ++p) {
        TubesPuzzle& puzzle = puzzles_[p];
        walkPuzzle_ = static_cast<int>(p);
        for (TubePiece& piece : puzzle.pieces) {
            piece.crossReached = 0;
            piece.visits = 0;
            if (piece.state == TubePiece::kReached)
                piece.state = TubePiece::kIdle;
        }
        int hats = 0;
        for (TubePiece& piece : puzzle.pieces) {
            // Hidden pieces start no walk but can still be walked through.
            if (!piece.visible || piece.IsTurning())
                continue;
            const int e = FindEntry(piece);
            if (e == -1)
                continue;
            exits_ = 0;
            entryPiece_ = &piece;
            entryDirection_ = e;
            nodes_.clear();
            TubeNode root;
            root.column = piece.column;
            root.row = piece.row;
            nodes_.push_back(root);
            BuildTree(piece, 0, e);
            if (exits_ > 0) {
                FillTree(0);
                // A puzzle without a shuffled piece earns no hats.
                if (puzzle.hasShuffle)
                    ++hats;
            }
        }
        nodes_.clear();
        entryPiece_ = nullptr;
        // puzzle.hats is a high mark: going from 1 to 3 networks sends 2, and falling back sends
        // nothing and keeps the 3.
        if (puzzle.hats < hats) {
            field_->SendFieldEvent(Message("AddHat", hats - puzzle.hats));
            puzzle.hats = hats;
        }
    }
    // No walk is running any more, so no puzzle index may stay behind.
    walkPuzzle_ = -1;
}
