#pragma once
// The hidden-object game of a card stage: the card picture assembled from a
// picture file's objects, the objects to find listed in the title list, clicks
// checked by the script "BookHiddenObjectClick", finds that crumble into dots
// flying to their titles, and a hint spark. Picture coordinates: the host
// draws with the picture's place as the offset and subtracts it from points.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "game/cardgames/HoItem.h"
#include "game/questeffects/HoTitle.h"
#include "particles/ParticleEffectWrapper.h"

class EffectText;
class FlyingEffect;

namespace GUI {
class Widget;
}

namespace Ho {

class Scene {
public:
    using Titles = std::map<std::string, std::shared_ptr<Title>>;

    // The hint spark starts at the hint button (565, 21) in picture coordinates.
    static constexpr float kHintStartX = 565.0f - 82.0f;
    static constexpr float kHintStartY = 21.0f - 132.0f;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Start(const std::string& fileName, EffectText* titleList, bool instant);
    void Load(const std::string& fileName);
    void AttachTitleList(EffectText* titleList, bool instant);
    void Update(float dt);
    void DrawPicture(float alpha, const FPoint& offset, bool skipBackground);
    void DrawOverlay(const FPoint& offset);
    void Click(const FPoint& point);
    void ShowHint();
    bool IsFinished() const;
    void Complete();
    void Clear();

    // The panel that gets "SetProgress" and "ResetFillable"; may be null.
    void SetPanel(GUI::Widget* panel) { panel_ = panel; }
    GUI::Widget* GetPanel() const { return panel_; }

    // The k-th Hidden item met kept with probability 1 / k; null when none.
    Item* PickHiddenItem();

    const std::vector<std::unique_ptr<Item>>& GetItems() const { return items_; }
    const Titles& GetTitles() const { return titles_; }
    Item* GetBackground() const { return background_; }
    Item* FindItem(const std::string& objectId) const;
    int GetFoundCount() const { return foundCount_; }
    int GetTotal() const { return total_; }
    bool IsCompleted() const { return completed_; }
    float GetFade() const { return fade_; }
    const FlyingEffect* GetHintFlight() const { return hintFlight_.get(); }
    const EffectList& GetEffects() const { return effects_; }

private:
    void AddItemTitle(const Item& item);
    void OnFound(Item& item);
    void SendPanel(const std::string& publisher, const std::string& data);

    Titles titles_;
    std::vector<std::unique_ptr<Item>> items_;
    EffectText* titleList_ = nullptr;
    GUI::Widget* panel_ = nullptr;
    int foundCount_ = 0;
    int total_ = 0;
    EffectList effects_;
    std::map<std::string, Item*> objectsById_;
    std::shared_ptr<FlyingEffect> hintFlight_;
    Item* background_ = nullptr;
    bool completed_ = false;
    float fade_ = 0.0f;
};

}  // namespace Ho
