/*
 * Plays the mosaic from settings to finish. StartGame sets the pieces at home and starts a delay;
 * when Update has run it down, Scatter pairs them off, and once none moves, Update counts each
 * piece that rests in place. Two clicks start an exchange, which blocks further selection until
 * both pieces have landed; the last piece placed starts the closing fade. In each frame
 * DrawBackground must run before DrawForeground, because it clears the drawn flags both rely on.
 * hovered_, selected_, partner_ and the hint flights point into cells_ without owning, so they
 * must be dropped whenever cells_ is refilled.
 */
#include "game/cardgames/MosaicGrid.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/LuaMessageCall.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/NumberText.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "game/cardgames/CardGameText.h"
#include "game/cardgames/MosaicTexture.h"
#include "game/questeffects/FlyingEffect.h"
#include "game/state/GameInfo.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.1415927f;
const FPoint kEffectPlace(17.0f, 292.0f);
// The card picture's place in the play area, and the hint button's.
const FPoint kPictureOrigin(82.0f, 132.0f);
const FPoint kHintButton(565.0f, 21.0f);
// StartGame picks an index with RandomInt(3); that number has to change together with this list.
const char* const kFrames[] = {"MosaicCellFrame", "MosaicCellFrame2", "MosaicCellFrame3"};

float U(float a, float b) { return a + (b - a) * math::RandFraction(); }

void LogSetting(const std::string& what) { Log::Instance().WriteError("MosaicGrid: " + what); }

}  // namespace

MosaicGrid::MosaicGrid(const TiXmlElement* settings)
    : light_(false, 200, 490, 200, 14, 6), dark_(false, 200, 470, 200, 14, 6)
{
    ReadSettings(settings);
    shadow_ = Core::resourceManager.GetTexture("MosaicCellShadow");
    light_.SetLabel("light ");
    dark_.SetLabel("dark ");
    light_.SetValue(0.1f);
    dark_.SetValue(0.1f);
}

MosaicGrid::~MosaicGrid() = default;

// An absent element leaves its members at their defaults, so null settings give one piece covering
// the whole 295 x 406 area. The values are bounded in order: paddings first, since the room they
// leave limits cols_ and rows_.
void MosaicGrid::ReadSettings(const TiXmlElement* settings)
{
    const TiXmlElement* child = nullptr;
    if (settings && (child = settings->FirstChildElement("position")))
        position_ = IPoint(Xml::ReadInt(child, "x"), Xml::ReadInt(child, "y"));
    if (settings && (child = settings->FirstChildElement("paddings"))) {
        left_ = Xml::ReadInt(child, "left");
        right_ = Xml::ReadInt(child, "right");
        top_ = Xml::ReadInt(child, "top");
        bottom_ = Xml::ReadInt(child, "bottom");
    }
    if (settings && (child = settings->FirstChildElement("grid"))) {
        cols_ = Xml::ReadInt(child, "cols");
        rows_ = Xml::ReadInt(child, "rows");
    }
    // Turning is allowed by the exact text "true" alone.
    canRotate_ = false;
    if (settings && (child = settings->FirstChildElement("canRotate")))
        canRotate_ = Xml::ReadString(child, "value") == "true";
    if (settings && (child = settings->FirstChildElement("colorReady")))
        colorReady_ = Color(child);
    if (settings && (child = settings->FirstChildElement("colorNotReady")))
        colorNotReady_ = Color(child);
    if (settings && (child = settings->FirstChildElement("colorUnderMouse")))
        colorUnderMouse_ = Color(child);
    if (settings && (child = settings->FirstChildElement("swaying"))) {
        if (const TiXmlElement* active = child->FirstChildElement("active"))
            swayActive_ = ParseFloat(Xml::ReadString(active, "value"));
        if (const TiXmlElement* other = child->FirstChildElement("other"))
            swayOther_ = ParseFloat(Xml::ReadString(other, "value"));
    }

    // The picture area bounds the grid: every piece at least 1 x 1 pixel.
    const auto noNegative = [](int& padding, const char* name) {
        if (padding < 0) {
            LogSetting(std::string("negative padding \"") + name + "\" taken as 0");
            padding = 0;
        }
    };
    // Negative values go first, because one could hide an oversized opposite padding: -100 and 350
    // add up to 250 and would pass the check below.
    noNegative(left_, "left");
    noNegative(right_, "right");
    noNegative(top_, "top");
    noNegative(bottom_, "bottom");
    // The sum is taken in long long so that two huge paddings cannot overflow int. A sum of 294 is
    // the largest accepted and leaves a picture one pixel wide.
    if (static_cast<long long>(left_) + right_ > kAreaWidth - 1) {
        LogSetting("paddings \"left\" and \"right\" leave no picture; both taken as 0");
        left_ = right_ = 0;
    }
    if (static_cast<long long>(top_) + bottom_ > kAreaHeight - 1) {
        LogSetting("paddings \"top\" and \"bottom\" leave no picture; both taken as 0");
        top_ = bottom_ = 0;
    }
    const int width = kAreaWidth - left_ - right_;
    const int height = kAreaHeight - top_ - bottom_;
    const int cols = std::clamp(cols_, 1, width);
    if (cols != cols_) {
        LogSetting("\"cols\" " + std::to_string(cols_) + " taken as " + std::to_string(cols));
        cols_ = cols;
    }
    const int rows = std::clamp(rows_, 1, height);
    if (rows != rows_) {
        LogSetting("\"rows\" " + std::to_string(rows_) + " taken as " + std::to_string(rows));
        rows_ = rows;
    }
    // Whole pixels only: a width of 295 in 4 columns gives 73, and the 3 pixels left over at the
    // right belong to no piece. The clamps above keep both divisors at 1 or more and both results
    // at least 1.
    cellW_ = width / cols_;
    cellH_ = height / rows_;
}

bool MosaicGrid::IsBookMode() const
{
    // The cast yields null for a missing or different game info, which counts as not being in book
    // mode.
    const GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    return info && info->GetMode() == "book";
}

void MosaicGrid::Send(const std::string& publisher, const std::string& data)
{
    // The receiver is optional; without one the message is dropped.
    if (progressReceiver_)
        progressReceiver_->AcceptMessage(Message(publisher, data));
}

void MosaicGrid::SetSliders(float light, float dark)
{
    light_.SetValue(light);
    dark_.SetValue(dark);
}

FPoint MosaicGrid::CellCorner(int row, int col) const
{
    return FPoint(static_cast<float>(left_ + col * cellW_), static_cast<float>(bottom_ + row * cellH_));
}

// DrawForeground shifts everything by position_ before the hint flights are drawn, so it is
// subtracted here. With position_ at (0, 0) the start is (483, -111), below and to the right of
// the picture's origin.
FPoint MosaicGrid::GetHintStart() const { return kHintButton - kPictureOrigin - FPoint(position_); }

void MosaicGrid::StartGame(MosaicTextureInterface* picture, bool tutorial)
{
    picture_ = picture;
    // A tutorial game takes no clicks until AcceptMessage moves it on to TutorialFirst.
    mode_ = tutorial ? Ignore : Normal;
    hovered_ = nullptr;
    hintFlights_.clear();
    cells_.clear();
    cells_.reserve(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_));
    // Each frame is looked up once, when a piece first takes it.
    Render::Texture* frames[std::size(kFrames)] = {};
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            auto cell = std::make_shared<MosaicCell>();
            // Row-major order, row 0 at the bottom; the tutorial pair in Scatter is picked by
            // index and depends on it.
            cell->row = cell->homeRow = r;
            cell->col = cell->homeCol = c;
            cell->wobblePhase = U(0.0f, 1.0f);
            cell->liftTime = 0.4f + U(-0.05f, 0.05f);
            cell->quarterTurns = canRotate_ ? math::RandomInt(4) : 0;
            const int pick = math::RandomInt(3);
            if (!frames[pick])
                frames[pick] = Core::resourceManager.GetTexture(kFrames[pick]);
            cell->frame = frames[pick];
            cells_.push_back(std::move(cell));
        }
    }
    selected_ = nullptr;
    partner_ = nullptr;
    state_ = Idle;
    scattering_ = true;
    scatterClock_ = 0.0f;
    // Until Scatter has run, counter_ holds the pieces still to be paired off; afterwards it
    // counts the placed ones.
    counter_ = static_cast<int>(cells_.size());
    effect_ = ParticleEffectWrapper("MosaicGrid", kEffectPlace);
    scatterDelay_ = 0.5f;
    finishClock_ = 0.0f;
    Send("SetProgress", "0.0");
}

// Picks evenly in one pass without a list: the k-th candidate replaces the pick with chance 1/k.
// Of three still pieces the first is kept with 1 * 1/2 * 2/3 = 1/3. Returns null when no piece
// qualifies.
MosaicCell* MosaicGrid::PickStill(const MosaicCell* except)
{
    MosaicCell* picked = nullptr;
    int k = 0;
    for (auto& cell : cells_) {
        if (cell.get() == except || cell->moving || cell->flying)
            continue;
        ++k;
        if (1.0f / static_cast<float>(k) >= math::RandFraction())
            picked = cell.get();
    }
    return picked;
}

// Sends two pieces to each other's cells. Setting moving at once also takes them out of the later
// picks, so a piece is scattered one time at most.
void MosaicGrid::StartScatterMove(MosaicCell& a, MosaicCell& b)
{
    const int aRow = a.row, aCol = a.col;
    const auto start = [this](MosaicCell& piece, int toRow, int toCol) {
        piece.liftTime = U(0.8f, 1.2f);
        piece.StartLift();
        // The longest lift is 1.2 s and the shortest wait 1.5 s, so a piece is fully lifted before
        // it leaves. The separate random waits let the two partners take off at different moments.
        piece.waitTime = U(1.5f, 1.9f);
        piece.waitElapsed = 0.0f;
        piece.moving = true;
        piece.moveStart = CellCorner(piece.row, piece.col);
        piece.moveEnd = CellCorner(toRow, toCol);
        piece.targetRow = toRow;
        piece.targetCol = toCol;
    };
    start(a, b.row, b.col);
    start(b, aRow, aCol);
    a.other = &b;
    b.other = &a;
}

void MosaicGrid::Scatter()
{
    // With three or more columns these are the pieces at row 0, columns 1 and 2. Once swapped,
    // they stand where Click expects the two tutorial clicks. TutorialFirst is tested too because
    // the message that sets it may arrive during the scatter delay.
    if ((mode_ == Ignore || mode_ == TutorialFirst) && cells_.size() > 2) {
        StartScatterMove(*cells_[1], *cells_[2]);
        counter_ -= 2;
    }
    // With an odd count, or after the tutorial pair, one piece stays behind.
    if (cells_.size() > kPassPickLimit) {
        // A pass per pick would make the scatter quadratic on a grid of
        // thousands of pieces: there one draw picks among the still ones.
        std::vector<MosaicCell*> still;
        for (auto& cell : cells_)
            if (!cell->moving && !cell->flying)
                still.push_back(cell.get());
        const auto take = [&still]() {
            const std::size_t i = static_cast<std::size_t>(math::RandomInt(static_cast<int>(still.size())));
            MosaicCell* piece = still[i];
            // The last entry fills the gap, so removal costs the same at any size and no piece can
            // be drawn twice.
            still[i] = still.back();
            still.pop_back();
            return piece;
        };
        while (counter_ > 0 && still.size() >= 2) {
            MosaicCell* p = take();
            MosaicCell* q = take();
            StartScatterMove(*p, *q);
            counter_ -= 2;
        }
    }
    // Pairs off what remains. With 9 pieces counter_ runs 9, 7, 5, 3, 1; then the first pick finds
    // the last piece, the second finds none, and the loop ends.
    while (counter_ > 0) {
        MosaicCell* p = PickStill(nullptr);
        MosaicCell* q = p ? PickStill(p) : nullptr;
        if (!p || !q)
            break;
        StartScatterMove(*p, *q);
        counter_ -= 2;
    }
    // From here on counter_ counts placed pieces.
    counter_ = 0;
}

// Both flights cover the same distance, so they take equally long and land in the same Update.
// Neither sets row or col until then, which keeps PieceAt consistent during the exchange.
void MosaicGrid::StartExchange(MosaicCell& a, MosaicCell& b)
{
    const int aRow = a.row, aCol = a.col;
    a.StartFlight(CellCorner(a.row, a.col), CellCorner(b.row, b.col), b.row, b.col, false);
    b.StartFlight(CellCorner(b.row, b.col), CellCorner(aRow, aCol), aRow, aCol, false);
}

void MosaicGrid::Update(float dt)
{
    // Radians for the tutorial highlight: at 6 per second one pulse takes about 1.05 s.
    pulse_ += 6.0f * dt;
    if (scattering_ && scatterDelay_ <= 0.0f) {
        scatterClock_ += dt;
        // A piece goes from moving to flying within one cell Update, so there is no moment between
        // the two when the scatter would seem to be over.
        const bool anyMoving =
            std::any_of(cells_.begin(), cells_.end(), [](const auto& c) { return c->moving || c->flying; });
        if (!anyMoving)
            scattering_ = false;
    }
    // The pieces land in the loop below, so the return to Idle comes one Update later. If the
    // exchange placed the last piece, the state is Finishing by then and this step is skipped.
    if (state_ == Exchanging) {
        if ((!selected_ || !selected_->flying) && (!partner_ || !partner_->flying)) {
            state_ = Idle;
            selected_ = nullptr;
            partner_ = nullptr;
        }
    }
    // The closing fade lasts 0.7 s; both drawing passes read finishClock_ from 0 to 1.
    if (state_ == Finishing) {
        finishClock_ += dt / 0.7f;
        if (finishClock_ > 1.0f) {
            finishClock_ = 1.0f;
            state_ = Finished;
        }
    }
    const int total = static_cast<int>(cells_.size());
    for (auto& cell : cells_) {
        cell->Update(dt);
        // All pieces start at home and a flying one still carries its old cell, so both the
        // scatter and the flight must be over before a piece counts. placed makes each piece count
        // once.
        if (cell->IsInPlace() && !cell->placed && !cell->flying && !scattering_ && scatterDelay_ <= 0.0f) {
            cell->placed = true;
            cell->placeGlow = 0.0f;
            ++counter_;
            // The third piece placed out of 12 reports 0.25.
            Send("SetProgress", CardGames::FractionText(static_cast<float>(counter_) / static_cast<float>(total)));
            if (counter_ == total) {
                state_ = Finishing;
                finishClock_ = 0.0f;
            }
        }
    }
    // Reached when a selected piece stood at home but turned, and its last quarter turn has just
    // ended. It is put down, since a piece in place may not be exchanged.
    if (state_ == Selected && selected_ && selected_->IsInPlace()) {
        selected_->StartDrop();
        selected_ = nullptr;
        state_ = Idle;
    }
    for (auto& hint : hintFlights_) {
        hint.flight->Update(dt);
        // The effect may stay at full progress for several Updates before it finishes; arrived
        // lets the shake and the sound start once.
        if (!hint.arrived && hint.flight->GetProgress() == 1.0f) {
            hint.arrived = true;
            if (hint.piece)
                hint.piece->StartHintShake();
            CardGames::PlaySound("HintEnd");
        }
    }
    hintFlights_.erase(std::remove_if(hintFlights_.begin(), hintFlights_.end(),
                                      [](const HintFlight& h) { return h.flight->IsFinished(); }),
                       hintFlights_.end());
    effect_.Update(dt / 1.5f);
    // Runs last, so new scatter moves first advance in the next Update. The delay is set to
    // exactly 0, which ends this branch for good and opens the tests for <= 0 above.
    if (scatterDelay_ > 0.0f) {
        scatterDelay_ -= dt;
        if (scatterDelay_ <= 0.0f) {
            scatterDelay_ = 0.0f;
            Scatter();
        }
    }
}

// Scatter partners land at different times, so for a while a cell can hold two pieces or none. The
// first in cells_ order is returned, or null.
MosaicCell* MosaicGrid::PieceAt(int row, int col) const
{
    for (const auto& cell : cells_)
        if (cell->row == row && cell->col == col)
            return cell.get();
    return nullptr;
}

MosaicCell* MosaicGrid::PieceUnder(const IPoint& point) const
{
    const int x = point.x - position_.x - left_;
    const int y = point.y - position_.y - bottom_;
    // Tested before dividing, because integer division rounds towards zero: -5 / 73 is 0 and would
    // hit column 0.
    if (x < 0 || y < 0)
        return nullptr;
    const int col = x / cellW_;
    const int row = y / cellH_;
    if (col >= cols_ || row >= rows_)
        return nullptr;
    return PieceAt(row, col);
}

// Counts by present position, so unlike counter_ it includes unturned pieces that have not yet
// left home in the scatter.
int MosaicGrid::PlacedCount() const
{
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](const auto& c) { return c->IsInPlace(); }));
}

void MosaicGrid::MouseMove(const IPoint& point)
{
    if (IsBookMode()) {
        light_.MouseMove(point);
        dark_.MouseMove(point);
    }
    if (mode_ == Ignore) {
        hovered_ = nullptr;
        return;
    }
    MosaicCell* piece = PieceUnder(point);
    // Pieces in place can be neither selected nor turned.
    hovered_ = piece && !piece->IsInPlace() ? piece : nullptr;
}

// The first click selects and lifts a piece, the second exchanges it with another or, on the same
// piece, puts it down. While exchanging or finishing, a click just updates hovered_ and goes to
// the sliders in book mode.
void MosaicGrid::Click(const IPoint& point)
{
    if (mode_ == Ignore)
        return;
    if (IsBookMode()) {
        light_.MouseDown(point);
        dark_.MouseDown(point);
    }
    MosaicCell* piece = PieceUnder(point);
    if (piece && piece->IsInPlace())
        piece = nullptr;
    hovered_ = piece;
    // A piece still on its way takes no click.
    if (!piece || piece->moving || piece->flying)
        return;
    if (state_ == Idle) {
        if (mode_ == TutorialFirst) {
            if (piece->row != 0 || piece->col != 2)
                return;
            // The mode moves on before the Lua call, so a mode set through AcceptMessage during
            // that call would not be overwritten here.
            mode_ = TutorialSecond;
            CallLuaFunctionWithMessage("BookEvent", Message("OnMosaicClickFirst"));
        }
        selected_ = piece;
        state_ = Selected;
        piece->StartLift();
        CardGames::PlaySound("ButtonClick");
    } else if (state_ == Selected && selected_) {
        if (mode_ == TutorialSecond) {
            // This also turns away a click on the selected piece itself, at column 2, so the
            // tutorial selection cannot be undone.
            if (piece->row != 0 || piece->col != 1)
                return;
            mode_ = Normal;
            CallLuaFunctionWithMessage("BookEvent", Message("OnMosaicClickSecond"));
        }
        if (piece == selected_) {
            state_ = Idle;
            piece->StartDrop();
            selected_ = nullptr;
            CardGames::PlaySound("ButtonClick");
        } else {
            partner_ = piece;
            state_ = Exchanging;
            StartExchange(*selected_, *partner_);
            CardGames::PlaySound("MosaicSwap");
        }
    }
}

// Turns the hovered piece by one quarter. quarterTurns changes when the cell's Update ends the
// turn, and calls made before that are ignored, so turns do not queue up.
void MosaicGrid::Turn()
{
    if (!canRotate_ || mode_ == Ignore)
        return;
    MosaicCell* piece = hovered_;
    if (!piece || piece->flying || piece->moving)
        return;
    if (!piece->turning) {
        piece->turning = true;
        piece->turnElapsed = 0.0f;
    }
    if (piece == selected_ && piece->IsInPlace()) {
        selected_ = nullptr;
        hovered_ = nullptr;
        state_ = Idle;
    }
}

// Sends one spark to a misplaced piece and one to the piece standing at its home, the two to
// exchange. The selected piece is preferred; otherwise one is picked at random with the same 1/k
// rule as in PickStill.
void MosaicGrid::ShowHint()
{
    MosaicCell* hinted = nullptr;
    if (state_ == Selected && selected_) {
        hinted = selected_;
    } else {
        int k = 0;
        for (auto& cell : cells_) {
            if (cell->IsInPlace())
                continue;
            // These two are in flight and about to change cells, so a spark aimed at their present
            // cells would miss them.
            if (state_ == Exchanging && (cell.get() == selected_ || cell.get() == partner_))
                continue;
            ++k;
            if (1.0f / static_cast<float>(k) >= math::RandFraction())
                hinted = cell.get();
        }
    }
    if (!hinted)
        return;
    // Shakes from an earlier hint stop at once, and its sparks are dropped below, so two hints do
    // not mix.
    for (auto& cell : cells_)
        cell->hinting = false;
    const FPoint half(static_cast<float>(cellW_) * 0.5f, static_cast<float>(cellH_) * 0.5f);
    const FPoint start = GetHintStart();
    // For a piece that is at home but turned this is the piece itself, and both sparks fly to it.
    MosaicCell* atHome = PieceAt(hinted->homeRow, hinted->homeCol);
    hintFlights_.clear();
    hintFlights_.push_back(HintFlight{
        std::make_shared<FlyingEffect>("MosaicFly", 0.5f, 0.0f, start, CellCorner(hinted->row, hinted->col) + half),
        hinted, false});
    if (atHome)
        hintFlights_.push_back(HintFlight{std::make_shared<FlyingEffect>(
                                              "MosaicFly", 0.5f, 0.3f, start,
                                              CellCorner(atHome->row, atHome->col) + half),
                                          atHome, false});
    // Sent when a hint was really given; with nothing to hint the method has already returned.
    Send("ResetFillable", std::string());
}

// Quarter turns are kept, so a turned piece still has to be turned back before it counts. The
// others are counted by the next Update that finds the scatter over, which also reports progress
// and starts the finish.
void MosaicGrid::Solve()
{
    // Exchanging every piece with the one at its home until all stand at home
    // ends with each piece at home: put them there at once.
    for (auto& cell : cells_) {
        cell->row = cell->homeRow;
        cell->col = cell->homeCol;
    }
    // Flights and waits must end here: a flight left running would overwrite row and col with its
    // target on landing.
    for (auto& cell : cells_) {
        cell->lift = 0.0f;
        cell->liftState = 0;
        cell->hinting = false;
        cell->flying = false;
        cell->moving = false;
    }
    selected_ = nullptr;
    partner_ = nullptr;
    // A finish under way stays: every piece is counted already.
    if (state_ != Finishing && state_ != Finished)
        state_ = Idle;
}

void MosaicGrid::AcceptMessage(const Message& message)
{
    if (message.is("SetMosaicStateTutorial2")) {
        // A pulse of 0 gives alpha 0, so the highlight fades in from nothing.
        pulse_ = 0.0f;
        mode_ = TutorialFirst;
    } else if (message.is("ResetTutorialMosaic")) {
        mode_ = Normal;
    }
}

// Relative to position_, which the two public drawing methods have already applied.
FPoint MosaicGrid::PiecePlace(const MosaicCell& cell) const
{
    if (cell.flying)
        return cell.path.getGlobalFrame(cell.flightTime);
    return CellCorner(cell.row, cell.col);
}

// Draws a piece at most once per frame: the drawn flag lets the passes overlap without painting
// anything twice.
void MosaicGrid::DrawPiece(MosaicCell& cell)
{
    if (cell.drawn || !picture_)
        return;
    cell.drawn = true;
    Render::RenderDeviceImpl& device = *Render::device;
    const FPoint place = PiecePlace(cell);
    const float w = static_cast<float>(cellW_);
    const float h = static_cast<float>(cellH_);

    float lift = cell.lift;
    if (cell.flying) {
        // A fully lifted piece stays up for the first half of the flight and then sinks: at 0.5
        // this gives (1 + 1) * 0.5 = 1, at 0.6 about 0.78, at 1 it is 0. That matches the lift of
        // 0 set on landing, so there is no jump.
        lift += std::sin(kPi * cell.flightTime);
        lift *= 1.0f - cell.flightTime;
    }
    lift = math::ease(std::clamp(lift, 0.0f, 1.0f), 0.5f, 0.0f);
    if (cell.hinting)
        lift += cell.hintLift.ValueAt(cell.hintTime);
    lift = std::clamp(lift, 0.0f, 1.0f);

    // Degrees. When a turn ends, its 90 pass into quarterTurns: one quarter plus a full turn gives
    // -180, the same as two quarters.
    const float turn = cell.turning ? 90.0f * math::ease(cell.turnElapsed / cell.turnTime, 0.4f, 0.4f) : 0.0f;
    const float phase = 5.0f * cell.wobblePhase + cell.liftClock;
    // Scaled by lift, so a piece lying flat does not wobble and a lifted one stays within 2
    // degrees.
    const float wobble = (std::sin(phase * 8.15f) - std::sin(phase * 2.25f)) * lift;
    float angle = -(90.0f * static_cast<float>(cell.quarterTurns) + turn) + wobble;
    if (cell.hinting)
        angle += cell.hintAngle.ValueAt(cell.hintTime);

    // The origin moves to the middle of the piece first, so rotation and scale work about its
    // centre; the shift back by half a piece comes after them.
    device.PushMatrix();
    device.Translate(math::Vector3(place.x, place.y, 0.0f));
    device.Translate(math::Vector3(w * 0.5f, h * 0.5f, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    device.ScaleUniform(1.0f + 0.07f * lift);
    if (lift > 0.0f && shadow_ && shadow_->width > 0) {
        // The shadow grows from the width of the piece to its own size. For a 73 pixel piece and a
        // 100 pixel shadow the scale is 0.73 when flat and 0.865 at half lift. The inner matrix
        // keeps this scale off the picture.
        const float s0 = w / static_cast<float>(shadow_->width);
        device.PushMatrix();
        device.ScaleUniform(s0 + (1.0f - s0) * lift);
        Render::PushAlpha(0.6f);
        shadow_->Draw(IPoint(-shadow_->width / 2, -shadow_->height / 2));
        Render::PopAlpha();
        device.PopMatrix();
    }
    device.Translate(math::Vector3(-w * 0.5f, -h * 0.5f, 0.0f));
    Render::PushAlpha(1.0f);
    // Cut by the home cell, not the present one: a piece carries its part of the picture wherever
    // it stands.
    const IRect source(left_ + cell.homeCol * cellW_, bottom_ + cell.homeRow * cellH_, cellW_, cellH_);
    const IRect whole(0, 0, cellW_, cellH_);
    picture_->DrawPartAt(0, 0, source);
    const auto drawFrame = [&](float alpha) {
        if (!cell.frame)
            return;
        Render::PushAlpha(alpha);
        cell.frame->DrawInRect(whole, FRect(0.0f, 1.0f, 0.0f, 1.0f));
        Render::PopAlpha();
    };
    if (!cell.IsInPlace()) {
        const float e = finishClock_ < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (finishClock_ - 0.5f) * 2.0f);
        device.SetBlendMode(2);
        Render::PushAlpha(light_.GetValue() * e);
        picture_->DrawPartAt(0, 0, source);
        Render::PopAlpha();
        device.SetBlendMode(0);
        drawFrame(1.0f);
    } else {
        // A flash for a newly placed piece: its alpha starts at 0, peaks at 0.35 * 2 = 0.7 and
        // returns to 0, while the frame fades out.
        if (cell.placeGlow > 0.0f && cell.placeGlow < 1.0f) {
            device.SetBlendMode(2);
            Render::PushAlpha((1.0f - std::cos(2.0f * kPi * math::ease(cell.placeGlow, 0.3f, 0.3f))) * 0.35f);
            picture_->DrawPartAt(0, 0, source);
            Render::PopAlpha();
            device.SetBlendMode(0);
            drawFrame(1.0f - cell.placeGlow);
        }
        // The darkening goes during the first half of the finish: a dark value of 0.1 is down to
        // 0.05 at clock 0.25 and gone at 0.5. DrawBackground uses the same formula for the
        // borders, so the two must change together or a seam would show.
        const float darkAlpha = finishClock_ < 0.5f ? dark_.GetValue() * (1.0f - 2.0f * finishClock_) : 0.0f;
        if (darkAlpha > 0.0f) {
            Render::PushColor(Color(0, 0, 0, 255));
            Render::PushAlpha(darkAlpha);
            device.EnableTexturing(false);
            Render::DrawRect(whole);
            device.EnableTexturing(true);
            Render::PopAlpha();
            Render::PopColor();
        }
        // Unturned pieces still at home gain their frame over the first second. The shortest wait
        // is 1.5 s, so the frame is complete before they take off.
        if (scattering_)
            drawFrame(std::min(scatterClock_ / 1.0f, 1.0f));
    }
    Render::PopAlpha();
    device.PopMatrix();
}

void MosaicGrid::DrawHighlight(MosaicCell& cell, float alpha)
{
    if (!picture_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    const FPoint place = PiecePlace(cell);
    device.PushMatrix();
    device.Translate(math::Vector3(place.x, place.y, 0.0f));
    device.SetBlendMode(2);
    Render::PushAlpha(alpha);
    picture_->DrawPartAt(0, 0, IRect(left_ + cell.homeCol * cellW_, bottom_ + cell.homeRow * cellH_, cellW_, cellH_));
    Render::PopAlpha();
    device.SetBlendMode(0);
    device.PopMatrix();
}

// Draws the lowest layer: the picture's borders and the pieces resting in place, which everything
// in DrawForeground may then cover.
void MosaicGrid::DrawBackground()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(position_.x), static_cast<float>(position_.y), 0.0f));
    // The side strips take the full height and the other two just the width between them, so no
    // corner is darkened twice. A padding of 0 gives an empty strip, which the loops skip.
    const IRect strips[] = {IRect(0, 0, left_, kAreaHeight), IRect(kAreaWidth - right_, 0, right_, kAreaHeight),
                            IRect(left_, 0, kAreaWidth - right_ - left_, bottom_),
                            IRect(left_, kAreaHeight - top_, kAreaWidth - right_ - left_, top_)};
    if (picture_) {
        for (const IRect& strip : strips)
            if (strip.width > 0 && strip.height > 0)
                picture_->DrawPart(strip.x, strip.y, strip.width, strip.height);
    }
    const float darkAlpha = finishClock_ < 0.5f ? dark_.GetValue() * (1.0f - 2.0f * finishClock_) : 0.0f;
    if (darkAlpha > 0.0f) {
        Render::PushColor(Color(0, 0, 0, 255));
        Render::PushAlpha(darkAlpha);
        device.EnableTexturing(false);
        for (const IRect& strip : strips)
            if (strip.width > 0 && strip.height > 0)
                Render::DrawRect(strip);
        device.EnableTexturing(true);
        Render::PopAlpha();
        Render::PopColor();
    }
    // Starts a new frame for both passes; without this DrawPiece would return at once for every
    // piece drawn before.
    for (auto& cell : cells_)
        cell->drawn = false;
    for (auto& cell : cells_)
        if (cell->IsInPlace() && !cell->flying && cell->lift <= 0.0f && !cell->turning)
            DrawPiece(*cell);
    device.PopMatrix();
}

// Draws from low to high: misplaced pieces lying flat, then lifted or flying ones, then turning
// ones, so that a moving piece passes over those at rest.
void MosaicGrid::DrawForeground()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(position_.x), static_cast<float>(position_.y), 0.0f));
    const auto onTop = [](const MosaicCell& c) { return c.lift > 0.0f || c.flying || c.liftState != 0; };
    for (auto& cell : cells_)
        if (!cell->IsInPlace() && !onTop(*cell) && !cell->turning)
            DrawPiece(*cell);
    for (auto& cell : cells_)
        if (onTop(*cell) && !cell->turning)
            DrawPiece(*cell);
    for (auto& cell : cells_)
        if (cell->turning)
            DrawPiece(*cell);
    for (auto& cell : cells_)
        DrawPiece(*cell);
    if (mode_ == TutorialFirst || mode_ == TutorialSecond) {
        const int homeCol = mode_ == TutorialFirst ? 1 : 2;
        // Keeps the first highlight invisible until the scatter has ended and the piece lies where
        // it is to be clicked.
        const float pulse = (mode_ == TutorialFirst && scattering_) ? 0.0f : pulse_;
        const float alpha = std::clamp((1.0f - std::cos(pulse)) / 2.0f, 0.0f, 1.0f);
        // Chosen by home column, as the pair is swapped: the piece from column 1 lies at column 2,
        // where the first click belongs, and the other way round for the second.
        for (auto& cell : cells_)
            if (cell->homeRow == 0 && cell->homeCol == homeCol)
                DrawHighlight(*cell, alpha);
    }
    for (auto& hint : hintFlights_)
        hint.flight->Draw();
    effect_.Draw();
    device.PopMatrix();
    // Drawn after the matrix is restored, because the sliders also receive mouse points without
    // position_ subtracted.
    if (IsBookMode()) {
        light_.Draw();
        dark_.Draw();
    }
}
