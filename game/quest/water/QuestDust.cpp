/*
 * Simulates grains of dust and the flowers they leave behind, and draws both. A click goes through
 * MouseDown to ThrowDust, which picks landing points and adds particles; QuestDust::Update then
 * takes them through rising, flying and fading, and a landing grain calls PlantFlower on its
 * owner. PlantFlower keeps at most one flower per cell, in two containers that share the same
 * objects: a full grid for lookup and an ordered map for updating and drawing. The message
 * "start_random" plants directly, without grains.
 */
#include "game/quest/water/QuestDust.h"

#include <algorithm>
#include <cmath>

#include "MM/Manager.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {

constexpr float kPi = 3.14159265358979f;

// A non-finite curve value becomes 0, even positive infinity, which the clamp alone would turn
// into 1.
float Clamp01(float value) { return std::isfinite(value) ? std::min(1.0f, std::max(0.0f, value)) : 0.0f; }

// Clearing first lets a particle reuse the same curve for its rise, flight and fade; otherwise the
// new keys would pile up behind the old ones.
void TwoKeys(SplinePath<float>& curve, float first, float second, bool gradients)
{
    curve.Clear();
    curve.addKey(first);
    curve.addKey(second);
    if (gradients)
        curve.CalculateGradient(false);
}

}  // namespace

// Keeps a bare pointer to the dust, which therefore has to outlive the particle. The landing line
// affects nothing but the size of the grain.
QuestDustParticle::QuestDustParticle(QuestDust& dust, const FPoint& start, const FPoint& end, float landingLine)
    : from(start), to(end), position(start), owner(&dust)
{
    fadeTime = 2.0f + math::RandFraction() * 0.1f - 0.05f;
    // The time a fall of that height takes under a gravity of 160 to 200.
    flightTime = std::sqrt(std::abs(2.0f * (from.y - to.y) / (-200.0f * (0.8f + math::RandFraction() * 0.2f))));
    texture = Core::resourceManager.GetTexture("Adot");
    static const Color colors[3] = {Color(0, 122, 135), Color(0, 110, 0), Color(74, 151, 67)};
    color = colors[math::RandomInt(3)];
    scale = 0.15f + math::RandFraction() * 0.1f;
    // Grains aimed higher up are larger: a landing line of 300 halves the scale, 0 or less leaves
    // it whole, and 600 or more brings it to 0.
    scale *= 1.0f - std::min(1.0f, std::max(0.0f, landingLine / 600.0f));
    TwoKeys(alphaCurve, 0.0f, 1.0f, false);
    TwoKeys(sizeCurve, 0.0f, 1.0f, false);
    path.addKey(from);
    path.addKey(to);
    path.CalculateGradient(false);
}

FPoint QuestDustParticle::PathPoint() const
{
    // A grain that does not climb has no flight time: it is at once at the end.
    const float progress = std::isfinite(flightProgress) ? std::min(flightProgress, 1.0f) : 1.0f;
    // Eases the motion: half of the flight time gives sin(-45 degrees) + 1 = 0.29, so the grain
    // sets off slowly and gains speed towards the end.
    return path.getGlobalFrame(std::sin((progress - 1.0f) * kPi / 2.0f) + 1.0f);
}

void QuestDustParticle::Update(float dt)
{
    // Flight progress runs during the rise as well. A flight shorter than the 0.1 second rise
    // waits at the end of its path, since PathPoint caps progress at 1, and lands on the first
    // update after the rise.
    flightProgress = flightTime > 0.0f ? flightProgress + dt / flightTime : 1.0f;
    if (state == kRising) {
        stageProgress += dt / riseTime;
        position = PathPoint();
        if (stageProgress >= 1.0f) {
            stageProgress = 0.0f;
            state = kFlying;
            const float flightAlpha = math::RandomBetween(0.9f, 1.0f);
            TwoKeys(alphaCurve, flightAlpha, flightAlpha, false);
            TwoKeys(sizeCurve, size, size, false);
            alpha = flightAlpha;
        } else {
            alpha = Clamp01(alphaCurve.getGlobalFrame(stageProgress));
            size = Clamp01(sizeCurve.getGlobalFrame(stageProgress));
        }
        return;
    }
    if (state == kFlying) {
        if (flightProgress < 1.0f) {
            position = PathPoint();
            return;
        }
        TwoKeys(alphaCurve, 1.0f, 0.0f, true);
        TwoKeys(sizeCurve, 1.0f, 0.0f, true);
        // PlantFlower changes the flower containers but not the particle list, so it can be called
        // while the owner is looping over its particles. Control then falls through to the fading
        // branch, which already counts this update's dt.
        owner->PlantFlower(position);
        stageProgress = 0.0f;
        state = kFading;
    }
    if (state == kFading) {
        stageProgress += dt / fadeTime;
        if (stageProgress >= 1.0f) {
            state = kFinished;
            return;
        }
        alpha = Clamp01(alphaCurve.getGlobalFrame(stageProgress));
        size = Clamp01(sizeCurve.getGlobalFrame(stageProgress));
    }
}

void QuestDustParticle::Draw()
{
    if (state == kFinished || !texture)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    Render::device->ScaleUniform(size * scale);
    Render::PushAlpha(alpha);
    Render::PushColor(color);
    const IRect rect = texture->GetRect();
    // This shift comes after the scaling and is thus in picture pixels, which keeps the grain
    // centred on its position at any size: a picture 64 wide moves by 32.
    Render::device->Translate(math::Vector3(static_cast<float>(-(rect.width / 2)), static_cast<float>(-(rect.height / 2)), 0.0f));
    // The picture is drawn twice, the second time additively to make it glow. The blend mode
    // belongs to the shared device and has to return to alpha for whatever is drawn next.
    Render::PushAlpha(0.5f);
    texture->Draw(IPoint(0, 0));
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    texture->Draw(IPoint(0, 0));
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::PopAlpha();
    Render::PopColor();
    Render::PopAlpha();
    Render::device->PopMatrix();
}

QuestFlower::QuestFlower(int px, int py, Render::Texture* picture) : x(px), y(py), texture(picture)
{
    // Flowers lower down are smaller: the factor is 1.5 at y = 0, 1.0 at 150 and 0.5 from 300 on.
    sizeFactor = 1.5f - std::min(1.0f, std::max(0.0f, static_cast<float>(y) / 300.0f));
    mirrored = math::RandFraction() > 0.5f;
    TwoKeys(growthCurve, 0.0f, 1.0f, true);
}

void QuestFlower::Update(float dt)
{
    if (done)
        return;
    progress += dt / duration;
    if (progress < 1.0f) {
        growth = growthCurve.getGlobalFrame(progress);
    } else {
        done = true;
        progress = 0.0f;
    }
}

void QuestFlower::Draw()
{
    if (!texture)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
    Render::device->ScaleUniform(sizeFactor * growth);
    if (mirrored)
        Render::device->Scale(-1.0f, 1.0f, 1.0f);
    texture->Draw(IPoint(0, 0));
    Render::device->PopMatrix();
}

QuestDust::QuestDust(QuestItemDescriptor* d, const QuestItemSet& items) : QuestItemMessage(d)
{
    // An item that is missing or has no picture is skipped, so the list holds zero to eight
    // borrowed textures. With none, PlantFlower plants nothing.
    for (int i = 1; i <= 8; ++i) {
        if (QuestItem* flower = FindQuestObject(items, "flower" + std::to_string(i)))
            if (Render::Texture* texture = flower->GetDescriptor()->GetTexture())
                flowerTextures.push_back(texture);
    }
}

void QuestDust::Init()
{
    QuestItemMessage::Init();
    // Makes 124 * 164 = 20336 empty slots. The grid and the map are emptied together because they
    // must hold the same flowers.
    flowers.assign(static_cast<std::size_t>(kRows) * kColumns, nullptr);
    planted_.clear();
}

void QuestDust::Draw()
{
    QuestItemMessage::Draw();
    for (const auto& particle : particles)
        particle->Draw();
    for (const auto& [cell, flower] : planted_)
        flower->Draw();
}

bool QuestDust::MouseDown(const IPoint& p)
{
    if (blocked)
        return false;
    MM::Manager::Instance().PlaySample("BagOnEarth", false);
    ThrowDust(p.x - 30, p.y);
    return true;
}

void QuestDust::Update(float dt)
{
    QuestItemMessage::Update(dt);
    for (const auto& particle : particles)
        particle->Update(dt);
    // Finished grains are removed after the loop, which would otherwise lose its place. Flowers
    // planted during that loop get their first update just below, in the same frame.
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const auto& p) { return p->GetState() == QuestDustParticle::kFinished; }),
                    particles.end());
    for (const auto& [cell, flower] : planted_)
        flower->Update(dt);
}

void QuestDust::AcceptMessage(std::string text)
{
    if (text == "block") {
        blocked = 1;
    } else if (text == "activ") {
        blocked = 0;
    } else if (text == "start_random") {
        // Works while blocked too. Tries that miss the picture or hit an occupied cell add
        // nothing, so 1000 is an upper limit.
        for (int i = 0; i < 1000; ++i) {
            // Values near both ends are likelier than in the middle.
            const float r1 = (std::asin(2.0f * math::RandFraction() - 1.0f) * 2.0f / kPi + 1.0f) * 0.5f;
            const float r2 = (std::asin(2.0f * math::RandFraction() - 1.0f) * 2.0f / kPi + 1.0f) * 0.5f;
            // A random fraction of 0.75 becomes asin(0.5) * 2 / pi = 0.33 and then 0.67, while
            // 0.25 becomes 0.33, so about half of the tries have an x between 300 and 500.
            const IPoint p(math::LerpInt(100, 700, r1), math::LerpInt(100, 500, r2));
            if (IsNearPoint(p, *this, 0, false, false))
                PlantFlower(FPoint(static_cast<float>(p.x), static_cast<float>(p.y)));
        }
    }
}

void QuestDust::ThrowDust(int x, int y)
{
    if (blocked)
        return;
    // The limit is drawn anew on each pass: five grains are certain, and the sixth to ninth go
    // ahead with chances of 4/5, 3/5, 2/5 and 1/5, so nine are rare.
    for (int count = 0; count < 5 + math::RandomInt(5); ++count) {
        const int fromX = static_cast<int>(static_cast<float>(x) + 5.0f * (2.0f * math::RandFraction() - 1.0f));
        const int fromY = static_cast<int>(static_cast<float>(y) + 10.0f * (2.0f * math::RandFraction() - 1.0f));
        // A click low on the screen aims its grains higher up.
        int line = y <= 350 ? y - 50 : (350 - y) / 2 + 300;
        int tx = 0;
        int ty = 0;
        // Each miss raises the line by one pixel and widens the sideways spread, a fifth of the
        // distance from y to the line. The search ends on the picture or, at the latest, when ty
        // reaches 0, and the grain is thrown in either case.
        do {
            tx = x - static_cast<int>((2.0f * math::RandFraction() - 1.0f) * static_cast<float>(y - line) * -0.2f);
            ty = line - static_cast<int>((2.0f * math::RandFraction() - 1.0f) * -10.0f);
            line -= 1;
        } while (ty > 0 && !IsNearPoint(IPoint(tx, ty), *this, 0, false, false));
        particles.push_back(std::make_shared<QuestDustParticle>(
            *this, FPoint(static_cast<float>(fromX), static_cast<float>(fromY)),
            FPoint(static_cast<float>(tx), static_cast<float>(ty)), static_cast<float>(line)));
    }
}

void QuestDust::PlantFlower(const FPoint& p)
{
    if (flowerTextures.empty() || !std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    if (flowers.empty())
        flowers.assign(static_cast<std::size_t>(kRows) * kColumns, nullptr);
    // Limiting the quotient before the cast keeps it within int range; points outside the grid
    // then go to its border cells. The point (123, 47) gives row 9 and column 24, hence cell 9 *
    // 164 + 24 = 1500.
    const int row = std::clamp(static_cast<int>(std::max(-1.0f, std::min(p.y / kCell, 1e6f))), 0, kRows - 1);
    const int column = std::clamp(static_cast<int>(std::max(-1.0f, std::min(p.x / kCell, 1e6f))), 0, kColumns - 1);
    const int cell = row * kColumns + column;
    auto& slot = flowers[static_cast<std::size_t>(cell)];
    if (slot)
        return;
    Render::Texture* texture = flowerTextures[static_cast<std::size_t>(math::RandomInt(static_cast<int>(flowerTextures.size())))];
    const IPoint at = p.ToIPoint();
    // The flower stands at the point itself, not at the corner of its cell.
    slot = std::make_shared<QuestFlower>(at.x, at.y, texture);
    planted_[cell] = slot;
}

// Returns null for a place outside the grid, for a free cell and before the grid has been made.
const QuestFlower* QuestDust::FlowerAt(int row, int column) const
{
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns || flowers.empty())
        return nullptr;
    return flowers[static_cast<std::size_t>(row * kColumns + column)].get();
}

}  // namespace Quest
