#pragma once
// Decorations that react to the mouse: a picture with an effect hanging from
// a swinging point, a cone that flies off when clicked and grows back, a leaf
// that sways as it falls, and a hanging bridge bent by a swing.

#include <memory>
#include <string>

#include "foundation/FPoint.h"
#include "game/decorations/Mesh.h"
#include "game/decorations/StaticImage.h"
#include "game/decorations/Swing.h"

class EffectsContainer;

class RyushkaLamp : public StaticImage {
public:
    explicit RyushkaLamp(const Node& element);
    ~RyushkaLamp() override;

    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    IRect GetBoundingRect() const override { return bounds; }
    void MoveTo(const IPoint& topLeft) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;
    void UploadResources() override;
    void ReleaseResources() override;

    Swing* GetSwing() const { return swing.get(); }

private:
    void ComputeBounds();

    std::unique_ptr<EffectsContainer> container;
    std::string effectName;
    IRect bounds;
    std::unique_ptr<Swing> swing;
};

class RyushkaCone : public StaticImage {
public:
    explicit RyushkaCone(const Node& element);

    virtual void SetState(int newState);
    void Update(float dt) override;
    void MouseDown(const IPoint& p) override;
    void MoveTo(const IPoint& topLeft) override { StaticImage::MoveTo(topLeft); }
    void Draw() override;
    void Save(TiXmlElement& parent) const override;

    int GetState() const { return state; }
    FPoint GetDisplacement() const { return displacement; }
    float GetGrowScale() const { return growScale; }
    // Where the picture's centre is drawn now.
    FPoint DrawnCentre() const;

protected:
    // "Cone" with the cone's settings.
    TiXmlElement* SaveCone(TiXmlElement& parent, const char* className) const;
    void Fly(float dt);

    float spinAngle = 0.0f;
    float growScale = 1.0f;
    float timeShow = 0.0f;
    float sRotate = 0.0f;
    IPoint attachment;
    int state = 0;
    FPoint acceleration;
    FPoint velocity;
    FPoint displacement;
};

class RyushkaList : public RyushkaCone {
public:
    explicit RyushkaList(const Node& element);

    void SetState(int newState) override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    void Save(TiXmlElement& parent) const override;

    float GetFallTimer() const { return fallTimer; }

private:
    float ampl = 10.0f;
    float fallingTime = 0.0f;
    float swayPhase = 0.0f;
    float fr = 1.0f;
    // Saving the leaf starts its fall at the next update.
    mutable float fallTimer = 0.0f;
};

class RyushkaBridge : public Ryushka {
public:
    explicit RyushkaBridge(const Node& element);

    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    IRect GetRect() const override { return rect; }
    IRect GetBoundingRect() const override { return rect; }
    void MoveTo(const IPoint& topLeft) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;

    Swing* GetSwing() const { return swing.get(); }
    Mesh* GetMesh() const { return mesh.get(); }

private:
    std::string bridgeId, backId, frontId;
    Render::Texture* bridge = nullptr;
    Render::Texture* back = nullptr;
    Render::Texture* front = nullptr;
    IRect rect;
    std::unique_ptr<Swing> swing;
    std::unique_ptr<Mesh> mesh;
};
