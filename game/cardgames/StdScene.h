#pragma once
// The spot-the-difference game of a card stage: one picture file shown twice,
// the left copy without its differences (the Hidden items), sparks flying from
// a found difference to its panel slot, a copy of the cursor in the other
// picture, and hint sparks. Points are in the frame the pictures are drawn in.

#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/cardgames/HoItem.h"
#include "particles/ParticleEffectWrapper.h"

class FlyingEffect;
class StdFlame2;
class StdIndicator;

namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}

// The panel slots of the found differences, by found count 1 .. 4.
extern const IPoint STD_INDICATOR_SLOTS[5];

// The copy of the cursor drawn in the picture the mouse is not over.
struct StdCursorMark {
    float alpha = 1.0f;
    Render::Texture* texture = nullptr;
    IPoint position;
    bool active = false;
    IRect clip;

    void Place(const IPoint& point, const IRect& clipRect);
    void Draw();
};

class StdScene {
public:
    static constexpr int kMaxDifferences = 4;

    StdScene();
    ~StdScene();
    StdScene(const StdScene&) = delete;
    StdScene& operator=(const StdScene&) = delete;

    void Load(const std::string& fileName);
    void Clear();
    void Update(float dt);
    void DrawFirstPicture();
    void DrawSecondPicture();
    // The host draws the effect list (DrawEffects) just before.
    void DrawOverlay();
    void DrawEffects();
    void Click(const IPoint& point);
    void MouseMove(const IPoint& point);
    void ShowHint();
    bool IsFinished() const;
    void Complete();

    // The panel that gets "ResetFillable" and answers "GetOffset"; may be null.
    void SetPanel(GUI::Widget* panel) { panel_ = panel; }
    GUI::Widget* GetPanel() const { return panel_; }

    const std::vector<std::unique_ptr<Ho::Item>>& GetItems() const { return items_; }
    int GetFoundCount() const { return foundCount_; }
    int GetDifferenceCount() const { return differences_; }
    const StdCursorMark& GetFirstMark() const { return firstMark_; }
    const StdCursorMark& GetSecondMark() const { return secondMark_; }
    float GetMarkFade() const { return markFade_; }
    const std::vector<std::shared_ptr<StdFlame2>>& GetFlames() const { return flames_; }
    const std::vector<std::shared_ptr<StdIndicator>>& GetIndicators() const { return indicators_; }
    const FlyingEffect* GetFirstHintFlight() const { return firstHint_.get(); }
    const FlyingEffect* GetSecondHintFlight() const { return secondHint_.get(); }
    Ho::Item* GetHintedItem() const { return hinted_; }
    const EffectList& GetEffects() const { return effects_; }
    // What the last DrawOverlay read from the panel.
    float GetLastOffset() const { return lastOffset_; }

    static const IRect kFirstClickArea;
    static const IRect kSecondClickArea;
    static const IRect kFirstPicture;
    static const IRect kSecondPicture;

private:
    void OnDifferenceFound(Ho::Item& item);
    void UpdateHint(std::shared_ptr<FlyingEffect>& flight, const IPoint& origin, float dt);

    GUI::Widget* panel_ = nullptr;
    std::vector<std::unique_ptr<Ho::Item>> items_;
    StdCursorMark firstMark_;
    StdCursorMark secondMark_;
    float markFade_ = 0.0f;
    std::vector<std::shared_ptr<StdFlame2>> flames_;
    std::vector<std::shared_ptr<StdIndicator>> indicators_;
    int foundCount_ = 0;
    int differences_ = 0;
    EffectList effects_;
    std::shared_ptr<FlyingEffect> firstHint_;
    std::shared_ptr<FlyingEffect> secondHint_;
    Ho::Item* hinted_ = nullptr;
    float lastOffset_ = 0.0f;
};
