#pragma once
// A texture morph of the morph map, shared with every other holder of its
// name: restarting it through one layer restarts it for all of them.

#include <memory>

#include "game/book/CardLayer.h"

class Morpher;

class CardLayerMorpher : public CardLayer {
public:
    // "morpherId", "x", "y", "cycled", "mutable". Takes the map's morph,
    // restarts it and files its texture names; a name the map lacks leaves
    // the layer without a morph, which shows nothing.
    CardLayerMorpher(const TiXmlElement* element, CardResources& resources);
    ~CardLayerMorpher() override;

    void Draw() override;
    void Reset() override { shown_ = 0; }
    void Update(float dt) override;
    bool IsVisible() const override;
    // The morph's destination picture.
    Render::Texture* GetTexture() const override;
    bool IsBusy() const override;
    // Forced, it restarts the morph first.
    void RequestResources(bool force) override;
    // Hidden; the morph's pictures are released, the entries left alone.
    void ReleaseResources() override;
    // Restarts the morph at progress 0 and shows it; the time is not used.
    void Show(float time) override;
    void Hide() override { shown_ = 0; }
    void SetLifetime(float time) override;
    // Restarted at its end, and shown.
    void ShowFinished();

    const std::shared_ptr<Morpher>& GetMorpher() const { return morpher_; }
    bool IsCycled() const { return cycled_; }
    bool IsMutable() const { return mutable_; }

private:
    void Restart();

    int shown_ = 0;
    std::shared_ptr<Morpher> morpher_;
    bool cycled_ = false;
    bool mutable_ = false;
};
