// The tubes puzzles' model: the level element, the state record, the
// player's turns, the per-frame glow and waves, and the editor's operations.

#include "game/field/features/TubesPuzzles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <tinyxml.h>

#include "MM/Manager.h"
#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/TubeOpenings.h"
#include "game/field/features/TubeTextures.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

namespace {

// Indexed by direction: 0 next row, 1 next column, 2 previous row, 3 previous column.
constexpr int kStepX[4] = {0, 1, 0, -1};
constexpr int kStepY[4] = {1, 0, -1, 0};
constexpr int kAltKey = 18;

// Brings any turn count into 0..3, negative ones too: -1 becomes 3 and 5 becomes 1.
int Wrap4(int value) { return ((value % 4) + 4) % 4; }

bool OnBoard(int col, int row)
{
    return col >= 0 && col < GameField::kBoardSize && row >= 0 && row < GameField::kBoardSize;
}

void LogTube(const std::string& text) { Log::Instance().Write("Tubes: " + text); }

}  // namespace

// --- TubePiece ---

bool TubePiece::OpenToward(int direction) const { return TubeOpenings::Opening(type, rotation, direction) != 0; }

// Marks the channel an opening belongs to and tells whether it alone was marked before. Openings 0
// and 2 are channel 1, openings 1 and 3 channel 2. After opening 0, opening 2 returns true, while
// opening 1 returns false and leaves crossReached at 3, both channels.
bool TubePiece::NoteCrossChannel(int opening)
{
    const int tube = (opening % 2 == 1) ? 2 : 1;
    bool already = false;
    if (crossReached == 0)
        crossReached = tube;
    else if (crossReached == tube)
        already = true;
    else
        crossReached = 3;
    // Outlives the frame: UpdateConnections zeroes crossReached before each walk but leaves
    // crossLast alone.
    if (crossReached != 0)
        crossLast = crossReached;
    return already;
}

// --- TubesPuzzles ---

TubesPuzzles::TubesPuzzles(GameField* field) { Init(field); }

// The pictures are fetched here because they are null until some field's puzzles are made.
void TubesPuzzles::Init(GameField* field)
{
    field_ = field;
    TubeTextures::Fetch();
}

void TubesPuzzles::Clear()
{
    puzzles_.clear();
    anyVisible_ = false;
    // No square may keep naming a piece that is gone.
    if (field_)
        for (Square& square : field_->squares)
            square.tubePuzzle = square.tubePiece = -1;
}

// Forwards to the const overload so the range checks exist once; the cast is valid because this
// object is not const here.
TubePiece* TubesPuzzles::PieceOn(const Square& square)
{
    return const_cast<TubePiece*>(static_cast<const TubesPuzzles*>(this)->PieceOn(square));
}

// Null for a square without a tube and for links beyond the lists, so callers can pass whatever
// GetSquare returns and test the result.
const TubePiece* TubesPuzzles::PieceOn(const Square& square) const
{
    if (square.tubePuzzle < 0 || square.tubePiece < 0 || square.tubePuzzle >= static_cast<int>(puzzles_.size()))
        return nullptr;
    const TubesPuzzle& puzzle = puzzles_[static_cast<std::size_t>(square.tubePuzzle)];
    if (square.tubePiece >= static_cast<int>(puzzle.pieces.size()))
        return nullptr;
    return &puzzle.pieces[static_cast<std::size_t>(square.tubePiece)];
}

const FieldTubePiece* TubesPuzzles::TubePieceAt(int puzzle, int piece) const
{
    if (puzzle < 0 || piece < 0 || puzzle >= static_cast<int>(puzzles_.size()))
        return nullptr;
    const TubesPuzzle& owner = puzzles_[static_cast<std::size_t>(puzzle)];
    if (piece >= static_cast<int>(owner.pieces.size()))
        return nullptr;
    const TubePiece& p = owner.pieces[static_cast<std::size_t>(piece)];
    // The view lives inside the piece and is rewritten on each call, so the returned pointer shows
    // the piece as of the last call and dies when the list of pieces changes.
    FieldTubePiece& view = p.view;
    view.type = p.type;
    view.rotation = p.rotation;
    view.fixed = !p.shuffle;
    view.state = p.state;
    // The cells of a tube square open only where the connection walk fills
    // them, never all at once.
    view.open = false;
    view.inView = p.visible;
    view.turning = p.IsTurning();
    // Reduces the outstanding quarters to a direction: 3 gives 1, -2 gives -1.
    view.turnSign = p.pending > 0 ? 1 : (p.pending < 0 ? -1 : 0);
    view.turnTime = p.turnTimer;
    return &view;
}

// Turns a square into a tube square: what lay on it is removed, no chip may enter, and the link to
// the piece is set. earth = 1 also makes IsPlain reject it as an entry or exit.
void TubesPuzzles::CoverSquare(Square& square, int puzzle, int piece)
{
    square.chip = kNoChip;
    square.bonusItem = -1;
    square.ice = 0;
    square.stone = false;
    square.musor = false;
    square.position.z = 0;
    square.noChip = true;
    square.earth = 1;
    square.tubePuzzle = puzzle;
    square.tubePiece = piece;
}

// Returns the square at a position, adding one if the board has none there. Null means off the
// board or no field.
Square* TubesPuzzles::SquareForPiece(int col, int row)
{
    if (!field_ || !OnBoard(col, row))
        return nullptr;
    if (Square* square = field_->WritableSquare(col, row))
        return square;
    // Growing the list may move the squares, so a Square pointer taken before this call must not
    // be used after it.
    field_->squares.emplace_back(col, row);
    // The new square can only be looked up through the field once the board is rebuilt, hence the
    // second WritableSquare call below.
    field_->RebuildBoard();
    field_->editorSettleTimer = 0;
    field_->editorSettled = false;
    return field_->WritableSquare(col, row);
}

// --- the level element ---

void TubesPuzzles::ReadLevel(const rapidxml::xml_node<char>& root)
{
    // Runs before the element is looked for, so a level without tubes still drops the old ones.
    Clear();
    const rapidxml::xml_node<char>* tubes = root.first_node("Tubes");
    if (!tubes || !field_)
        return;
    for (const rapidxml::xml_node<char>* element = tubes->first_node("Puzzle"); element;
         element = element->next_sibling("Puzzle")) {
        // The index this puzzle will have if it is kept. The squares are linked with it before the
        // puzzle joins the list, so the two must agree.
        const int p = static_cast<int>(puzzles_.size());
        TubesPuzzle puzzle;
        puzzle.glass = Xml::RapidReadIntOr(element, "glass", 0) != 0;
        for (const rapidxml::xml_node<char>* tube = element->first_node("Tube"); tube;
             tube = tube->next_sibling("Tube")) {
            const int x = Xml::RapidReadIntOr(tube, "x", 0);
            const int y = Xml::RapidReadIntOr(tube, "y", 0);
            const int dir = Xml::RapidReadIntOr(tube, "dir", 0);
            const int type = Xml::RapidReadIntOr(tube, "type", 0);
            const std::string where = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (type < 0 || type >= TubeOpenings::kTypes) {
                LogTube("a tube of unknown type " + std::to_string(type) + where + " is skipped");
                continue;
            }
            if (!OnBoard(x, y)) {
                LogTube("a tube off the board" + where + " is skipped");
                continue;
            }
            // Works within one element as well, since CoverSquare links each square as soon as its
            // piece is accepted.
            if (field_->GetSquare(x, y)->tubePuzzle != -1) {
                LogTube("a second tube on the square" + where + " is skipped");
                continue;
            }
            if (field_->GetSquare(x, y)->HoldsPuzzle()) {
                LogTube("a tube on another puzzle's square" + where + " is skipped");
                continue;
            }
            Square* square = SquareForPiece(x, y);
            if (!square)
                continue;
            const int k = static_cast<int>(puzzle.pieces.size());
            TubePiece piece;
            piece.glass = puzzle.glass;
            piece.column = x;
            piece.row = y;
            // The file may hold any number: a dir of 5 is read as 1, and -1 as 3.
            piece.rotation = piece.startRotation = Wrap4(dir);
            piece.type = type;
            piece.index = k;
            piece.puzzleIndex = p;
            piece.shuffle = Xml::RapidReadIntOr(tube, "shuffle", 0) != 0;
            piece.end = Xml::RapidReadIntOr(tube, "end", 0) != 0;
            piece.variant = math::RandomInt(2);
            puzzle.hasShuffle = puzzle.hasShuffle || piece.shuffle;
            CoverSquare(*square, p, k);
            puzzle.pieces.push_back(piece);
        }
        // A puzzle whose tubes were all skipped is dropped. It has linked no square, so the next
        // one can take the same index without leaving a gap.
        if (puzzle.pieces.empty())
            continue;
        puzzle.index = p;
        puzzle.hats = 0;
        puzzles_.push_back(std::move(puzzle));
    }
    UpdateSubstrateBorders();
}

void TubesPuzzles::WriteLevel(TiXmlElement& root)
{
    TiXmlElement* tubes = Xml::AddChild(&root, "Tubes");
    for (TubesPuzzle& puzzle : puzzles_) {
        if (puzzle.pieces.empty())
            continue;
        TiXmlElement* element = Xml::AddChild(tubes, "Puzzle");
        element->SetAttribute("glass", puzzle.glass ? "1" : "0");
        for (TubePiece& piece : puzzle.pieces) {
            // What is written becomes the rotation RestoreStartRotations returns to, which is why
            // this method is not const.
            piece.startRotation = piece.rotation;
            TiXmlElement* tube = Xml::AddChild(element, "Tube");
            tube->SetAttribute("x", piece.column);
            tube->SetAttribute("y", piece.row);
            tube->SetAttribute("type", piece.type);
            tube->SetAttribute("dir", piece.rotation);
            tube->SetAttribute("shuffle", piece.shuffle ? "1" : "0");
            tube->SetAttribute("end", piece.end ? "1" : "0");
        }
    }
}

void TubesPuzzles::WriteLevelElement(TiXmlElement& root) const
{
    // Writing stores the current rotations as the start ones.
    const_cast<TubesPuzzles*>(this)->WriteLevel(root);
}

// --- the state record ---

bool TubesPuzzles::SaveState(FieldStateWriter& out) const
{
    // The order of the fields is the record format and must match LoadState and ReadPiece line for
    // line. lastRotated is not part of it.
    out.WriteU32(static_cast<std::uint32_t>(puzzles_.size()));
    for (const TubesPuzzle& puzzle : puzzles_) {
        out.WriteBool(puzzle.glass);
        out.WriteInt(puzzle.index);
        out.WriteBool(puzzle.hasShuffle);
        out.WriteInt(puzzle.hats);
        out.WriteU32(static_cast<std::uint32_t>(puzzle.pieces.size()));
        for (const TubePiece& p : puzzle.pieces) {
            out.WriteBool(p.filled);
            out.WriteInt(p.visits);
            out.WriteInt(p.pending);
            out.WriteFloat(p.turnTimer);
            out.WriteInt(p.reservedA);
            out.WriteInt(p.reservedB);
            out.WriteInt(p.rotation);
            out.WriteInt(p.startRotation);
            out.WriteBool(p.glass);
            out.WriteBool(p.reservedFlag);
            out.WriteInt(p.index);
            out.WriteBool(p.end);
            out.WriteInt(p.variant);
            out.WriteInt(p.crossReached);
            out.WriteInt(p.crossLast);
            out.WriteFloat(p.glowA);
            out.WriteFloat(p.glowB);
            out.WriteFloat(p.lit);
            out.WriteFloat(p.flow);
            out.WriteInt(p.puzzleIndex);
            out.WriteBool(p.shuffle);
            out.WriteBool(p.reservedByte);
            out.WriteInt(p.state);
            out.WriteInt(p.type);
            out.WriteBool(p.visible);
            out.WriteInt(p.column);
            out.WriteInt(p.row);
        }
    }
    return true;
}

namespace {

bool ReadPiece(FieldStateReader& in, TubePiece& p)
{
    // The single reads are not checked; Ok() at the end answers for all of them, so p may be half
    // filled when this returns false.
    in.ReadBool(p.filled);
    in.ReadInt(p.visits);
    in.ReadInt(p.pending);
    in.ReadFloat(p.turnTimer);
    in.ReadInt(p.reservedA);
    in.ReadInt(p.reservedB);
    in.ReadInt(p.rotation);
    in.ReadInt(p.startRotation);
    in.ReadBool(p.glass);
    in.ReadBool(p.reservedFlag);
    in.ReadInt(p.index);
    in.ReadBool(p.end);
    in.ReadInt(p.variant);
    in.ReadInt(p.crossReached);
    in.ReadInt(p.crossLast);
    in.ReadFloat(p.glowA);
    in.ReadFloat(p.glowB);
    in.ReadFloat(p.lit);
    in.ReadFloat(p.flow);
    in.ReadInt(p.puzzleIndex);
    in.ReadBool(p.shuffle);
    in.ReadBool(p.reservedByte);
    in.ReadInt(p.state);
    in.ReadInt(p.type);
    in.ReadBool(p.visible);
    in.ReadInt(p.column);
    in.ReadInt(p.row);
    return in.Ok();
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// What the rest of the puzzle's code may rely on: every value a table index
// or a sane number.
bool PieceIsSound(const TubePiece& p)
{
    // type and rotation index the opening tables and state drives the switch in Update. isfinite
    // keeps out NaN, which would pass through the glow and timer sums for good.
    return InRange(p.type, 0, TubeOpenings::kTypes - 1) && InRange(p.rotation, 0, 3) &&
           InRange(p.startRotation, 0, 3) && InRange(p.state, 0, 4) && p.pending >= -TubesPuzzles::kMaxPending &&
           p.pending <= TubesPuzzles::kMaxPending && OnBoard(p.column, p.row) && InRange(p.variant, 0, 1) &&
           InRange(p.crossReached, 0, 3) && InRange(p.crossLast, 0, 3) && std::isfinite(p.turnTimer) &&
           std::isfinite(p.glowA) && std::isfinite(p.glowB) && std::isfinite(p.lit) && std::isfinite(p.flow);
}

}  // namespace

// Reads into a copy and swaps it in only after every check, so a refused state leaves the current
// puzzles as they were. The field's squares must already carry their links when this runs, because
// LinksAgree compares against them.
bool TubesPuzzles::LoadState(FieldStateReader& in)
{
    auto refuse = [](const std::string& why) {
        LogTube("the saved state is refused: " + why);
        return false;
    };
    std::uint32_t count = 0;
    if (!in.ReadCount(count, kPuzzleRecordSize, static_cast<std::uint32_t>(GameField::kBoardSize * GameField::kBoardSize)))
        return refuse("the number of puzzles");
    // Starting from the current puzzles keeps lastRotated, which the record lacks; it is dropped
    // below if it points past the new pieces.
    std::vector<TubesPuzzle> read = puzzles_;
    read.resize(count);
    for (std::uint32_t p = 0; p < count; ++p) {
        TubesPuzzle& puzzle = read[p];
        std::uint32_t pieces = 0;
        in.ReadBool(puzzle.glass);
        in.ReadInt(puzzle.index);
        in.ReadBool(puzzle.hasShuffle);
        in.ReadInt(puzzle.hats);
        if (!in.Ok() || !in.ReadCount(pieces, kPieceRecordSize,
                                      static_cast<std::uint32_t>(GameField::kBoardSize * GameField::kBoardSize)))
            return refuse("puzzle " + std::to_string(p) + " is cut short");
        // Indices must equal positions, since squares and pieces find their puzzle by position.
        if (puzzle.index != static_cast<int>(p))
            return refuse("puzzle " + std::to_string(p) + " holds the index " + std::to_string(puzzle.index));
        // A count of conducting networks, compared with each frame's.
        if (puzzle.hats < 0 || puzzle.hats > kMaxHats)
            return refuse("puzzle " + std::to_string(p) + " holds " + std::to_string(puzzle.hats) + " networks");
        puzzle.pieces.resize(pieces);
        for (std::uint32_t k = 0; k < pieces; ++k) {
            TubePiece& piece = puzzle.pieces[k];
            if (!ReadPiece(in, piece))
                return refuse("a piece of puzzle " + std::to_string(p) + " is cut short");
            // Both of the piece's indices are checked against its place in the record for the same
            // reason.
            if (!PieceIsSound(piece) || piece.index != static_cast<int>(k) || piece.puzzleIndex != static_cast<int>(p))
                return refuse("piece " + std::to_string(k) + " of puzzle " + std::to_string(p) + " is damaged");
            // A filling piece is filled again by the next connection update.
            if (piece.state == TubePiece::kFilling || piece.state == TubePiece::kFull)
                piece.state = TubePiece::kReached;
        }
        if (puzzle.lastRotated >= static_cast<int>(pieces))
            puzzle.lastRotated = -1;
    }
    // Checked on the copy, while puzzles_ is still untouched.
    if (!LinksAgree(read))
        return refuse("the squares' links do not match the pieces");
    puzzles_ = std::move(read);
    return true;
}

// Checks the links in both directions. Without a field only an empty list can agree.
bool TubesPuzzles::LinksAgree(const std::vector<TubesPuzzle>& puzzles) const
{
    if (!field_)
        return puzzles.empty();
    // Each piece must be named by its own square. Two pieces on one square fail here, as the
    // square can name only one of them.
    for (const TubesPuzzle& puzzle : puzzles)
        for (const TubePiece& piece : puzzle.pieces) {
            const Square* square = field_->GetSquare(piece.column, piece.row);
            if (square == &field_->sentinel || square->tubePuzzle != piece.puzzleIndex || square->tubePiece != piece.index)
                return false;
        }
    // The other direction: a square that names a piece must find it, and the piece must lie there.
    // A half-set link such as puzzle -1 with piece 0 is refused.
    for (const Square& square : field_->squares) {
        if (square.tubePuzzle == -1 && square.tubePiece == -1)
            continue;
        if (square.tubePuzzle < 0 || square.tubePuzzle >= static_cast<int>(puzzles.size()))
            return false;
        const TubesPuzzle& puzzle = puzzles[static_cast<std::size_t>(square.tubePuzzle)];
        if (square.tubePiece < 0 || square.tubePiece >= static_cast<int>(puzzle.pieces.size()))
            return false;
        const TubePiece& piece = puzzle.pieces[static_cast<std::size_t>(square.tubePiece)];
        if (piece.column != square.col || piece.row != square.row)
            return false;
    }
    return true;
}

// --- play ---

void TubesPuzzles::Shuffle()
{
    // Only pieces marked shuffle change. The draw may give a piece the rotation it already had.
    for (TubesPuzzle& puzzle : puzzles_)
        for (TubePiece& piece : puzzle.pieces)
            if (piece.shuffle)
                piece.rotation = math::RandomInt(4);
}

// Starts, extends or reverses a turn of steps quarters; the sign gives the direction. The rotation
// itself changes later in Update, except on a reversal. Returns whether the turn was accepted.
bool TubesPuzzles::Rotate(int col, int row, int steps)
{
    if (!field_ || steps == 0)
        return false;
    TubePiece* piece = PieceOn(*field_->GetSquare(col, row));
    // Type 0 never turns, and filling or full pieces are locked. In play only shuffled pieces
    // turn, while the editor may turn the others too.
    if (!piece || piece->type == 0 || (!field_->editMode && !piece->shuffle) || piece->state == TubePiece::kFilling ||
        piece->state == TubePiece::kFull)
        return false;
    // Limits how many quarters can queue up. A sum of zero is let through because it is a
    // reversal.
    if (piece->IsTurning() && piece->pending + steps != 0 && std::abs(piece->pending + steps) > kMaxPending)
        return false;
    MM::Manager::Instance().PlaySample("RotateTube", false);
    if (!piece->IsTurning()) {
        piece->state = TubePiece::kTurning;
        piece->turnTimer = 0;
        piece->pending = steps;
        // Update lets the flow wave start from this piece.
        puzzles_[static_cast<std::size_t>(piece->puzzleIndex)].lastRotated = piece->index;
    } else if (piece->pending + steps != 0) {
        piece->pending += steps;
    } else {
        // Reversed: the quarter in progress completes at once and turns back.
        piece->rotation = Wrap4(piece->rotation + piece->pending);
        piece->pending = -piece->pending;
        // With rotation 2, one quarter pending and t seconds done, a step of -1 gives rotation 3,
        // pending -1 and a timer of kTurnSeconds - t. After t more seconds Update steps back to 2,
        // so the piece returns along the way it came.
        piece->turnTimer = kTurnSeconds - piece->turnTimer;
    }
    return true;
}

// Advances glow, turns and waves by dt. It reads the states UpdateConnections left behind and
// moves pieces from turning to idle and from filling to full.
void TubesPuzzles::Update(float dt)
{
    if (!field_)
        return;
    // Two units a second: a glow or wave goes from 0 to 1 in half a second.
    const float c = 2.0f * dt;
    // Looks at the four adjacent squares only, not at openings or at which puzzle they belong to.
    // A glass neighbour passes no wave on.
    auto neighbourAbove = [this](const TubePiece& piece, float TubePiece::*wave) {
        for (int d = 0; d < 4; ++d) {
            const int x = piece.column + kStepX[d], y = piece.row + kStepY[d];
            // Squares outside the used part of the board are left out before any lookup.
            if (!OnBoard(x, y) || x >= field_->usedWidth || y >= field_->usedHeight)
                continue;
            const TubePiece* other = PieceOn(*field_->GetSquare(x, y));
            // A wave passes 0.2 after 0.1 seconds, so it spreads by roughly ten squares a second.
            if (other && !other->glass && other->*wave > 0.2f)
                return true;
        }
        return false;
    };
    for (TubesPuzzle& puzzle : puzzles_)
        for (TubePiece& piece : puzzle.pieces) {
            const bool crossing = piece.IsCrossing();
            switch (piece.state) {
            case TubePiece::kReached:
                // A crossing glows per channel: glowA for channel 1, glowB for channel 2, both
                // when crossReached is 3. Other pieces use glowA alone.
                if (!crossing || piece.crossReached == 1 || piece.crossReached == 3) {
                    piece.glowA = std::min(1.0f, piece.glowA + c);
                    // A full glow is stored as 1.5. The next frame's min brings it back to 1.0 and
                    // this test lifts it again, so it holds while the piece is reached and then
                    // takes 0.75 seconds to fade.
                    if (piece.glowA == 1.0f)
                        piece.glowA = 1.5f;
                }
                if (crossing && (piece.crossReached == 2 || piece.crossReached == 3)) {
                    piece.glowB = std::min(1.0f, piece.glowB + c);
                    if (piece.glowB == 1.0f)
                        piece.glowB = 1.5f;
                }
                break;
            case TubePiece::kTurning:
                piece.turnTimer += dt;
                if (piece.turnTimer >= kTurnSeconds) {
                    // Subtracting instead of zeroing carries the spare time into the next quarter.
                    // One call completes at most one quarter, however large dt is.
                    piece.turnTimer -= kTurnSeconds;
                    if (piece.pending != 0) {
                        const int step = piece.pending > 0 ? 1 : -1;
                        piece.rotation = Wrap4(piece.rotation + step);
                        piece.pending -= step;
                    }
                    if (piece.pending == 0)
                        piece.state = TubePiece::kIdle;
                }
                break;
            case TubePiece::kFilling:
                // The square's energy, not a timer, decides when filling ends.
                if (field_->GetSquare(piece.column, piece.row)->layerFull[0])
                    piece.state = TubePiece::kFull;
                break;
            default:
                break;
            }
            // Tested after the switch, so a piece that has just changed state is treated by its
            // new one.
            if (piece.state != TubePiece::kReached) {
                piece.glowA = std::max(0.0f, piece.glowA - c);
                piece.glowB = std::max(0.0f, piece.glowB - c);
            } else if (crossing && piece.crossReached == 1) {
                piece.glowB = std::max(0.0f, piece.glowB - c);
            } else if (crossing && piece.crossReached == 2) {
                piece.glowA = std::max(0.0f, piece.glowA - c);
            }
            // The waves never fall: a full one needs no look at the neighbours.
            if (piece.lit < 1.0f && (piece.state == TubePiece::kReached || neighbourAbove(piece, &TubePiece::lit)))
                piece.lit = std::min(1.0f, piece.lit + c);
            // The flow wave needs a filling or full piece. It starts at the piece turned last and
            // spreads from neighbours that already carry it.
            if (piece.flow < 1.0f && (piece.state == TubePiece::kFilling || piece.state == TubePiece::kFull) &&
                (puzzle.lastRotated == piece.index || neighbourAbove(piece, &TubePiece::flow)))
                piece.flow = std::min(1.0f, piece.flow + c);
        }
}

// Refreshes the visible flag of each piece, which decides where UpdateConnections may start a
// walk, and returns whether any piece is in view.
bool TubesPuzzles::UpdateVisibility()
{
    anyVisible_ = false;
    if (!field_)
        return false;
    const GameField::SquareRange range = field_->GetVisibleSquareRange();
    for (TubesPuzzle& puzzle : puzzles_)
        for (TubePiece& piece : puzzle.pieces) {
            piece.visible = range.Contains(IPoint(piece.column, piece.row));
            anyVisible_ = anyVisible_ || piece.visible;
        }
    return anyVisible_;
}

void TubesPuzzles::Check()
{
    // The walk comes first and therefore uses the visibility set by an earlier call.
    UpdateConnections();
    UpdateVisibility();
}

// Left turns the piece under the pointer one quarter forward, right one quarter back. The result
// is Rotate's.
bool TubesPuzzles::MouseDown(const FPoint& p, bool rightButton)
{
    // Must come before the division: integers round towards zero, so x = -1 would land in column
    // 0.
    if (p.x < 0 || p.y < 0)
        return false;
    const int col = static_cast<int>(p.x) / kSquareSize, row = static_cast<int>(p.y) / kSquareSize;
    return Rotate(col, row, rightButton ? -1 : 1);
}

// --- the editor ---

void TubesPuzzles::StoreStartRotations()
{
    // Counterpart of RestoreStartRotations: what is stored here is what a later restore brings
    // back.
    for (TubesPuzzle& puzzle : puzzles_)
        for (TubePiece& piece : puzzle.pieces)
            piece.startRotation = piece.rotation;
}

void TubesPuzzles::RestoreStartRotations()
{
    for (TubesPuzzle& puzzle : puzzles_) {
        // With the high mark at zero, networks that conduct again are reported again.
        puzzle.hats = 0;
        for (TubePiece& piece : puzzle.pieces)
            piece.rotation = piece.startRotation;
    }
}

// Restores only pieces in view, by the flags of the last UpdateVisibility, yet clears the hats of
// every puzzle.
void TubesPuzzles::RestoreVisibleRotations()
{
    for (TubesPuzzle& puzzle : puzzles_) {
        puzzle.hats = 0;
        for (TubePiece& piece : puzzle.pieces)
            if (piece.visible)
                piece.rotation = piece.startRotation;
    }
}

void TubesPuzzles::ResetStates()
{
    for (TubesPuzzle& puzzle : puzzles_) {
        puzzle.hats = 0;
        for (TubePiece& piece : puzzle.pieces) {
            piece.visits = 0;
            // Also breaks off a turn in progress. Its pending count and timer need no reset, as
            // Rotate sets both when an idle piece starts to turn.
            piece.state = TubePiece::kIdle;
            piece.filled = false;
        }
    }
}

// Keeps the edited rotations before play changes them, so ResetToEditState can put them back.
void TubesPuzzles::ResetForTestRun()
{
    // The field shuffles the pieces itself later in its test run.
    StoreStartRotations();
}

void TubesPuzzles::ResetToEditState()
{
    RestoreStartRotations();
    ResetStates();
}

// Puts a tube on a square. A piece of the same type there is turned instead, and one of another
// type changes type but keeps its rotation. Otherwise a new piece joins a puzzle of the same glass
// kind, which is created if needed.
void TubesPuzzles::PlaceAt(int col, int row, int type, int firstPuzzle, bool glass)
{
    if (!field_ || !OnBoard(col, row) || type < 0 || type >= TubeOpenings::kTypes)
        return;
    {
        const Square* square = field_->GetSquare(col, row);
        const TubePiece* held = PieceOn(*square);
        // A puzzle is wholly glass or wholly not, so a piece of the other kind has to leave its
        // puzzle first. Erasing can renumber the puzzles, which is why the square is looked up
        // anew below.
        if (held && puzzles_[static_cast<std::size_t>(held->puzzleIndex)].glass != glass)
            EraseAtSquare(col, row);
    }
    if (TubePiece* held = PieceOn(*field_->GetSquare(col, row))) {
        if (held->type == type) {
            Rotate(col, row, 1);
        } else {
            held->type = type;
            // Idle again, so the new shape can be walked and filled from the start.
            held->state = TubePiece::kIdle;
            held->reservedFlag = false;
            held->reservedA = held->reservedB = -1;
        }
        UpdateSubstrateBorders();
        return;
    }
    // With two or more puzzles the first one of the right kind wins over firstPuzzle.
    int chosen = firstPuzzle;
    if (puzzles_.size() >= 2)
        for (const TubesPuzzle& puzzle : puzzles_)
            if (puzzle.glass == glass) {
                chosen = puzzle.index;
                break;
            }
    // With a single solid puzzle and a glass piece, index 0 is of the wrong kind, so a second
    // puzzle with index 1 is made.
    if (chosen < 0 || chosen >= static_cast<int>(puzzles_.size()) ||
        puzzles_[static_cast<std::size_t>(chosen)].glass != glass) {
        TubesPuzzle puzzle;
        puzzle.glass = glass;
        puzzle.index = static_cast<int>(puzzles_.size());
        chosen = puzzle.index;
        puzzles_.push_back(std::move(puzzle));
    }
    Square* square = SquareForPiece(col, row);
    if (!square)
        return;
    // Taken only now, because the push_back above may have moved the puzzles.
    TubesPuzzle& puzzle = puzzles_[static_cast<std::size_t>(chosen)];
    TubePiece piece;
    piece.column = col;
    piece.row = row;
    piece.type = type;
    piece.glass = glass;
    piece.index = static_cast<int>(puzzle.pieces.size());
    piece.puzzleIndex = chosen;
    // Type 0 cannot be turned by Rotate, so its look and rotation are drawn once, here.
    if (type == 0) {
        piece.variant = math::RandomInt(2);
        piece.rotation = piece.startRotation = math::RandomInt(4);
    }
    CoverSquare(*square, chosen, piece.index);
    puzzle.pieces.push_back(piece);
    UpdateSubstrateBorders();
}

// Makes indices equal positions again and rewrites the squares' links to match. If piece 1 of
// three is removed, the former piece 2 becomes 1 and so does its square's tubePiece.
void TubesPuzzles::RenumberPieces(TubesPuzzle& puzzle)
{
    for (std::size_t k = 0; k < puzzle.pieces.size(); ++k) {
        TubePiece& piece = puzzle.pieces[k];
        piece.index = static_cast<int>(k);
        piece.puzzleIndex = puzzle.index;
        if (Square* square = field_->WritableSquare(piece.column, piece.row)) {
            square->tubePuzzle = puzzle.index;
            square->tubePiece = piece.index;
        }
    }
    if (puzzle.lastRotated >= static_cast<int>(puzzle.pieces.size()))
        puzzle.lastRotated = -1;
}

// Needed when a puzzle is removed: each later one moves down a place, and its pieces and squares
// must follow.
void TubesPuzzles::RenumberPuzzles()
{
    for (std::size_t p = 0; p < puzzles_.size(); ++p) {
        puzzles_[p].index = static_cast<int>(p);
        RenumberPieces(puzzles_[p]);
    }
}

// Removes the piece on a square along with the square's link, and the puzzle too if that was its
// last piece. Piece pointers and indices held by the caller are no longer valid afterwards.
void TubesPuzzles::EraseAtSquare(int col, int row)
{
    if (!field_)
        return;
    Square* square = field_->WritableSquare(col, row);
    if (!square || square->tubePuzzle == -1)
        return;
    // Copied before the links are cleared, as they are still needed to find the piece.
    const int p = square->tubePuzzle, k = square->tubePiece;
    square->featureFlags = 0;
    square->tubePuzzle = -1;
    square->tubePiece = -1;
    square->noChip = false;
    square->chip = kNoChip;
    // Undoes the sides that SeedPiece closed.
    for (bool& side : square->openSide)
        side = true;
    if (p >= 0 && p < static_cast<int>(puzzles_.size())) {
        TubesPuzzle& puzzle = puzzles_[static_cast<std::size_t>(p)];
        if (k >= 0 && k < static_cast<int>(puzzle.pieces.size()))
            puzzle.pieces.erase(puzzle.pieces.begin() + k);
        if (!puzzle.pieces.empty()) {
            RenumberPieces(puzzle);
        } else {
            puzzles_.erase(puzzles_.begin() + p);
            RenumberPuzzles();
        }
    }
    UpdateSubstrateBorders();
}

// Shifts only the pieces' coordinates. The squares' links are not touched, so the squares must be
// moved by the same offset or LinksAgree fails.
void TubesPuzzles::MoveInside(const IRect& rect, const IPoint& offset)
{
    for (TubesPuzzle& puzzle : puzzles_)
        for (TubePiece& piece : puzzle.pieces)
            if (rect.ContainsInclusive(IPoint(piece.column, piece.row))) {
                piece.column += offset.x;
                piece.row += offset.y;
            }
}

bool TubesPuzzles::IsSelecterShown() const { return Core::screen.isLayerOnScreen(kTubeSelecterLayer); }

void TubesPuzzles::ShowSelecter()
{
    // Works as a toggle: the message depends on whether the layer is on screen now.
    Core::messageManager.putMessage(Message(IsSelecterShown() ? "Hide" : "ShowTubeSelecter"));
}

// Asks the palette widget for its chosen item and falls back to editorItem while the layer or the
// widget is not there.
int TubesPuzzles::PaletteChoice() const
{
    if (!Core::gui.IsLayerLoaded(kTubeSelecterLayer))
        return editorItem;
    Layer* layer = Core::gui.getLayer(kTubeSelecterLayer);
    GUI::Widget* palette = layer ? layer->getWidget("0:TubeSelecter") : nullptr;
    if (!palette)
        return editorItem;
    return palette->QueryState(Message("GetTube")).getIntegerParam();
}

// Returns true when the click was used. Right erases with either tool, left places with one and
// edits with the other.
bool TubesPuzzles::EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton)
{
    (void)p;
    if (!field_ || (tool != kPlaceTool && tool != kEditTool))
        return false;
    if (rightButton) {
        if (field_->GetSquare(cell.x, cell.y)->tubePuzzle == -1)
            return false;
        EraseAtSquare(cell.x, cell.y);
        return true;
    }
    if (tool == kPlaceTool) {
        const int item = PaletteChoice();
        if (item < 0 || item >= 2 * kGlassItems)
            return false;
        // The palette lists solid items first and glass ones after them: item kGlassItems + 2 is a
        // glass piece of type 2.
        PlaceAt(cell.x, cell.y, item % kGlassItems, 0, item >= kGlassItems);
        return true;
    }
    TubePiece* piece = PieceOn(*field_->GetSquare(cell.x, cell.y));
    if (!piece)
        return false;
    // Alt toggles shuffle, Shift toggles end, and a click without either turns the piece. Alt wins
    // if both are held.
    if (GetKeyStateWord(kAltKey) != 0) {
        piece->shuffle = !piece->shuffle;
        TubesPuzzle& puzzle = puzzles_[static_cast<std::size_t>(piece->puzzleIndex)];
        // Recomputed over the whole puzzle, since switching one piece off must not hide that
        // others are still shuffled.
        puzzle.hasShuffle = std::any_of(puzzle.pieces.begin(), puzzle.pieces.end(),
                                        [](const TubePiece& one) { return one.shuffle; });
    } else if (IsShiftDown()) {
        piece->end = !piece->end;
    } else {
        Rotate(cell.x, cell.y, 1);
    }
    return true;
}
