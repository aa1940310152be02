#pragma once
// A picture of the resource manager that fades in and out at its place.

#include "game/book/CardLayer.h"

class CardLayerTexture : public CardLayer {
public:
    // "textureId", "x", "y"; the texture's entry is filed under its id.
    CardLayerTexture(const TiXmlElement* element, CardResources& resources);

    void Draw() override;
    void Reset() override { fade_.state = CardFade::HIDDEN; }
    void Update(float dt) override { fade_.Update(dt); }
    bool IsVisible() const override;
    Render::Texture* GetTexture() const override { return texture_; }
    // A fade never holds a stage up.
    bool IsBusy() const override { return false; }
    void RequestResources(bool force) override;
    void ReleaseResources() override;
    // Fades in over time; shown at once for 0.
    void Show(float time) override;
    // Hidden at once, the fade cleared.
    void Hide() override;
    // Fades out over time; hidden at once for 0.
    void FadeOut(float time);

    const CardFade& GetFade() const { return fade_; }

private:
    Render::Texture* texture_ = nullptr;
    CardFade fade_;
};
