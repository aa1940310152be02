/*
 * Runs a spot-the-difference round over one list of picture items that is drawn at two origins.
 * Load fills the list and counts the hidden items; Click turns a point into picture coordinates,
 * and a hit starts the item's fade, two flames and an indicator. Update moves the flames and drops
 * the finished ones, and IsFinished waits for that, so a round ends after the last flame unless
 * Complete cuts it short. ShowHint sends two flights to one hidden item through a raw pointer that
 * is valid only while the item list stands.
 */
#include "game/cardgames/StdScene.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "game/cardgames/CardGameText.h"
#include "game/cardgames/HoPictureFile.h"
#include "game/questeffects/FlyingEffect.h"
#include "game/questeffects/StdFlame2.h"
#include "game/questeffects/StdIndicator.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

// OnDifferenceFound clamps its index to 1 .. 4, so entry 0 merely lets the found count index the
// table directly: the first find goes to (333, 20), the fourth to (460, 20).
const IPoint STD_INDICATOR_SLOTS[5] = {IPoint(0, 0), IPoint(333, 20), IPoint(376, 20), IPoint(418, 20),
                                        IPoint(460, 20)};

// A click area is its picture widened by 20 at the left, right and low y and by 40 at the high y:
// 62 = 82 - 20 and 466 = 20 + 406 + 40. The first ends at x = 397 and the second starts at 400, so
// they do not overlap.
const IRect StdScene::kFirstClickArea(62, 112, 335, 466);
const IRect StdScene::kSecondClickArea(400, 112, 335, 466);
const IRect StdScene::kFirstPicture(82, 132, 295, 406);
const IRect StdScene::kSecondPicture(420, 132, 295, 406);

namespace {

// Must agree with the corners of kFirstPicture and kSecondPicture and with the translations in the
// two picture draw methods, or hits, flames and hints would land beside the drawn items.
const IPoint kFirstOrigin(82, 132);
const IPoint kSecondOrigin(420, 132);
const FPoint kHintButton(565.0f, 21.0f);

std::vector<IPoint> ToTexels(const std::vector<FPoint>& points)
{
    std::vector<IPoint> texels;
    texels.reserve(points.size());
    for (const FPoint& p : points)
        texels.push_back(p.ToIPoint());
    return texels;
}

}  // namespace

void StdCursorMark::Place(const IPoint& point, const IRect& clipRect)
{
    // The mark sits 5 less in x and 38 less in y than the point: (438, 200) gives (433, 162).
    position = point + IPoint(-5, -38);
    active = true;
    clip = clipRect;
}

void StdCursorMark::Draw()
{
    // Leaving before the first push keeps the clip and alpha stacks balanced.
    if (!active || !texture)
        return;
    Render::device->PushClipRect(clip, true, true, true, true);
    Render::PushAlpha(alpha);
    texture->Draw(position);
    Render::PopAlpha();
    Render::device->PopClipRect();
}

StdScene::StdScene() = default;

StdScene::~StdScene()
{
    // Clear leaves the two hint flights alone, so they are released separately.
    Clear();
    firstHint_.reset();
    secondHint_.reset();
}

void StdScene::Load(const std::string& fileName)
{
    Clear();
    // The lookup is skipped once a texture is held, and both marks share it.
    if (!firstMark_.texture) {
        firstMark_.texture = Core::resourceManager.GetTexture("#FalseCursor");
        secondMark_.texture = firstMark_.texture;
    }
    Ho::PictureFile file(fileName);
    items_ = Ho::ReadPictureItems(file);
    // Taken once per picture, before anything is found: IsFinished needs the total, not the number
    // still hidden.
    differences_ = static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                                  [](const std::unique_ptr<Ho::Item>& i) { return i->IsHidden(); }));
    if (differences_ == 0)
        Log::Instance().WriteError("StdScene: \"" + fileName + "\" has no difference");
    foundCount_ = 0;
    firstMark_.active = false;
    secondMark_.active = false;
    hinted_ = nullptr;
}

void StdScene::Clear()
{
    items_.clear();
    flames_.clear();
    indicators_.clear();
    for (auto& effect : effects_)
        if (effect)
            effect->Kill();
    // Points into items_, so it must be dropped together with them.
    hinted_ = nullptr;
    differences_ = 0;
}

void StdScene::Update(float dt)
{
    for (auto& item : items_)
        item->Update(dt);
    for (auto& flame : flames_)
        flame->Update(dt);
    flames_.erase(std::remove_if(flames_.begin(), flames_.end(),
                                 [](const std::shared_ptr<StdFlame2>& f) { return f->IsDone(); }),
                  flames_.end());
    for (auto& indicator : indicators_)
        indicator->Update(dt);
    EffectList_Update(effects_, dt);
    // MouseMove keeps at most one mark active, so one shared fade value is enough and only one of
    // these two branches runs. The fade goes from 0 to 1 over a dt total of 0.25, and min ends it
    // at exactly 1.0f, which the != test relies on.
    if (firstMark_.active && markFade_ != 1.0f)
        markFade_ = std::min(1.0f, markFade_ + 4.0f * dt);
    if (secondMark_.active && markFade_ != 1.0f)
        markFade_ = std::min(1.0f, markFade_ + 4.0f * dt);
    UpdateHint(firstHint_, kFirstOrigin, dt);
    UpdateHint(secondHint_, kSecondOrigin, dt);
}

void StdScene::UpdateHint(std::shared_ptr<FlyingEffect>& flight, const IPoint& origin, float dt)
{
    if (!flight)
        return;
    flight->Update(dt);
    // SetArrived makes this block run once per flight. If Clear came during the flight, hinted_ is
    // null: the sound still plays, but there is no item to place a burst on.
    if (!flight->IsArrived() && flight->GetProgress() == 1.0f) {
        flight->SetArrived(true);
        if (hinted_)
            EffectList_Add(effects_, "SpotTheDifferenceHint", hinted_->GetPosition() + FPoint(origin));
        CardGames::PlaySound("HintEnd");
    }
    if (flight->IsFinished())
        flight.reset();
}

void StdScene::DrawFirstPicture()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(82.0f, 132.0f, 0.0f));
    for (auto& item : items_)
        item->DrawDecor();
    // The matrix is restored before the mark is drawn because the mark's position and clip already
    // include the picture's origin.
    device.PopMatrix();
    if (firstMark_.active) {
        Render::PushAlpha(math::ease(markFade_, 0.3f, 0.3f));
        firstMark_.Draw();
        Render::PopAlpha();
    }
}

void StdScene::DrawSecondPicture()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(420.0f, 132.0f, 0.0f));
    for (auto& item : items_)
        item->DrawDifference();
    device.PopMatrix();
    if (secondMark_.active) {
        Render::PushAlpha(math::ease(markFade_, 0.3f, 0.3f));
        secondMark_.Draw();
        Render::PopAlpha();
    }
}

void StdScene::DrawEffects() { EffectList_Draw(effects_); }

void StdScene::DrawOverlay()
{
    for (auto& flame : flames_)
        flame->Draw();
    // Stays 0 without a panel or without an "Offset" in its answer. An offset of 0.5 shifts the
    // indicators by -25 in y; flames and hint flights are drawn unshifted.
    float offset = 0.0f;
    if (panel_) {
        const Message answer = panel_->QueryState(Message("GetOffset"));
        if (answer.getVariables().findName("Offset"))
            offset = answer.getVariables().getFloat("Offset");
    }
    lastOffset_ = offset;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(0.0f, offset * -50.0f, 0.0f));
    for (auto& indicator : indicators_)
        indicator->Draw();
    device.PopMatrix();
    if (firstHint_ && !firstHint_->IsFinished())
        firstHint_->Draw();
    if (secondHint_ && !secondHint_->IsFinished())
        secondHint_->Draw();
}

void StdScene::Click(const IPoint& point)
{
    IPoint local;
    // In the first area (100, 200) becomes (18, 68), and so does (438, 200) in the second, which
    // lets one item list serve both pictures. A point outside both areas makes no sound.
    if (kFirstClickArea.Contains(point))
        local = point - kFirstOrigin;
    else if (kSecondClickArea.Contains(point))
        local = point - kSecondOrigin;
    else
        return;
    // The panel has four slots: after the fourth find nothing more is hit.
    if (foundCount_ < kMaxDifferences) {
        const FPoint p(local);
        // Items are drawn from the front of the list, so the search runs backwards and the item
        // drawn last, on top, wins.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            Ho::Item& item = **it;
            if (item.HitTest(p) || item.HitTestNear(p)) {
                OnDifferenceFound(item);
                return;
            }
        }
    }
    CardGames::PlaySound("MiniBadClick");
}

void StdScene::OnDifferenceFound(Ho::Item& item)
{
    ++foundCount_;
    CardGames::PlaySound("MiniGoodClick");
    item.StartDifferenceFade();
    // The count was raised above, so the first find takes slot 1.
    const IPoint slot = STD_INDICATOR_SLOTS[std::clamp(foundCount_, 1, kMaxDifferences)];
    const std::vector<FPoint> first = item.SampleTexels(0.15f);
    const std::vector<FPoint> second = item.SampleTexels(0.15f);
    // One random bulge serves both flames, mirrored in x for the second: (-100, 50) becomes (100,
    // 50).
    const FPoint bulge = math::RandomPointBetween(FPoint(-150.0f, 0.0f), FPoint(100.0f, 150.0f));
    const FPoint mirrored(-bulge.x, bulge.y);
    flames_.push_back(std::make_shared<StdFlame2>(ToTexels(first), true, kFirstOrigin, slot, bulge));
    flames_.push_back(std::make_shared<StdFlame2>(ToTexels(second), false, kSecondOrigin, slot, mirrored));
    indicators_.push_back(std::make_shared<StdIndicator>(slot));
    // Ends a hint burst that is still playing, whichever item it marked.
    for (auto& effect : effects_)
        if (effect)
            effect->Kill();
}

void StdScene::MouseMove(const IPoint& point)
{
    // The point is already in the pictures' frame: the layer removed its offset.
    if (kFirstClickArea.Contains(point)) {
        // The fade restarts only when this mark was off; moves within the area keep its level. A
        // mouse at (100, 200) puts the copy at (438, 200), clipped to the second picture.
        if (!secondMark_.active)
            markFade_ = 0.0f;
        secondMark_.Place(point - kFirstOrigin + kSecondOrigin, kSecondPicture);
        firstMark_.active = false;
    } else if (kSecondClickArea.Contains(point)) {
        if (!firstMark_.active)
            markFade_ = 0.0f;
        firstMark_.Place(point - kSecondOrigin + kFirstOrigin, kFirstPicture);
        secondMark_.active = false;
    } else {
        firstMark_.active = false;
        secondMark_.active = false;
    }
}

void StdScene::ShowHint()
{
    std::vector<Ho::Item*> hidden;
    for (auto& item : items_)
        if (item->IsHidden())
            hidden.push_back(item.get());
    // With nothing left to find, the panel is not reset and a flight under way goes on.
    if (hidden.empty())
        return;
    const int index = math::RandomInt(static_cast<int>(hidden.size()));
    hinted_ = hidden[static_cast<std::size_t>(index)];
    for (auto& effect : effects_)
        if (effect)
            effect->Kill();
    // Assigning new flights drops those of an earlier hint. Both start at the hint button and head
    // for the same item, one in each picture.
    firstHint_ = std::make_shared<FlyingEffect>("ISpyFly", 0.5f, 0.0f, kHintButton,
                                                hinted_->GetPosition() + FPoint(kFirstOrigin));
    secondHint_ = std::make_shared<FlyingEffect>("ISpyFly", 0.5f, 0.1f, kHintButton,
                                                 hinted_->GetPosition() + FPoint(kSecondOrigin));
    if (panel_)
        panel_->AcceptMessage(Message("ResetFillable"));
}

// A picture with 3 differences needs 3 finds, one with 6 needs 4.
bool StdScene::IsFinished() const
{
    // With fewer than four differences the stage ends when all are found.
    return foundCount_ >= std::min(kMaxDifferences, differences_) && flames_.empty();
}

void StdScene::Complete()
{
    EffectList_FinishAll(effects_);
    // The maximum satisfies IsFinished for any difference count, and with the flames gone it
    // returns true at once.
    foundCount_ = kMaxDifferences;
    flames_.clear();
}
