#pragma once
// The still pictures of the menu scene: a plain picture, a candle (picture and
// flame), and the book's shadow on the table that fades out while growing
// ("hide") and back in while shrinking ("show").

#include <set>
#include <string>

#include "game/field/features/EffectInstance.h"
#include "game/frontend/MenuItem.h"

namespace Render {
class Texture;
}

namespace Menu {

// The picture "#" + id at the item's origin.
class TextureItem : public Item {
public:
    TextureItem() : Item(2) {}
    void Load(const TiXmlElement* element) override;
    void Draw() override;

    Render::Texture* texture = nullptr;
};

class BookShadow : public TextureItem {
public:
    enum State { kShown = 0, kHidden = 1, kShowing = 2, kHiding = 3 };

    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    // Jumps to the start values of the state.
    void SetState(int newState);

    int state = kShown;
    float time = 0.0f;
    float alpha = 1.0f;
    float scale = 1.0f;
};

// A picture "#" + "texture" with a flame effect at the child "Effect"'s point.
class CandleItem : public Item {
public:
    CandleItem() : Item(0) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    Render::Texture* texture = nullptr;
    EffectInstance flame;

private:
    std::set<std::string> missing_;
};

}  // namespace Menu
