// The blocks puzzles' model: the level element, the drag settings, the solve
// test with what follows a solution, and the per-frame update.

#include "game/field/features/BlocksPuzzles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldSounds.h"
#include "game/field/GameField.h"
#include "particles/ParticleEffect.h"

namespace {

void LogBlocks(const std::string& text) { Log::Instance().Write("Blocks: " + text); }

std::string At(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

bool AreaOnBoard(const IRect& a)
{
    return a.width >= 1 && a.height >= 1 && a.x >= 0 && a.y >= 0 && a.x + a.width <= GameField::kBoardSize &&
           a.y + a.height <= GameField::kBoardSize;
}

// Areas that merely touch do not overlap: one at x 0 with width 3 and one at x 3 fail the test 3 <
// 3.
bool Overlap(const IRect& a, const IRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// One state for the whole program: the settings and the two drag indices are shared by all
// puzzles, so one block at most is recorded as dragged.
BlocksDragState& BlocksDragState::Get()
{
    static BlocksDragState state;
    return state;
}

// --- BlocksPuzzle ---

BlocksPuzzle::BlocksPuzzle(GameField* owner) : field(owner)
{
    if (ParticleEffect* hint = effects.AddEffect("mouse_blok")) {
        hint->SetPosition(FPoint(0, 0));
        hint->Reset();
        hint->UploadResources();
    }
    // Negative while waiting: once the puzzle is solved, Update counts this up and the squares
    // open some time after it passes 0.
    activateTimer = -BlocksDragState::Get().settings.pause_destroy;
    glow.Reset(0, 2);
    shine.Reset(0, 1);
    StartShinePause();
}

void BlocksPuzzle::StartShinePause() { shinePause.Start(0, 12.0f + 10.0f * math::RandFraction()); }

bool BlocksPuzzle::Contains(const IPoint& square) const { return area.Contains(square); }

// Cells are stored column by column. In an area at (2,3) that is 5 high, square (3,5) has index 1
// * 5 + 2 = 7. CheckSolved, RunSolution and ReadLevel use the same order, so they must change
// together. Squares outside the area, or asked for before the cells are made, give null.
PuzzleCell* BlocksPuzzle::CellAt(const IPoint& square)
{
    if (!Contains(square))
        return nullptr;
    const std::size_t at = static_cast<std::size_t>((square.x - area.x) * area.height + (square.y - area.y));
    return at < cells.size() ? &cells[at] : nullptr;
}

// The drag names its puzzle by index, so this is right as long as index matches the puzzle's place
// in the container.
bool BlocksPuzzle::IsDragged() const
{
    const BlocksDragState& drag = BlocksDragState::Get();
    return drag.draggedPuzzle == index && drag.draggedBlock >= 0 &&
           drag.draggedBlock < static_cast<int>(blocks.size());
}

// Makes the area ready for blocks: missing squares are created, and each one gets this puzzle's
// index and no block. It wipes the links, so LinkPiece has to come after it, and index has to be
// set before.
void BlocksPuzzle::PrepareSquares()
{
    if (!field || !AreaOnBoard(area))
        return;
    // Missing squares are made together: one rebuild of the board index.
    bool made = false;
    for (int i = 0; i < area.width; ++i)
        for (int j = 0; j < area.height; ++j)
            if (!field->HasSquare(area.x + i, area.y + j)) {
                field->squares.emplace_back(area.x + i, area.y + j);
                made = true;
            }
    if (made) {
        // The loop below looks the new squares up through the board, so the rebuild cannot wait
        // until after it.
        field->RebuildBoard();
        field->editorSettleTimer = 0;
        field->editorSettled = false;
    }
    for (int i = 0; i < area.width; ++i)
        for (int j = 0; j < area.height; ++j)
            if (Square* square = field->WritableSquare(area.x + i, area.y + j)) {
                square->blockPuzzle = index;
                square->blockPiece = -1;
                square->noChip = true;
                square->earth = 0;
            }
    // CheckSolved gives up unless there is exactly one cell for each square of the area.
    cells.assign(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height), PuzzleCell());
}

// Puts a piece on its square and removes whatever the square held, such as chip, bonus, stone and
// ice, so that nothing else shares it with the block.
void BlocksPuzzle::LinkPiece(const PuzzleBlock& block, const BlockPiece& piece)
{
    if (!field || !Contains(piece.cell))
        return;
    Square* square = field->WritableSquare(piece.cell.x, piece.cell.y);
    if (!square)
        return;
    square->blockPuzzle = index;
    square->blockPiece = block.index;
    square->chip = kNoChip;
    square->bonusItem = -1;
    square->musor = false;
    square->stone = false;
    square->ice = 0;
    square->position.z = 0;
    square->noChip = true;
}

// Rebuilds the indices and links from the order of the blocks and the cells of their pieces. The
// whole area is wiped first, so squares that pieces have left do not keep an old link. The
// puzzle's own index must already be right.
void BlocksPuzzle::Reindex()
{
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        blocks[b]->index = static_cast<int>(b);
        blocks[b]->puzzleIndex = index;
        blocks[b]->puzzle = this;
    }
    if (!field)
        return;
    for (int i = 0; i < area.width; ++i)
        for (int j = 0; j < area.height; ++j)
            if (Square* square = field->WritableSquare(area.x + i, area.y + j)) {
                square->blockPuzzle = index;
                square->blockPiece = -1;
            }
    for (const auto& block : blocks)
        for (const auto& piece : block->pieces)
            if (Contains(piece->cell))
                if (Square* square = field->WritableSquare(piece->cell.x, piece->cell.y))
                    square->blockPiece = block->index;
}

// Fills the open squares from each start and calls the puzzle solved once the fill reaches an end.
// The reached marks stay in the cells: Update fades by them, and a solution opens exactly those
// squares. It returns at once when already solved, so the solution runs a single time and Snap may
// call back here from within it.
bool BlocksPuzzle::CheckSolved()
{
    if (solved)
        return true;
    if (!field || cells.size() != static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height))
        return false;
    const BlocksDragState& drag = BlocksDragState::Get();
    const bool dragged = IsDragged();
    for (int i = 0; i < area.width; ++i)
        for (int j = 0; j < area.height; ++j) {
            PuzzleCell& cell = cells[static_cast<std::size_t>(i * area.height + j)];
            const int link = field->GetSquare(area.x + i, area.y + j)->blockPiece;
            // The held block's present squares count as open, because it is on its way out of
            // them.
            cell.open = link < 0 || (dragged && link == drag.draggedBlock);
            cell.reached = false;
        }
    if (dragged) {
        // The squares the held block is about to take count as taken.
        const PuzzleBlock& block = *blocks[static_cast<std::size_t>(drag.draggedBlock)];
        const float length = std::sqrt(block.offset.x * block.offset.x + block.offset.y * block.offset.y);
        // Closing comes after opening, so a square the block both leaves and enters ends up taken.
        // A block on columns 2 and 3 pulled right by 30 pixels rounds to 1 step: 3 and 4 are
        // closed, and 2 is open.
        const int steps = math::Round(length / 44.0f);
        const IPoint shift(steps * static_cast<int>(math::Sign(block.offset.x)), steps * static_cast<int>(math::Sign(block.offset.y)));
        for (const auto& piece : block.pieces)
            if (PuzzleCell* cell = CellAt(piece->cell + shift))
                cell->open = false;
    }
    static constexpr int kStepX[4] = {1, 0, -1, 0};
    static constexpr int kStepY[4] = {0, 1, 0, -1};
    for (const IPoint& start : starts) {
        fillStack_.clear();
        fillStack_.push_back(start);
        while (!fillStack_.empty()) {
            const IPoint at = fillStack_.back();
            fillStack_.pop_back();
            PuzzleCell* cell = CellAt(at);
            // This one test stops the fill at the area's border, at blocks and at squares already
            // visited. It also covers a start that lies outside the area or under a block.
            if (!cell || !cell->open || cell->reached)
                continue;
            cell->reached = true;
            // Pushed in reverse so the fill leaves right, up, left, down.
            for (int d = 3; d >= 0; --d)
                fillStack_.push_back(IPoint(at.x + kStepX[d], at.y + kStepY[d]));
        }
    }
    // The editor gets the reached marks but never a solution, so blocks can be arranged freely
    // there.
    if (field->editMode) {
        solved = false;
        return false;
    }
    for (const IPoint& end : ends)
        if (const PuzzleCell* cell = CellAt(end))
            if (cell->reached)
                solved = true;
    if (solved)
        RunSolution();
    return solved;
}

// Settles all blocks, ends the drag and starts breaking the earth on the reached squares.
// CheckSolved sets solved before calling this; otherwise the solve test inside Snap would start
// the solution again.
void BlocksPuzzle::RunSolution()
{
    BlocksDragState& drag = BlocksDragState::Get();
    for (const auto& block : blocks) {
        block->held = false;
        // Rounds the slide just as CheckSolved did for its forecast, so a block caught in
        // mid-slide lands on the squares already counted as taken. The offset must still be there
        // for that and is cleared afterwards.
        block->Snap(false);
        block->offset = FPoint(0, 0);
        block->state = PuzzleBlock::kIdle;
        drag.draggedPuzzle = drag.draggedBlock = -1;
    }
    FieldSounds::Play("ClearEarth");
    glow.Start(0, 2);
    for (int i = 0; i < area.width; ++i)
        for (int j = 0; j < area.height; ++j)
            if (cells[static_cast<std::size_t>(i * area.height + j)].reached)
                if (Square* square = field->WritableSquare(area.x + i, area.y + j)) {
                    square->earth = 0;
                    square->earthBreaking = true;
                    square->earthBreakTime = 0;
                    square->earthPiecesSent = false;
                }
    field->SendFieldEvent(Message("AddHat", 1));
}

// Pause and shine take turns, the end of one starting the other. The shine's length grows with the
// puzzle: a width of 6 gives 5.
void BlocksPuzzle::UpdateShine(float dt)
{
    shine.Update(dt);
    shinePause.Update(dt);
    if (shinePause.state == CustomAnimator::kFinished) {
        shinePause.Reset(0, shinePause.to);
        shine.Start(0, static_cast<float>(area.width) / 1.2f);
    }
    if (shine.state == CustomAnimator::kFinished) {
        shine.Reset(0, shine.to);
        StartShinePause();
    }
}

// Moves the blocks first, so a solution found in this frame already takes the solved branch below.
// That branch times the opening of the squares; otherwise the hint is faded in or out.
void BlocksPuzzle::Update(float dt)
{
    const DragSettings& settings = BlocksDragState::Get().settings;
    glow.Update(dt);
    for (std::size_t b = 0; b < blocks.size(); ++b)
        blocks[b]->Update(dt);
    for (PuzzleCell& cell : cells)
        cell.fade = std::clamp(cell.fade + (cell.reached ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    if (solved) {
        hintAlpha = 0;
        // The pause runs at normal speed and the time after it is scaled. With pause_destroy 1,
        // time_activate 1 and a scale of 0.5, the timer needs 1 to get to 0 and then has to pass 2
        // at half speed, which takes 4 more.
        activateTimer += activateTimer < 0 ? dt : settings.local_time_scale * dt;
        // With no positive time scale the squares open once the pause is over.
        const bool due = settings.local_time_scale > 0
                             ? activateTimer > settings.time_activate / settings.local_time_scale
                             : activateTimer >= 0;
        if (due && activateTimer < 1000) {
            // A value past 1000 marks the squares as opened, so later frames do not clear them
            // again.
            activateTimer = 1001;
            for (int i = 0; i < area.width; ++i)
                for (int j = 0; j < area.height; ++j)
                    if (cells[static_cast<std::size_t>(i * area.height + j)].reached)
                        if (Square* square = field->WritableSquare(area.x + i, area.y + j))
                            field->ClearSquareEnergy(*square);
        }
        return;
    }
    // Held at its start until the puzzle is solved, so the pause always begins with the solution.
    activateTimer = -settings.pause_destroy;
    // Starts at -20 and counts once the hint is armed, so the hint shows after 20 without a grab.
    // GrabAt sets it back to -20, and the hint then fades out.
    hintTimer = hintArmed ? hintTimer + dt : -20.0f;
    if (hintArmed && hintTimer >= 0 && hintAlpha < 1)
        hintAlpha = std::min(1.0f, hintAlpha + 4.0f * dt);
    else
        hintAlpha = std::max(0.0f, hintAlpha - 4.0f * dt);
}

// Puts the puzzle back to how it was loaded, with each piece on its home square. The position of a
// block is not touched here; SetGrab works it out again from the cells at the next grab.
void BlocksPuzzle::ResetToStart()
{
    solved = visible = hintArmed = false;
    glow.Reset(0, 2);
    activateTimer = -BlocksDragState::Get().settings.pause_destroy;
    hintTimer = -20;
    hintAlpha = 0;
    for (const auto& block : blocks) {
        block->effects.KillAll();
        // A block caught in a drag would otherwise stand at home with part of its slide still
        // added.
        if (block->state != PuzzleBlock::kIdle) {
            block->offset = FPoint(0, 0);
            block->direction = FPoint(0, 0);
        }
        block->state = PuzzleBlock::kIdle;
        block->held = false;
        block->speed = 0;
        for (const auto& piece : block->pieces)
            piece->cell = piece->home;
    }
    // The pieces went home: the squares name them there.
    Reindex();
}

// --- BlocksPuzzles ---

BlocksPuzzles::BlocksPuzzles(GameField* owner) : field(owner)
{
    BlocksTextures::Fetch();
    // The reader captures nothing and fills the shared settings, so it does not depend on this
    // container's address.
    if (field)
        field->settings.dragPuzzlesReader = [](const rapidxml::xml_node<char>* element) { LoadSettings(element); };
}

// Writes to the field, so the field must still exist when the container is destroyed.
BlocksPuzzles::~BlocksPuzzles()
{
    if (field)
        field->settings.dragPuzzlesReader = nullptr;
}

// The drag indices point into puzzles, so they are dropped together with it.
void BlocksPuzzles::Clear()
{
    puzzles.clear();
    BlocksDragState& drag = BlocksDragState::Get();
    drag.draggedPuzzle = drag.draggedBlock = -1;
}

// An index outside the list, such as -1, counts as not solved.
bool BlocksPuzzles::IsPuzzleSolved(int puzzle) const
{
    return puzzle >= 0 && puzzle < static_cast<int>(puzzles.size()) &&
           puzzles[static_cast<std::size_t>(puzzle)]->solved;
}

// Null for a square without a puzzle and for an index the list does not have, so callers need no
// range check of their own.
BlocksPuzzle* BlocksPuzzles::PuzzleOf(const Square& square)
{
    if (square.blockPuzzle < 0 || square.blockPuzzle >= static_cast<int>(puzzles.size()))
        return nullptr;
    return puzzles[static_cast<std::size_t>(square.blockPuzzle)].get();
}

// Replaces all puzzles with those of the level; a level without the element leaves none. A puzzle
// that cannot be placed is logged and skipped, and the others still load. Nothing on the board
// changes until a puzzle has passed its checks and has at least one block.
void BlocksPuzzles::ReadLevel(const rapidxml::xml_node<char>& root)
{
    Clear();
    BlocksDragState& drag = BlocksDragState::Get();
    const rapidxml::xml_node<char>* element = root.first_node("Blocks");
    if (!element || !field)
        return;
    for (const rapidxml::xml_node<char>* node = element->first_node("Puzzle"); node;
         node = node->next_sibling("Puzzle")) {
        const IRect area(Xml::RapidReadInt(node, "x"), Xml::RapidReadInt(node, "y"), Xml::RapidReadInt(node, "w"),
                         Xml::RapidReadInt(node, "h"));
        const std::string where = " at " + At(area.x, area.y) + " of " + std::to_string(area.width) + " x " +
                                  std::to_string(area.height);
        if (!AreaOnBoard(area)) {
            LogBlocks("a puzzle" + where + " is empty or leaves the board; it is skipped");
            continue;
        }
        if (std::any_of(puzzles.begin(), puzzles.end(),
                        [&](const std::unique_ptr<BlocksPuzzle>& p) { return Overlap(p->area, area); })) {
            LogBlocks("a puzzle" + where + " overlaps an earlier one; it is skipped");
            continue;
        }
        // A square that does not exist yet does not count against the area, as PrepareSquares
        // makes it later.
        bool free = true;
        for (int i = 0; free && i < area.width; ++i)
            for (int j = 0; free && j < area.height; ++j)
                if (const Square* square = field->GetSquare(area.x + i, area.y + j))
                    free = square->tubePuzzle == -1 && square->barrier == -1 && square->ring == -1;
        if (!free) {
            LogBlocks("a puzzle" + where + " lies over another puzzle's squares; it is skipped");
            continue;
        }
        auto puzzle = std::make_unique<BlocksPuzzle>(field);
        puzzle->area = area;
        puzzle->visible = true;
        puzzle->hintArmed = false;
        for (const rapidxml::xml_node<char>* endings = node->first_node("Endings"); endings;
             endings = endings->next_sibling("Endings")) {
            // Ends and starts are board squares and are kept as read, while pieces are given
            // relative to the area. In an area at x 5, a piece at 2 and an end at 7 share a
            // column.
            for (const rapidxml::xml_node<char>* end = endings->first_node("End"); end; end = end->next_sibling("End"))
                puzzle->ends.emplace_back(Xml::RapidReadInt(end, "x"), Xml::RapidReadInt(end, "y"));
            for (const rapidxml::xml_node<char>* start = endings->first_node("Start"); start;
                 start = start->next_sibling("Start"))
                puzzle->starts.emplace_back(Xml::RapidReadInt(start, "x"), Xml::RapidReadInt(start, "y"));
        }
        // The place the puzzle will have in the list, not its number in the level: skipped puzzles
        // leave no gap.
        const int puzzleIndex = static_cast<int>(puzzles.size());
        std::vector<bool> taken(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height), false);
        for (const rapidxml::xml_node<char>* b = node->first_node("Block"); b; b = b->next_sibling("Block")) {
            auto block = std::make_unique<PuzzleBlock>(puzzle.get());
            block->free = Xml::RapidReadInt(b, "free") == 1;
            for (const rapidxml::xml_node<char>* p = b->first_node("Piece"); p; p = p->next_sibling("Piece")) {
                const IPoint cell(Xml::RapidReadInt(p, "x") + area.x, Xml::RapidReadInt(p, "y") + area.y);
                // Has to come before the index below, which would run out of the array for a cell
                // outside the area.
                if (!area.Contains(cell)) {
                    LogBlocks("a piece at " + At(cell.x, cell.y) + " lies outside its puzzle" + where +
                              "; it is skipped");
                    continue;
                }
                const std::size_t at = static_cast<std::size_t>((cell.x - area.x) * area.height + (cell.y - area.y));
                if (taken[at]) {
                    LogBlocks("a second piece on " + At(cell.x, cell.y) + " is skipped");
                    continue;
                }
                taken[at] = true;
                auto piece = std::make_unique<BlockPiece>();
                // All three start out equal, but a slide changes just cell: home still says where
                // the block began.
                piece->cell = piece->textureCell = piece->home = cell;
                block->pieces.push_back(std::move(piece));
            }
            // Blocks without pieces are dropped before they get an index, so the indices match
            // places in the list and the first piece can be relied on.
            if (block->pieces.empty())
                continue;
            block->index = static_cast<int>(puzzle->blocks.size());
            block->puzzleIndex = puzzleIndex;
            puzzle->blocks.push_back(std::move(block));
        }
        if (puzzle->blocks.empty())
            continue;
        // The squares are given this index in the next steps, so it is set before them.
        puzzle->index = puzzleIndex;
        puzzle->PrepareSquares();
        puzzle->ComputeSubstrateMasks();
        // PrepareSquares has just cleared the links, so the pieces are written to the squares now.
        // CheckSolved below reads those links to tell which squares are open.
        for (const auto& block : puzzle->blocks)
            for (const auto& piece : block->pieces)
                puzzle->LinkPiece(*block, *piece);
        for (const auto& block : puzzle->blocks) {
            block->ComputeBounds(true);
            puzzle->ComputeBlockMasks(*block);
        }
        puzzle->solved = false;
        drag.draggedPuzzle = drag.draggedBlock = -1;
        // Sets the reached marks for the first time. If a way is already open outside the editor,
        // the puzzle is solved while loading.
        puzzle->CheckSolved();
        puzzles.push_back(std::move(puzzle));
    }
    drag.draggedPuzzle = drag.draggedBlock = -1;
}

// Writes the form ReadLevel reads. Pieces are saved where they stand now, not at home, so blocks
// moved before saving start from their new squares.
void BlocksPuzzles::WriteLevel(TiXmlElement& root) const
{
    TiXmlElement* element = Xml::AddChild(&root, "Blocks");
    for (const auto& puzzle : puzzles) {
        if (puzzle->blocks.empty())
            continue;
        TiXmlElement* node = Xml::AddChild(element, "Puzzle");
        Xml::WriteIntAsText(node, "x", puzzle->area.x);
        Xml::WriteIntAsText(node, "y", puzzle->area.y);
        Xml::WriteIntAsText(node, "w", puzzle->area.width);
        Xml::WriteIntAsText(node, "h", puzzle->area.height);
        TiXmlElement* endings = Xml::AddChild(node, "Endings");
        for (const IPoint& end : puzzle->ends) {
            TiXmlElement* e = Xml::AddChild(endings, "End");
            Xml::WriteIntAsText(e, "x", end.x);
            Xml::WriteIntAsText(e, "y", end.y);
        }
        for (const IPoint& start : puzzle->starts) {
            TiXmlElement* s = Xml::AddChild(endings, "Start");
            Xml::WriteIntAsText(s, "x", start.x);
            Xml::WriteIntAsText(s, "y", start.y);
        }
        for (const auto& block : puzzle->blocks) {
            if (block->pieces.empty())
                continue;
            TiXmlElement* b = Xml::AddChild(node, "Block");
            Xml::WriteIntAsText(b, "free", block->free ? 1 : 0);
            for (const auto& piece : block->pieces) {
                TiXmlElement* p = Xml::AddChild(b, "Piece");
                // Taken back to the area's corner, since reading adds it again: cell 7 in an area
                // at x 5 is saved as 2. Ends and starts above stay board squares.
                Xml::WriteIntAsText(p, "x", piece->cell.x - puzzle->area.x);
                Xml::WriteIntAsText(p, "y", piece->cell.y - puzzle->area.y);
            }
        }
    }
}

// Fills the shared settings, so the values hold for all puzzles from then on. An infinite value or
// NaN becomes 0, because it would otherwise spread into speeds, offsets and timers.
void BlocksPuzzles::LoadSettings(const rapidxml::xml_node<char>* element)
{
    DragSettings& s = BlocksDragState::Get().settings;
    // An absent attribute (or element) reads as 0, not as the default.
    auto read = [element](const char* name) {
        const float value = element ? Xml::RapidReadFloat(element, name) : 0.0f;
        if (std::isfinite(value))
            return value;
        LogBlocks(std::string("\"DragPuzzlesSettings\" \"") + name + "\" is not a number; 0 is used");
        return 0.0f;
    };
    s.acceleration = read("acceleration");
    s.max_speed = read("max_speed");
    s.min_speed = read("min_speed");
    s.speed_for_effect = read("speed_for_effect");
    s.scatter = read("scatter");
    s.local_time_scale = read("local_time_scale");
    s.time_activate = read("time_activate");
    s.pause_destroy = read("pause_destroy");
}

// The shine runs for visible puzzles alone, but blocks, hints and solutions go on off screen too,
// so a block in mid-slide still settles.
void BlocksPuzzles::Update(float dt)
{
    for (const auto& puzzle : puzzles)
        if (puzzle->visible)
            puzzle->UpdateShine(dt);
    for (std::size_t p = 0; p < puzzles.size(); ++p)
        puzzles[p]->Update(dt);
}

// Marks a puzzle visible when at least one of its corner squares is in view, and arms its hint
// once energy comes near it.
void BlocksPuzzles::UpdateVisibility()
{
    if (!field)
        return;
    const GameField::SquareRange range = field->GetVisibleSquareRange();
    for (const auto& puzzle : puzzles) {
        const IRect& a = puzzle->area;
        puzzle->visible = range.Contains(IPoint(a.x, a.y)) || range.Contains(IPoint(a.x + a.width - 1, a.y)) ||
                          range.Contains(IPoint(a.x + a.width - 1, a.y + a.height - 1)) ||
                          range.Contains(IPoint(a.x, a.y + a.height - 1));
        // An armed puzzle is not looked at again, otherwise its hint timer would be put back to
        // -20 on each call.
        if (!puzzle->visible || field->timeSinceLastPart <= 1.0f || puzzle->hintArmed)
            continue;
        // The searched region reaches from the area back by its size less one, cut off at the
        // board's edge. For x 5 and width 3 it covers columns 3 to 7.
        const int c0 = std::max(0, a.x + 1 - a.width), c1 = std::min(GameField::kBoardSize - 1, a.x + a.width - 1);
        const int r0 = std::max(0, a.y + 1 - a.height), r1 = std::min(GameField::kBoardSize - 1, a.y + a.height - 1);
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r) {
                const Square* square = field->GetSquare(c, r);
                if (square->energyCount[0] > 0 || square->energyCount[1] > 0) {
                    puzzle->hintTimer = -20;
                    puzzle->hintArmed = true;
                    // Ends the pause early, so a shine can follow without the rest of the wait.
                    puzzle->shinePause.state = CustomAnimator::kFinished;
                    // Leaves the whole pass, so one call arms one puzzle at most, and those after
                    // it keep their visible flag until a later call.
                    return;
                }
            }
    }
}
