#pragma once
// The objects of a layered animation's layers: pictures, particle effects,
// frame animations and animated symbols, placed by their centre and moved by
// the scene's script. The application makes them by element name, so that a
// game can add kinds of its own.

#include <memory>
#include <string>

#include "foundation/Color.h"
#include "foundation/FRect.h"
#include "foundation/XmlForward.h"

class ParticleEffect;

namespace Render {
class Animation;
class Texture;
}  // namespace Render

class LayerObject {
public:
    LayerObject() = default;
    virtual ~LayerObject() = default;
    LayerObject(const LayerObject&) = delete;
    LayerObject& operator=(const LayerObject&) = delete;

    virtual void Draw() {}
    virtual void Update(float /*dt*/) {}
    // The script's "Do".
    virtual void Command(const std::string& /*command*/) {}
    // Its layer was hidden, or shown.
    virtual void OnHide() {}
    virtual void OnShow() {}

    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 0.0f;  // degrees about the pivot
    float rotX = 0.0f;   // pivot offset from the centre, unscaled
    float rotY = 0.0f;
    bool isVisible = true;
    Color color;  // tint while the object draws

protected:
    // Translates to the pivot and turns about it; the caller pushed the matrix.
    void MoveToPivot() const;
};

// A picture: a texture of the resource manager ("#id") or a picture file the
// object loads while its layer is shown. Without a picture, a plain rectangle.
class LoTexture : public LayerObject {
public:
    explicit LoTexture(const TiXmlElement& element);
    ~LoTexture() override;

    void Draw() override;
    void Command(const std::string& command) override;
    void OnHide() override;
    void OnShow() override;

    Render::Texture* GetTexture() const { return texture_; }
    bool IsResourceId() const { return isResourceId_; }
    bool IsShown() const { return shown_; }
    bool IsAdditive() const { return additive_; }
    bool IsMirroredX() const { return mirrorX_; }
    bool IsMirroredY() const { return mirrorY_; }

private:
    void CentreOnPicture();

    Render::Texture* texture_ = nullptr;
    std::unique_ptr<Render::Texture> ownTexture_;  // the picture file's
    bool mirrorX_ = false;
    bool mirrorY_ = false;
    float width_ = 0.0f;
    float height_ = 0.0f;
    bool hasTexture_ = false;
    bool additive_ = false;
    bool isResourceId_ = false;
    std::string path_;
    bool shown_ = false;
};

// A copy of an effect of the effect library, advanced by the object itself.
class LoEffect : public LayerObject {
public:
    explicit LoEffect(const TiXmlElement& element);
    ~LoEffect() override;

    void Draw() override;
    void Update(float dt) override;
    void Command(const std::string& command) override;

    ParticleEffect* GetEffect() const { return effect_.get(); }

private:
    std::unique_ptr<ParticleEffect> effect_;
    std::string effectName_;
};

// A copy of a frame animation of the resource lists.
class LoAnimation : public LayerObject {
public:
    explicit LoAnimation(const TiXmlElement& element);
    ~LoAnimation() override;

    void Draw() override;
    void Update(float dt) override;
    void OnHide() override;
    void OnShow() override;

    Render::Animation* GetAnimation() const { return animation_.get(); }

private:
    std::shared_ptr<Render::Animation> animation_;
    std::string animationId_;
};

// An animated symbol from the sheet "#ReceiversSymbols": cells of 52 x 52 on
// 1024 x 512, 19 to a row, 40 frames a cycle at 0.7 cycles a second.
class LoSymbol : public LayerObject {
public:
    static constexpr int kCell = 52;
    static constexpr int kPerRow = 19;
    static constexpr int kFramesPerCycle = 40;

    explicit LoSymbol(const TiXmlElement& element);

    void Draw() override;
    void Update(float dt) override { time_ += dt; }

    int GetCurrentFrame() const;
    // The texture range of the cell of the frame, the cells counted from the
    // sheet's top-left corner (texture v counts from the bottom).
    static FRect CellUV(int frame);
    Render::Texture* GetTexture() const { return texture_; }

private:
    Render::Texture* texture_ = nullptr;
    int startFrame_ = 0;
    float time_ = 0.0f;
};

// The engine's kinds by element name: "Texture", "Effect", "Animation",
// "Symbol"; null without a "name" attribute or for another element. The
// caller owns the object.
LayerObject* CreateEngineLayerObject(const TiXmlElement& element);
