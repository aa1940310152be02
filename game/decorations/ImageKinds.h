/*
 * Declares StaticImage variants that add a phase, advanced by Update, to a picture placed by the
 * base class. Each reads its extra settings in the constructor and writes them in Save, but leaves
 * the phase out of the saved element. Tree and lava pictures keep one phase per leaf or stream,
 * and the others a single one.
 */
#pragma once
// Pictures that move by themselves: with swinging leaves, floating up and
// down, over scrolling lava streams, waving like a flag, and a lamp whose
// light flickers.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"
#include "game/decorations/StaticImage.h"
#include "particles/SplineTrail.h"
#include "render/VertexBuffer.h"

class TreeImage : public StaticImage {
public:
    struct Leaf {
        std::string textureId;
        Render::Texture* texture = nullptr;
        // Where the middle of the leaf's picture lies, measured from the centre of the tree.
        int x = 0;
        int y = 0;
        float phase = 0.0f;
        int angle = 0;
        // The point the leaf swings around, measured from the tree's centre like x and y.
        int cx = 0;
        int cy = 0;
    };

    explicit TreeImage(const Node& element);

    void Update(float dt) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;

    const std::vector<Leaf>& Leaves() const { return leaves; }

private:
    std::vector<Leaf> leaves;
};

class FlyImage : public StaticImage {
public:
    explicit FlyImage(const Node& element);

    // Counts plain time; Draw multiplies it by speed inside the sine.
    void Update(float dt) override { phase += dt; }
    void Draw() override;
    void Save(TiXmlElement& parent) const override;

private:
    float phase = 0.0f;
    float speed = 0.0f;
    float amplitude = 0.0f;
};

class LavaImage : public StaticImage {
public:
    struct Stream {
        float phase = 0.0f;
        float speed = 0.0f;
        float scale = 0.0f;
        std::string textureId;
        Render::Texture* texture = nullptr;
        // Being a unique_ptr, it makes the stream movable but not copyable.
        std::unique_ptr<SplineTrail> trail;
        // The path as read, with the band width in z. It is kept beside the trail so that Save can
        // write it back.
        std::vector<math::Vector3> keys;
    };

    explicit LavaImage(const Node& element);

    void Update(float dt) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;

    const std::vector<Stream>& Streams() const { return streams; }

private:
    std::vector<Stream> streams;
};

class FlagImage : public StaticImage {
public:
    explicit FlagImage(const Node& element);

    void Update(float dt) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;

    const VertexBuffer& Strip() const { return strip; }
    // Does not touch the strip: the new phase shows only after the next Update rewrites the
    // vertices.
    void SetPhase(float value) { phase = value; }

private:
    VertexBuffer strip;
    float phase = 0.0f;
    // Starts at 1 and is clamped to at least 1 on reading, because Update divides by it.
    int steps = 1;
    float ampl = 0.0f;
    float freq = 0.0f;
    float period = 0.0f;
};

class LampImage : public StaticImage {
public:
    explicit LampImage(const Node& element);

    void Update(float dt) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;

    float GetPhase() const { return phase; }
    // Takes the value unwrapped; the next Update brings it back into range if it exceeds 1.
    void SetPhase(float value) { phase = value; }
    // The light's alpha at the current phase.
    float FlickerAlpha() const;
    // Hands out the path itself, so edits affect the alpha that FlickerAlpha returns.
    SplinePath<float>& Flicker() { return flicker; }

private:
    std::string lightId;
    Render::Texture* light = nullptr;
    float phase = 0.0f;
    SplinePath<float> flicker;
};
