#pragma once
// Decorations of particle effects: a picture with effects behind and in front
// of it that fade as the mouse goes away, and effects alone at fixed places.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/decorations/StaticImage.h"

class EffectsContainer;
class ParticleEffect;

struct DecorationEffect {
    std::string name;
    int x = 0;
    int y = 0;
    int zOrder = 0;
    int distance = 0;
    ParticleEffect* effect = nullptr;
    // The last alpha factor the mouse gave it.
    float alpha = 1.0f;
};

class EffectsStaticImage : public StaticImage {
public:
    explicit EffectsStaticImage(const Node& element);
    ~EffectsStaticImage() override;

    void Update(float dt) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;
    void UploadResources() override;
    void ReleaseResources() override;

    const std::vector<DecorationEffect>& Effects() const { return effects; }
    // The fading for a mouse point in field coordinates.
    void FadeFor(const IPoint& fieldMouse);

private:
    std::unique_ptr<EffectsContainer> back;
    std::unique_ptr<EffectsContainer> front;
    std::vector<DecorationEffect> effects;
};

class EffectRyushka : public Ryushka {
public:
    explicit EffectRyushka(const Node& element);
    ~EffectRyushka() override;

    IRect GetRect() const override;
    IRect GetBoundingRect() const override { return GetRect(); }
    IRect GetSelectionRect() const override;
    void MoveTo(const IPoint& topLeft) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;
    void UploadResources() override;
    void ReleaseResources() override;

    const std::vector<DecorationEffect>& Effects() const { return effects; }

private:
    std::vector<DecorationEffect> effects;
    IRect rect;
    IPoint offset{0, 0};
    std::unique_ptr<EffectsContainer> container;
};

// The "Effect" children of an element; false (and the kind marked
// incomplete) when one misses an attribute.
bool ReadDecorationEffects(const rapidxml::xml_node<char>& element, std::vector<DecorationEffect>& effects,
                           const std::function<void(const std::string&)>& missing);
