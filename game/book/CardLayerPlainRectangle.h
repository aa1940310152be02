#pragma once
// One colour over the whole page, fading in and out; it ignores its position.

#include "foundation/Color.h"
#include "game/book/CardLayer.h"

class CardLayerPlainRectangle : public CardLayer {
public:
    // "rectangleId", "color" ("#RRGGBBAA" or "r;g;b;a"), "x", "y"; no entries.
    CardLayerPlainRectangle(const TiXmlElement* element, CardResources& resources);

    void Draw() override;
    void Reset() override { fade_.state = CardFade::HIDDEN; }
    void Update(float dt) override { fade_.Update(dt); }
    bool IsVisible() const override;
    Render::Texture* GetTexture() const override { return nullptr; }
    bool IsBusy() const override { return false; }
    // A fade of 0 still passes through the fading state; its alpha is final.
    void FadeIn(float time) { fade_.Start(CardFade::FADING_IN, time); }
    void FadeOut(float time) { fade_.Start(CardFade::FADING_OUT, time); }

    const CardFade& GetFade() const { return fade_; }
    const Color& GetColor() const { return color_; }

private:
    CardFade fade_;
    Color color_;
};
