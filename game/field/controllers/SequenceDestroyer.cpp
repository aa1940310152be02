#include "game/field/controllers/SequenceDestroyer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/NumberText.h"
#include "foundation/Random.h"
#include "game/field/GameField.h"
#include "game/field/controllers/ChipRemovers.h"
#include "game/state/GameInfo.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

using namespace fieldrecord;

namespace {
constexpr int kWrap = 2;
}

SequenceDestroyer::SequenceDestroyer(const std::vector<IPoint>& chainCells, GameField* owner)
    : FieldControllerKind("SequenceDestroyer", 20, owner), chain(chainCells), fullChain(chainCells)
{
    if (!field)
        return;
    const int n = static_cast<int>(chain.size());
    GameInfo* info = GameField::Info();
    if (info && info->IsStatisticsEnabled()) {
        DataElemSet& stats = field->statistics;
        stats.SetInt("TotalSquares", stats.GetInt("TotalSquares", 0) + n);
        const std::string counter = "NumberOfChain" + IntToString(std::min(n, 12));
        stats.SetInt(counter, stats.GetInt(counter, 0) + 1);
    }
    if (info)
        info->SetLocalInt("Squares", n + info->GetSquares());
    time = 0;
    field->AddBonusForChain(field->chainColour, static_cast<int>(field->chain.size()));
    longChainLevel = std::clamp(field->GetLongChainLevel(), 0, 3);
    if (!chain.empty())
        lastSquare = chain.back();
    BuildTrail();
    for (Square& square : field->squares) {
        square.shiftX = 0;
        square.shiftY = 0;
    }
}

SequenceDestroyer::SequenceDestroyer(GameField* owner) : FieldControllerKind("SequenceDestroyer", 20, owner) {}

void SequenceDestroyer::BuildTrail()
{
    if (Render::Texture* texture = Picture("#Wonder1")) {
        texture->SetBilinear(true);
        texture->SetAddressMode(kWrap);
    }
    trail.x.Clear();
    trail.y.Clear();
    trail.width.Clear();
    // An empty chain (a damaged record) has no trail; the destroyer ends at its first check.
    if (fullChain.empty() || !field) {
        trailSpeed = 0;
        trailProgress = 0.1f;
        return;
    }
    const std::size_t n = fullChain.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Square* square = field->GetSquare(fullChain[i].x, fullChain[i].y);
        const float px = static_cast<float>(fullChain[i].x * kSquareSize) + square->offset.x + 22;
        const float py = static_cast<float>(fullChain[i].y * kSquareSize) + square->offset.y + 22;
        const float jx = math::RandFraction() * 16 - 8;
        const float jy = math::RandFraction() * 16 - 8;
        trail.x.addKey(px + jx);
        trail.y.addKey(py + jy);
        trail.width.addKey(i == 0 || i + 1 == n ? 10.0f : 20.0f);
    }
    trail.Build(50);
    trail.bandWidth = 0.6f;
    trail.textureRepeat = 1;
    trailSpeed = speed / static_cast<float>(n) * 1.05f;
    trailProgress = 0.1f;
    trail.textureScroll = -4 * trailSpeed;
}

void SequenceDestroyer::Step(float dt)
{
    trailProgress += trailSpeed * dt;
    trail.SetProgress(trailProgress);
    time += speed * dt;
    if (time < 0)
        return;
    // One square per update, however long the frame: the time stays ahead and later updates catch up.
    time -= 1;
    ProcessSquare();
}

void SequenceDestroyer::ProcessSquare()
{
    if (chain.empty())
        return;
    const IPoint cell = chain.front();
    chain.erase(chain.begin());
    Square* square = field->WritableSquare(cell.x, cell.y);
    const bool hadIce = square && square->ice > 0;
    field->HitSquareEarth(cell.x, cell.y, 0, true, true);
    bool removed = false;
    if (square && !hadIce) {
        const float dx = static_cast<float>(cell.x - lastSquare.x), dy = static_cast<float>(cell.y - lastSquare.y);
        const float d = std::sqrt(dx * dx + dy * dy);
        if ((longChainLevel == 0 || d > static_cast<float>(longChainLevel)) && square->chip >= 0) {
            // Made here, not through the creator slot: the destroyer's removers are part of it.
            field->AddController(std::unique_ptr<GameFieldController>(new Game::ChipRemover(
                square->position.x + square->offset.x, square->position.y + square->offset.y,
                square->position.z + square->offset.z, square->chip, 0, std::string(), 0, field)));
            square->chip = kNoChip;
            removed = true;
        }
    }
    for (const IPoint& rest : chain)
        if (rest.x == cell.x)
            return;
    if (removed)
        field->RefillColumn(cell.x, 0);
}

bool SequenceDestroyer::Done()
{
    if (!chain.empty())
        return false;
    chainEmpty = true;
    if (longChainLevel > 0 && !exploded) {
        exploded = true;
        const std::string n = IntToString(longChainLevel);
        field->ExplodeChainBomb("BombBoom" + n, "BombExplode" + n, longChainLevel, lastSquare.x, lastSquare.y);
    }
    return trailProgress >= 2 || fullChain.empty();
}

void SequenceDestroyer::DrawPass2()
{
    if (!field || fullChain.empty())
        return;
    Render::Texture* texture = Picture("#Wonder1");
    if (texture)
        texture->Bind(0, 0);
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    Render::device->PushMatrix();
    for (int i = 0; i < 3; ++i)
        trail.Draw();
    Render::device->PopMatrix();
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

namespace {

void WriteCells(FieldStateWriter& out, const std::vector<IPoint>& cells)
{
    out.WriteU32(static_cast<std::uint32_t>(cells.size()));
    for (const IPoint& cell : cells) {
        out.WriteInt(cell.x);
        out.WriteInt(cell.y);
    }
}

bool ReadCells(FieldStateReader& in, std::vector<IPoint>& cells)
{
    std::uint32_t count = 0;
    if (!in.ReadCount(count, 8, SequenceDestroyer::kMaxChain))
        return false;
    cells.assign(count, IPoint());
    for (IPoint& cell : cells) {
        in.ReadInt(cell.x);
        in.ReadInt(cell.y);
        if (!Check(in, CellOk(cell.x, cell.y)))
            return false;
    }
    return true;
}

}  // namespace

void SequenceDestroyer::SaveState(FieldStateWriter& out)
{
    out.WriteInt(priority);
    out.WriteFloat(time);
    out.WriteFloat(speed);
    out.WriteFloat(trailProgress);
    out.WriteFloat(trailSpeed);
    out.WriteInt(longChainLevel);
    out.WriteInt(lastSquare.x);
    out.WriteInt(lastSquare.y);
    out.WriteBool(exploded);
    out.WriteBool(chainEmpty);
    WriteCells(out, fullChain);
    WriteCells(out, chain);
}

bool SequenceDestroyer::LoadState(FieldStateReader& in)
{
    in.ReadInt(priority);
    in.ReadFloat(time);
    in.ReadFloat(speed);
    in.ReadFloat(trailProgress);
    in.ReadFloat(trailSpeed);
    in.ReadInt(longChainLevel);
    in.ReadInt(lastSquare.x);
    in.ReadInt(lastSquare.y);
    in.ReadBool(exploded);
    in.ReadBool(chainEmpty);
    // A chain without a last square (an empty one) keeps (-1, -1); a bomb needs a square.
    const bool lastOk = CellOk(lastSquare.x, lastSquare.y) ||
                        (longChainLevel == 0 && lastSquare.x == -1 && lastSquare.y == -1);
    if (!Check(in, Finite(time) && SpeedOk(speed) && Finite(trailProgress) && Finite(trailSpeed) &&
                       longChainLevel >= 0 && longChainLevel <= 3 && lastOk))
        return false;
    if (!ReadCells(in, fullChain))
        return false;
    BuildTrail();
    return ReadCells(in, chain);
}
