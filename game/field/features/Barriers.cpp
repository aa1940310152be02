// The barriers' model: the level element, the state record, the sensors'
// charges, the gate's break, the idle glint and the editor's operations.

#include "game/field/features/Barriers.h"

#include <cmath>
#include <string>

#include <tinyxml.h>

#include "foundation/Color.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldSounds.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/controllers/BonusControllers.h"
#include "game/field/controllers/PiecesFly.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"

namespace {

// The stone's squares, as offsets from its first one.
constexpr int kStoneDx[4] = {0, 1, 0, 1};
constexpr int kStoneDy[4] = {0, 0, 1, 1};
// Elements within this many squares of the visible range count as visible.
constexpr int kVisibleMargin = 2;

bool OnBoard(int col, int row)
{
    return col >= 0 && col < GameField::kBoardSize && row >= 0 && row < GameField::kBoardSize;
}

// The stone's first square leaves room for the other three.
bool StoneOnBoard(int col, int row) { return OnBoard(col, row) && OnBoard(col + 1, row + 1); }

void LogBarrier(const std::string& text) { Log::Instance().Write("Barriers: " + text); }

std::string At(int col, int row) { return " at (" + std::to_string(col) + ", " + std::to_string(row) + ")"; }

bool InStone(const BarrierStone& stone, int col, int row)
{
    return col >= stone.column && col <= stone.column + 1 && row >= stone.row && row <= stone.row + 1;
}

}  // namespace

Barriers::Barriers(GameField* field) { Init(field); }

void Barriers::Init(GameField* field)
{
    field_ = field;
    FetchTextures();
    barriers_.clear();
    selected_ = -1;
    dragStone_ = nullptr;
    dragSensor_ = nullptr;
}

void Barriers::Clear()
{
    barriers_.clear();
    selected_ = -1;
    dragStone_ = nullptr;
    dragSensor_ = nullptr;
    // No square may keep naming a barrier that is gone.
    if (field_)
        for (Square& square : field_->squares)
            square.barrier = square.barrierSensor = square.barrierGate = -1;
}

const Barrier* Barriers::GetBarrier(int index) const
{
    if (index < 0 || index >= static_cast<int>(barriers_.size()))
        return nullptr;
    return barriers_[static_cast<std::size_t>(index)].get();
}

Barrier* Barriers::GetBarrier(int index)
{
    return const_cast<Barrier*>(static_cast<const Barriers*>(this)->GetBarrier(index));
}

bool Barriers::IsSensorTriggered(int barrier, int sensor) const
{
    const Barrier* found = GetBarrier(barrier);
    if (!found || sensor < 0 || sensor > 1 || !found->sensors[sensor])
        return false;
    return found->sensors[sensor]->Triggered();
}

int Barriers::FindIncomplete() const
{
    for (const auto& barrier : barriers_)
        if (!barrier->IsEmpty() && !barrier->IsComplete())
            return barrier->index;
    return -1;
}

// --- squares ---

Square* Barriers::SquareFor(int col, int row, bool create)
{
    if (!field_ || !OnBoard(col, row))
        return nullptr;
    if (Square* square = field_->WritableSquare(col, row))
        return square;
    if (!create)
        return nullptr;
    field_->squares.emplace_back(col, row);
    field_->RebuildBoard();
    field_->editorSettleTimer = 0;
    field_->editorSettled = false;
    return field_->WritableSquare(col, row);
}

void Barriers::Cover(Square& square, int barrier, bool stone, int sensorNumber)
{
    square.chip = kNoChip;
    square.bonusItem = -1;
    square.ice = 0;
    square.stone = false;
    square.musor = false;
    square.position.z = 0;
    square.noChip = true;
    square.earth = stone ? 1 : 0;
    square.barrier = barrier;
    square.barrierGate = stone ? 0 : -1;
    square.barrierSensor = stone ? -1 : sensorNumber;
}

void Barriers::CoverStone(const BarrierStone& stone)
{
    for (int i = 0; i < 4; ++i)
        if (Square* square = SquareFor(stone.column + kStoneDx[i], stone.row + kStoneDy[i], true))
            Cover(*square, stone.barrier, true, -1);
}

void Barriers::ReleaseSquare(Square& square)
{
    square.barrierSensor = -1;
    square.barrierGate = -1;
    square.barrier = -1;
    square.noChip = false;
    square.chip = kNoChip;
    square.earth = 0;
}

void Barriers::ReleaseStoneSquares(const BarrierStone& stone)
{
    for (int i = 0; i < 4; ++i)
        if (Square* square = SquareFor(stone.column + kStoneDx[i], stone.row + kStoneDy[i], false)) {
            square->earth = 0;
            square->barrier = -1;
            square->barrierGate = -1;
            square->noChip = false;
        }
}

// --- the level element ---

void Barriers::ReadLevel(const rapidxml::xml_node<char>& root)
{
    Clear();
    const rapidxml::xml_node<char>* list = root.first_node("Barriers");
    if (!list || !field_)
        return;
    auto claimed = [this](int col, int row) { return field_->GetSquare(col, row)->HoldsPuzzle(); };
    for (const rapidxml::xml_node<char>* element = list->first_node("Barrier"); element;
         element = element->next_sibling("Barrier")) {
        const int n = static_cast<int>(barriers_.size());
        auto barrier = std::make_unique<Barrier>();
        if (const rapidxml::xml_node<char>* stone = element->first_node("Stone")) {
            const int x = Xml::RapidReadIntOr(stone, "x", 0), y = Xml::RapidReadIntOr(stone, "y", 0);
            bool free = StoneOnBoard(x, y);
            for (int i = 0; free && i < 4; ++i)
                free = !claimed(x + kStoneDx[i], y + kStoneDy[i]);
            if (!StoneOnBoard(x, y)) {
                LogBarrier("a stone off the board" + At(x, y) + " is skipped");
            } else if (!free) {
                LogBarrier("a stone over another barrier's or puzzle's square" + At(x, y) + " is skipped");
            } else {
                auto made = std::make_unique<BarrierStone>();
                made->column = x;
                made->row = y;
                made->barrier = n;
                CoverStone(*made);
                barrier->stone = std::move(made);
            }
        }
        int k = 0;
        for (const rapidxml::xml_node<char>* sensor = element->first_node("Sensor"); sensor && k < 2;
             sensor = sensor->next_sibling("Sensor"), ++k) {
            const int x = Xml::RapidReadIntOr(sensor, "x", 0), y = Xml::RapidReadIntOr(sensor, "y", 0);
            if (!OnBoard(x, y)) {
                LogBarrier("a sensor off the board" + At(x, y) + " is skipped");
                continue;
            }
            if (claimed(x, y)) {
                LogBarrier("a sensor on another barrier's or puzzle's square" + At(x, y) + " is skipped");
                continue;
            }
            Square* square = SquareFor(x, y, true);
            if (!square)
                continue;
            auto made = std::make_unique<BarrierSensor>();
            made->column = x;
            made->row = y;
            made->number = k;
            made->barrier = n;
            Cover(*square, n, false, k);
            barrier->sensors[k] = std::move(made);
        }
        if (barrier->IsEmpty())
            continue;
        barrier->index = n;
        barriers_.push_back(std::move(barrier));
    }
}

void Barriers::WriteLevel(TiXmlElement& root) const
{
    TiXmlElement* list = Xml::AddChild(&root, "Barriers");
    for (const auto& barrier : barriers_) {
        if (!barrier->IsComplete())
            continue;
        TiXmlElement* element = Xml::AddChild(list, "Barrier");
        TiXmlElement* stone = Xml::AddChild(element, "Stone");
        stone->SetAttribute("x", barrier->stone->column);
        stone->SetAttribute("y", barrier->stone->row);
        for (const auto& sensor : barrier->sensors) {
            TiXmlElement* written = Xml::AddChild(element, "Sensor");
            written->SetAttribute("x", sensor->column);
            written->SetAttribute("y", sensor->row);
        }
    }
}

// --- the state record ---

namespace {

void WriteStone(FieldStateWriter& out, const BarrierStone* stone)
{
    const BarrierStone absent = [] {
        BarrierStone none;
        none.column = none.row = -1;
        none.barrier = 0;
        none.active = false;
        return none;
    }();
    const BarrierStone& s = stone ? *stone : absent;
    out.WriteInt(s.barrier);
    out.WriteFloat(s.glow);
    out.WriteBool(s.active);
    out.WriteFloat(s.progress);
    out.WriteInt(s.state);
    out.WriteBool(s.visible);
    out.WriteInt(s.column);
    out.WriteInt(s.row);
}

void WriteSensor(FieldStateWriter& out, const BarrierSensor* sensor)
{
    const BarrierSensor absent = [] {
        BarrierSensor none;
        none.column = none.row = -1;
        none.active = false;
        none.speed = 0;
        return none;
    }();
    const BarrierSensor& s = sensor ? *sensor : absent;
    out.WriteBool(s.done);
    out.WriteInt(s.reservedB);
    out.WriteInt(s.reservedA);
    out.WriteFloat(s.speed);
    out.WriteFloat(s.progress);
    out.WriteInt(s.barrier);
    out.WriteBool(s.active);
    out.WriteFloat(s.fade);
    out.WriteInt(s.number);
    out.WriteInt(s.state);
    out.WriteInt(s.column);
    out.WriteInt(s.row);
    out.WriteBool(s.visible);
}

void ReadStone(FieldStateReader& in, BarrierStone& s)
{
    in.ReadInt(s.barrier);
    in.ReadFloat(s.glow);
    in.ReadBool(s.active);
    in.ReadFloat(s.progress);
    in.ReadInt(s.state);
    in.ReadBool(s.visible);
    in.ReadInt(s.column);
    in.ReadInt(s.row);
}

void ReadSensor(FieldStateReader& in, BarrierSensor& s)
{
    in.ReadBool(s.done);
    in.ReadInt(s.reservedB);
    in.ReadInt(s.reservedA);
    in.ReadFloat(s.speed);
    in.ReadFloat(s.progress);
    in.ReadInt(s.barrier);
    in.ReadBool(s.active);
    in.ReadFloat(s.fade);
    in.ReadInt(s.number);
    in.ReadInt(s.state);
    in.ReadInt(s.column);
    in.ReadInt(s.row);
    in.ReadBool(s.visible);
}

bool Absent(int col, int row) { return col == -1 && row == -1; }

}  // namespace

bool Barriers::SaveState(FieldStateWriter& out) const
{
    // Every barrier has its record, an incomplete one too, so the count
    // always matches what follows.
    out.WriteU32(static_cast<std::uint32_t>(barriers_.size()));
    for (const auto& barrier : barriers_) {
        out.WriteBool(barrier->opened);
        out.WriteInt(barrier->index);
        out.WriteInt(barrier->charged);
        WriteStone(out, barrier->stone.get());
        WriteSensor(out, barrier->sensors[0].get());
        WriteSensor(out, barrier->sensors[1].get());
    }
    return true;
}

bool Barriers::LoadState(FieldStateReader& in)
{
    auto refuse = [](const std::string& why) {
        LogBarrier("the saved state is refused: " + why);
        return false;
    };
    std::uint32_t count = 0;
    if (!in.ReadCount(count, kRecordSize, static_cast<std::uint32_t>(GameField::kBoardSize * GameField::kBoardSize)))
        return refuse("the number of barriers");
    std::vector<std::unique_ptr<Barrier>> read;
    read.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const int slot = static_cast<int>(i);
        const std::string which = "barrier " + std::to_string(i);
        auto barrier = std::make_unique<Barrier>();
        // The glint is not saved: a barrier the level made keeps its own.
        if (i < barriers_.size()) {
            barrier->timer = barriers_[i]->timer;
            barrier->glintSide = barriers_[i]->glintSide;
        }
        in.ReadBool(barrier->opened);
        in.ReadInt(barrier->index);
        in.ReadInt(barrier->charged);
        BarrierStone stone;
        ReadStone(in, stone);
        BarrierSensor sensors[2];
        for (BarrierSensor& sensor : sensors) {
            sensor.speed = 1.0f;
            ReadSensor(in, sensor);
        }
        if (!in.Ok())
            return refuse(which + " is cut short");
        if (barrier->index != slot || barrier->charged < 0 || barrier->charged > 2)
            return refuse(which + " is damaged");
        if (!Absent(stone.column, stone.row)) {
            const bool sound = (stone.state == BarrierStone::kClosed || stone.state == BarrierStone::kCracking ||
                                stone.state == BarrierStone::kBreaking) &&
                               std::isfinite(stone.glow) && std::isfinite(stone.progress) &&
                               StoneOnBoard(stone.column, stone.row) && stone.barrier == slot;
            if (!sound)
                return refuse("the stone of " + which + " is damaged");
            barrier->stone = std::make_unique<BarrierStone>(stone);
        }
        for (int k = 0; k < 2; ++k) {
            const BarrierSensor& s = sensors[k];
            if (Absent(s.column, s.row))
                continue;
            const bool sound = s.state >= BarrierSensor::kWaiting && s.state <= BarrierSensor::kFinished &&
                               s.number == k && std::isfinite(s.speed) && std::isfinite(s.progress) &&
                               std::isfinite(s.fade) && OnBoard(s.column, s.row) && s.barrier == slot;
            if (!sound)
                return refuse("sensor " + std::to_string(k) + " of " + which + " is damaged");
            barrier->sensors[k] = std::make_unique<BarrierSensor>(s);
        }
        read.push_back(std::move(barrier));
    }
    if (!LinksAgree(read))
        return refuse("the squares' links do not match the barriers");
    barriers_ = std::move(read);
    dragStone_ = nullptr;
    dragSensor_ = nullptr;
    if (selected_ >= static_cast<int>(barriers_.size()))
        selected_ = -1;
    return true;
}

bool Barriers::LinksAgree(const std::vector<std::unique_ptr<Barrier>>& read) const
{
    if (!field_)
        return read.empty();
    for (std::size_t i = 0; i < read.size(); ++i) {
        const Barrier& barrier = *read[i];
        const int index = static_cast<int>(i);
        // An opened gate has given its squares back.
        if (barrier.stone && barrier.stone->active)
            for (int k = 0; k < 4; ++k) {
                const Square* square =
                    field_->GetSquare(barrier.stone->column + kStoneDx[k], barrier.stone->row + kStoneDy[k]);
                if (square == &field_->sentinel || square->barrier != index || square->barrierGate != 0 ||
                    square->barrierSensor != -1)
                    return false;
            }
        for (const auto& sensor : barrier.sensors) {
            if (!sensor)
                continue;
            const Square* square = field_->GetSquare(sensor->column, sensor->row);
            if (square == &field_->sentinel || square->barrier != index || square->barrierSensor != sensor->number ||
                square->barrierGate != -1)
                return false;
        }
    }
    for (const Square& square : field_->squares) {
        if (field_->GetSquare(square.col, square.row) != &square)
            continue;
        if (square.barrier == -1) {
            if (square.barrierSensor != -1 || square.barrierGate != -1)
                return false;
            continue;
        }
        if (square.barrier < 0 || square.barrier >= static_cast<int>(read.size()))
            return false;
        const Barrier& barrier = *read[static_cast<std::size_t>(square.barrier)];
        if (square.barrierSensor != -1) {
            if (square.barrierSensor < 0 || square.barrierSensor > 1 || square.barrierGate != -1)
                return false;
            const BarrierSensor* sensor = barrier.sensors[square.barrierSensor].get();
            if (!sensor || sensor->column != square.col || sensor->row != square.row)
                return false;
        } else if (square.barrierGate == 0) {
            if (!barrier.stone || !barrier.stone->active || !InStone(*barrier.stone, square.col, square.row))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// --- play ---

void Barriers::Reset()
{
    for (auto& barrier : barriers_) {
        barrier->charged = 0;
        barrier->opened = false;
        for (auto& sensor : barrier->sensors)
            if (sensor) {
                sensor->state = BarrierSensor::kWaiting;
                sensor->active = true;
            }
        if (barrier->stone) {
            barrier->stone->state = BarrierStone::kClosed;
            barrier->stone->active = true;
        }
    }
}

bool Barriers::InVisibleRange(int col, int row) const
{
    const GameField::SquareRange range = field_->GetVisibleSquareRange();
    return col >= range.first.x - kVisibleMargin && col <= range.last.x + kVisibleMargin &&
           row >= range.first.y - kVisibleMargin && row <= range.last.y + kVisibleMargin;
}

void Barriers::Update(float dt)
{
    if (!field_)
        return;
    for (auto& barrier : barriers_)
        UpdateBarrier(*barrier, dt);
}

void Barriers::UpdateBarrier(Barrier& barrier, float dt)
{
    bool allDone = true;
    int visibleCount = 0;
    BarrierStone* stone = barrier.stone.get();
    for (int k = 0; k < 2; ++k) {
        BarrierSensor* sensor = barrier.sensors[k].get();
        if (!sensor || !sensor->active)
            continue;
        if (!sensor->done)
            allDone = false;
        sensor->visible = InVisibleRange(sensor->column, sensor->row);
        visibleCount += sensor->visible ? 1 : 0;
        const int energy = field_->GetSquare(sensor->column, sensor->row)->energyCount[0];
        switch (sensor->state) {
        case BarrierSensor::kWaiting:
            if (energy > 0) {
                sensor->state = BarrierSensor::kFilling;
                FieldSounds::Play("BarrierActivate");
            }
            break;
        case BarrierSensor::kFilling:
            if (energy >= 100) {
                sensor->progress = 0;
                sensor->speed = 1.0f;
                sensor->state = BarrierSensor::kFlying;
                if (stone) {
                    const FPoint from(static_cast<float>(sensor->column * kSquareSize + 22),
                                      static_cast<float>(sensor->row * kSquareSize + 22));
                    const FPoint to(static_cast<float>((stone->column + 1) * kSquareSize),
                                    static_cast<float>((stone->row + 1) * kSquareSize));
                    // A sensor centre never lies on a stone centre: they differ by half a square.
                    const float distance = std::hypot(to.x - from.x, to.y - from.y);
                    sensor->speed = kChargeSpeed / distance;
                    field_->AddController(std::make_unique<ChargeEffect>(
                        k == 0 ? "ChargeGateBlue" : "ChargeGateGreen", sensor->speed, from, to, field_));
                }
            }
            break;
        case BarrierSensor::kFlying:
            sensor->progress += sensor->speed * dt;
            if (sensor->progress <= 1.0f) {
                if (stone)
                    stone->glow += dt / 0.8f * 0.5f;
            } else {
                sensor->state = BarrierSensor::kKeyTurning;
                sensor->done = false;
                sensor->fade = 0;
                FieldSounds::Play(barrier.charged == 0 ? "BarrierGate0" : "BarrierGate1");
                ++barrier.charged;
            }
            break;
        case BarrierSensor::kKeyTurning:
            sensor->fade += 0.8f * dt;
            if (sensor->fade > 1.0f) {
                sensor->done = true;
                sensor->state = BarrierSensor::kFinished;
            }
            break;
        default:
            break;
        }
    }

    bool broken = false;
    if (stone && stone->active) {
        stone->visible = InVisibleRange(stone->column, stone->row);
        visibleCount += stone->visible ? 1 : 0;
        switch (stone->state) {
        case BarrierStone::kClosed:
            if (barrier.charged == 2 && allDone) {
                stone->progress = 0;
                stone->state = BarrierStone::kCracking;
                field_->ExplodeArea(0, false, "BombBoom1", "BombBoom3", stone->column, stone->row);
            }
            break;
        case BarrierStone::kCracking:
            stone->progress += 8.0f * dt;
            if (stone->progress > 1.0f) {
                stone->progress = 0;
                stone->state = BarrierStone::kBreaking;
                field_->AddController(std::make_unique<ChipPiecesFly>(
                    static_cast<float>(stone->column * kSquareSize), static_cast<float>(stone->row * kSquareSize),
                    "#Gate_Panel_Piece", Color(255, 255, 255, 255), field_, 0.0f, 0.25f, 2, 2));
            }
            break;
        case BarrierStone::kBreaking:
            stone->progress += 10.0f * dt;
            if (stone->progress > 1.0f) {
                stone->progress = 1.0f;
                broken = true;
            }
            break;
        default:
            break;
        }
    }
    barrier.visible = visibleCount > 0;
    if (!barrier.opened && barrier.charged == 2 && broken)
        OpenGate(barrier);

    if (visibleCount > 0 && barrier.timer < 1.0f) {
        barrier.timer += barrier.timer < 0 ? dt : 0.4f * dt;
    } else {
        barrier.glintSide = 1 - barrier.glintSide;
        barrier.timer = -(3.0f + 2.0f * math::RandFraction());
    }
}

void Barriers::OpenGate(Barrier& barrier)
{
    BarrierStone& stone = *barrier.stone;
    for (int i = 0; i < 4; ++i)
        if (Square* square = SquareFor(stone.column + kStoneDx[i], stone.row + kStoneDy[i], false))
            field_->ClearSquareEnergy(*square);
    stone.active = false;
    for (int i = 0; i < 4; ++i)
        if (Square* square = SquareFor(stone.column + kStoneDx[i], stone.row + kStoneDy[i], false)) {
            square->noChip = false;
            square->earth = 0;
            square->barrierGate = -1;
            square->barrier = -1;
            if (i == 0)
                square->chip = kNoChip;
        }
    field_->RefillColumn(stone.column, 0.25f);
    field_->RefillColumn(stone.column + 1, 0.25f);
    barrier.opened = true;
}

void Barriers::OnHover(const Square& square)
{
    if (!field_)
        return;
    for (auto& barrier : barriers_) {
        if (barrier->timer > 0 || barrier->index != square.barrier)
            continue;
        for (const auto& sensor : barrier->sensors)
            if (sensor && sensor->number == square.barrierSensor) {
                barrier->glintSide = sensor->number;
                barrier->timer = 0.1f;
                return;
            }
        if (barrier->stone && square.barrierGate != -1) {
            barrier->timer = 0.1f;
            if (field_->GetSquare(square.col - 1, square.row + 1)->barrier == barrier->index)
                barrier->glintSide = 1;
            else if (field_->GetSquare(square.col + 1, square.row - 1)->barrier == barrier->index)
                barrier->glintSide = 0;
            return;
        }
    }
}

void Barriers::MouseMove(const FPoint& p)
{
    if (!field_ || field_->editMode || p.x < 0 || p.y < 0)
        return;
    OnHover(*field_->GetSquare(static_cast<int>(p.x) / kSquareSize, static_cast<int>(p.y) / kSquareSize));
}

// --- the editor ---

void Barriers::PlaceAt(int col, int row, bool placeStone)
{
    if (!field_ || !OnBoard(col, row) || field_->GetSquare(col, row)->barrier != -1)
        return;
    if (placeStone) {
        // The other three squares must be free too, or two barriers would share one.
        if (!StoneOnBoard(col, row))
            return;
        for (int i = 1; i < 4; ++i)
            if (field_->GetSquare(col + kStoneDx[i], row + kStoneDy[i])->barrier != -1)
                return;
        int chosen = -1;
        for (const auto& barrier : barriers_)
            if (barrier->IsEmpty()) {
                chosen = barrier->index;
                break;
            }
        if (chosen < 0) {
            auto barrier = std::make_unique<Barrier>();
            barrier->index = chosen = static_cast<int>(barriers_.size());
            barriers_.push_back(std::move(barrier));
        }
        selected_ = chosen;
        Barrier& barrier = *barriers_[static_cast<std::size_t>(chosen)];
        if (barrier.stone)
            return;
        auto stone = std::make_unique<BarrierStone>();
        stone->column = col;
        stone->row = row;
        stone->barrier = chosen;
        CoverStone(*stone);
        barrier.stone = std::move(stone);
        return;
    }
    Barrier* barrier = GetBarrier(selected_);
    if (!barrier || (barrier->sensors[0] && barrier->sensors[1]))
        return;
    Square* square = SquareFor(col, row, true);
    if (!square)
        return;
    const int k = barrier->sensors[0] ? 1 : 0;
    auto sensor = std::make_unique<BarrierSensor>();
    sensor->column = col;
    sensor->row = row;
    sensor->number = k;
    sensor->barrier = barrier->index;
    Cover(*square, barrier->index, false, k);
    barrier->sensors[k] = std::move(sensor);
}

void Barriers::EraseAtSquare(Square& square)
{
    if (square.barrier == -1)
        return;
    if (Barrier* barrier = GetBarrier(square.barrier)) {
        const int k = square.barrierSensor;
        if (k == 0 || k == 1) {
            if (barrier->sensors[k]) {
                if (dragSensor_ == barrier->sensors[k].get())
                    dragSensor_ = nullptr;
                barrier->sensors[k].reset();
            }
        } else if (square.barrierGate != -1 && barrier->stone) {
            ReleaseStoneSquares(*barrier->stone);
            if (dragStone_ == barrier->stone.get())
                dragStone_ = nullptr;
            barrier->stone.reset();
        }
    }
    ReleaseSquare(square);
    TrimEmptyTail();
}

void Barriers::EraseSquareLink(int col, int row)
{
    if (Square* square = field_ ? field_->WritableSquare(col, row) : nullptr)
        EraseAtSquare(*square);
}

void Barriers::TrimEmptyTail()
{
    while (!barriers_.empty() && barriers_.back()->IsEmpty()) {
        const int removed = static_cast<int>(barriers_.size()) - 1;
        barriers_.pop_back();
        if (removed <= selected_)
            --selected_;
    }
}

void Barriers::BeginDrag(Square& square)
{
    Barrier* barrier = GetBarrier(square.barrier);
    if (!barrier)
        return;
    const int k = square.barrierSensor;
    if ((k == 0 || k == 1) && barrier->sensors[k]) {
        dragSensor_ = barrier->sensors[k].get();
        dragStone_ = nullptr;
    } else if (square.barrierGate != -1 && barrier->stone) {
        dragStone_ = barrier->stone.get();
        dragSensor_ = nullptr;
        ReleaseStoneSquares(*dragStone_);
    } else {
        return;
    }
    dragSquare_ = IPoint(square.col, square.row);
    ReleaseSquare(square);
}

void Barriers::Drag(Square& square)
{
    if (dragSensor_) {
        dragSensor_->column = square.col;
        dragSensor_->row = square.row;
    } else if (dragStone_) {
        // The stone's other squares must lie on the board and hold no barrier.
        if (!StoneOnBoard(square.col, square.row))
            return;
        for (int i = 1; i < 4; ++i)
            if (field_->GetSquare(square.col + kStoneDx[i], square.row + kStoneDy[i])->barrier != -1)
                return;
        dragStone_->column = square.col;
        dragStone_->row = square.row;
    } else {
        return;
    }
    dragSquare_ = IPoint(square.col, square.row);
}

void Barriers::EndDrag()
{
    if (!field_ || !IsDragging())
        return;
    BarrierStone* stone = dragStone_;
    BarrierSensor* sensor = dragSensor_;
    dragStone_ = nullptr;
    dragSensor_ = nullptr;
    Square* square = SquareFor(dragSquare_.x, dragSquare_.y, true);
    if (!square)
        return;
    field_->EraseSquareFeatures(*square, true);
    if (sensor) {
        Cover(*square, sensor->barrier, false, sensor->number);
    } else {
        stone->column = square->col;
        stone->row = square->row;
        CoverStone(*stone);
    }
}

void Barriers::MoveInside(const IRect& rect, const IPoint& offset)
{
    for (auto& barrier : barriers_) {
        if (barrier->stone && rect.ContainsInclusive(IPoint(barrier->stone->column, barrier->stone->row))) {
            barrier->stone->column += offset.x;
            barrier->stone->row += offset.y;
        }
        for (auto& sensor : barrier->sensors)
            if (sensor && rect.ContainsInclusive(IPoint(sensor->column, sensor->row))) {
                sensor->column += offset.x;
                sensor->row += offset.y;
            }
    }
}

bool Barriers::IsSelecterShown() const { return Core::screen.isLayerOnScreen(kBarriersSelecterLayer); }

void Barriers::ShowSelecter()
{
    Core::messageManager.putMessage(Message(IsSelecterShown() ? "Hide" : "ShowRemoteBarriersSelecter"));
}

bool Barriers::FinishPending(int tool)
{
    if (tool != kTool)
        return false;
    bool finished = false;
    if (IsDragging()) {
        EndDrag();
        finished = true;
    }
    if (IsSelecterShown()) {
        ShowSelecter();
        finished = true;
    }
    return finished;
}

bool Barriers::EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton)
{
    (void)p;
    if (!field_ || tool != kTool)
        return false;
    Square* square = field_->WritableSquare(cell.x, cell.y);
    if (rightButton) {
        if (!square || square->barrier == -1)
            return false;
        EraseAtSquare(*square);
        return true;
    }
    if (square && square->barrier != -1) {
        BeginDrag(*square);
        return true;
    }
    // The palette's element: 0 the stone, 1 a sensor, -1 none chosen.
    const int element = field_->barrierKindChoice;
    if (element != 0 && element != 1)
        return false;
    PlaceAt(cell.x, cell.y, element == 0);
    return true;
}

void Barriers::EditorMouseMove(const IPoint& cell, const FPoint& p, int tool)
{
    (void)p;
    if (!field_ || tool != kTool || !IsDragging())
        return;
    if (Square* square = field_->WritableSquare(cell.x, cell.y))
        Drag(*square);
}

void Barriers::EditorMouseUp(const IPoint& cell, const FPoint& p, int tool)
{
    (void)cell;
    (void)p;
    if (tool == kTool)
        EndDrag();
}
