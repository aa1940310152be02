/*
 * Runs the search for hidden objects: it loads the items, lists their titles, turns clicks into
 * finds and draws the picture in two passes. Load must come before AttachTitleList, which builds
 * the list from the titles Load gathered; Start does both. A click the script accepts reaches
 * OnFound, and Update then plays out the pulse and the dots. IsFinished waits for these, and
 * Complete starts the fade-out. items_ owns the items, while objectsById_ and background_ only
 * point into it.
 */
#include "game/cardgames/HoScene.h"

#include <algorithm>
#include <set>

#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/Random.h"
#include "game/cardgames/CardGameText.h"
#include "game/cardgames/HoPictureFile.h"
#include "game/questeffects/EffectText.h"
#include "game/questeffects/FlyingEffect.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"

namespace Ho {

Scene::Scene() = default;

Scene::~Scene()
{
    Clear();
    hintFlight_.reset();
}

void Scene::Start(const std::string& fileName, EffectText* titleList, bool instant)
{
    Load(fileName);
    AttachTitleList(titleList, instant);
}

// Drops the plain pointers together with the items they refer to. The counts and titles stay until
// Load replaces them.
void Scene::Clear()
{
    items_.clear();
    // Gone at their next update, without letting their particles run out.
    for (auto& effect : effects_)
        if (effect)
            effect->Kill();
    objectsById_.clear();
    background_ = nullptr;
    fade_ = 0.0f;
    completed_ = false;
}

void Scene::Load(const std::string& fileName)
{
    Clear();
    titleList_ = nullptr;
    foundCount_ = 0;
    PictureFile file(fileName);
    titles_ = file.GetGroupTitles();
    total_ = 0;
    items_ = ReadPictureItems(file);
    // A set, so a group is logged once however many items name it.
    std::set<std::string> undeclaredGroups;
    for (auto& item : items_) {
        if (item->IsHidden())
            ++total_;
        // With a repeated id the later item takes the lookup entry, though both stay in items_.
        objectsById_[item->GetObjectId()] = item.get();
        if (!item->IsHidden())
            continue;
        if (item->GetGroup().empty()) {
            AddItemTitle(*item);
        } else if (titles_.find(item->GetGroup()) == titles_.end()) {
            // Listed like an ungrouped object, under the group's name.
            undeclaredGroups.insert(item->GetGroup());
            AddItemTitle(*item);
        }
    }
    for (const std::string& group : undeclaredGroups)
        Log::Instance().WriteError("Ho::Scene: \"" + fileName + "\": group \"" + group + "\" is not declared");

    // The background is the first decor item that no other item names as its shadow. This needs
    // the full list, as the item naming a shadow may stand later in the file.
    for (auto& item : items_) {
        if (item->GetState() != ItemState::Decor)
            continue;
        const bool isShadow = std::any_of(items_.begin(), items_.end(), [&](const std::unique_ptr<Item>& other) {
            return other.get() != item.get() && other->GetShadow() == item->GetObjectId();
        });
        if (!isShadow) {
            background_ = item.get();
            break;
        }
    }
}

void Scene::AddItemTitle(const Item& item)
{
    // Items with the same name share one title: emplace keeps the entry already there.
    titles_.emplace(item.GetName(), std::make_shared<Title>(item.GetName()));
}

void Scene::AttachTitleList(EffectText* titleList, bool instant)
{
    titleList_ = titleList;
    if (titleList_)
        titleList_->Build(titles_, instant);
    SendPanel("SetProgress", "0.0");
    foundCount_ = 0;
    hintFlight_.reset();
}

void Scene::SendPanel(const std::string& publisher, const std::string& data)
{
    if (panel_)
        panel_->AcceptMessage(Message(publisher, data));
}

void Scene::Update(float dt)
{
    for (auto& item : items_)
        item->Update(dt);
    EffectList_Update(effects_, dt);
    if (hintFlight_) {
        hintFlight_->Update(dt);
        if (!hintFlight_->IsArrived() && hintFlight_->GetProgress() == 1.0f) {
            // Marked as arrived first, so the burst and the sound come once per flight; the flight
            // itself stays until it reports being finished.
            hintFlight_->SetArrived(true);
            EffectList_Add(effects_, "ISpyHint", hintFlight_->GetPath().getGlobalFrame(1.0f));
            CardGames::PlaySound("HintEnd");
        }
        if (hintFlight_->IsFinished())
            hintFlight_.reset();
    }
    if (completed_)
        fade_ = std::clamp(fade_ + dt * 5.0f, 0.0f, 1.0f);
}

void Scene::DrawPicture(float alpha, const FPoint& offset, bool skipBackground)
{
    if (completed_)
        alpha *= 1.0f - fade_;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(offset.x, offset.y, 0.0f));
    Render::PushAlpha(alpha);
    for (auto& item : items_) {
        if (skipBackground && item.get() == background_)
            continue;
        item->DrawStatic();
    }
    Render::PopAlpha();
    device.PopMatrix();
}

// Called after DrawPicture, this puts pulses, dots, the hint and effects above all still items.
void Scene::DrawOverlay(const FPoint& offset)
{
    const float alpha = completed_ ? 1.0f - fade_ : 1.0f;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(offset.x, offset.y, 0.0f));
    Render::PushAlpha(alpha);
    for (auto& item : items_)
        item->DrawAnimated();
    if (hintFlight_ && !hintFlight_->IsFinished())
        hintFlight_->Draw();
    for (auto& effect : effects_)
        if (effect && !effect->IsFinished())
            effect->Draw();
    Render::PopAlpha();
    device.PopMatrix();
}

void Scene::Click(const FPoint& point)
{
    // Backwards, because later items are drawn over earlier ones: the topmost is asked first. If
    // the script refuses it, the search goes on below, and the bad-click sound comes only when no
    // item was accepted.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Item& item = **it;
        if (!item.IsHidden())
            continue;
        // The exact test is a shortcut: HitTestNear would reach the same point only after 60 other
        // offsets.
        if (!item.HitTest(point) && !item.HitTestNear(point))
            continue;
        if (CallLuaFunctionWithStringBool("BookHiddenObjectClick", item.GetObjectId())) {
            OnFound(item);
            CardGames::PlaySound("MiniGoodClick");
            return;
        }
    }
    CardGames::PlaySound("MiniBadClick");
}

void Scene::OnFound(Item& item)
{
    ++foundCount_;
    // The third find of eight sends "0.375".
    const float progress = total_ > 0 ? static_cast<float>(foundCount_) / static_cast<float>(total_) : 1.0f;
    SendPanel("SetProgress", CardGames::FractionText(progress));
    item.StartFoundPulse(titleList_);
    EffectList_FinishAll(effects_);
    if (item.HasShadow()) {
        auto shadow = objectsById_.find(item.GetShadow());
        // A shadow id that no item carries is passed over.
        if (shadow != objectsById_.end() && shadow->second)
            shadow->second->StartShadowFade();
    }
}

// One pass gives every hidden item the same chance without collecting them first: of three, the
// first is kept with 1 * 1/2 * 2/3 = 1/3.
Item* Scene::PickHiddenItem()
{
    Item* picked = nullptr;
    int k = 0;
    for (auto& item : items_) {
        if (!item->IsHidden())
            continue;
        ++k;
        const float r = math::RandFraction();
        if (1.0f / static_cast<float>(k) >= r)
            picked = item.get();
    }
    return picked;
}

void Scene::ShowHint()
{
    // With nothing left to find, the panel is not told to reset.
    Item* item = PickHiddenItem();
    if (!item)
        return;
    EffectList_FinishAll(effects_);
    // Replaces a flight still under way.
    hintFlight_ = std::make_shared<FlyingEffect>("ISpyFly", 0.5f, 0.0f, FPoint(kHintStartX, kHintStartY),
                                                 item->GetPosition());
    SendPanel("ResetFillable", std::string());
}

bool Scene::IsFinished() const
{
    if (completed_)
        return true;
    // Counting the finds is not enough: the dots must have landed and the titles be done. With no
    // hidden items both counts are 0, and only the later checks decide.
    if (foundCount_ != total_)
        return false;
    for (const auto& item : items_)
        if (item->HasDots())
            return false;
    for (const auto& title : titles_)
        if (title.second && !title.second->IsDone())
            return false;
    return true;
}

// From here on IsFinished is true whatever has been found.
void Scene::Complete()
{
    EffectList_FinishAll(effects_);
    completed_ = true;
    fade_ = 0.0f;
}

// The pointer is good until the next Clear or Load.
Item* Scene::FindItem(const std::string& objectId) const
{
    auto found = objectsById_.find(objectId);
    return found == objectsById_.end() ? nullptr : found->second;
}

}  // namespace Ho
