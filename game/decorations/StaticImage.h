#pragma once
// Decorations of one picture: the plain picture, and a picture whose texture
// coordinates are taken from the bottom of its texture.

#include <string>

#include "game/decorations/Ryushka.h"

class StaticImage : public Ryushka {
public:
    explicit StaticImage(const Node& element);

    void Update(float dt) override { time += dt; }
    IRect GetRect() const override { return rect; }
    IRect GetBoundingRect() const override { return rect; }
    void MoveTo(const IPoint& topLeft) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;

    Render::Texture* GetTexture() const { return texture; }
    IPoint GetCentre() const { return centre; }

protected:
    // "Texture" "name" and "Position" at the picture's centre.
    void SaveTexture(TiXmlElement& element) const;
    void SavePosition(TiXmlElement& element) const;
    void DrawPicture() const;

    IRect rect;
    Render::Texture* texture = nullptr;
    float uv[4] = {0, 0, 0, 0};
    std::string textureName;
    IPoint centre;
};

class TestRyushka : public Ryushka {
public:
    explicit TestRyushka(const Node& element);

    IRect GetRect() const override { return rect; }
    IRect GetBoundingRect() const override { return rect; }
    void MoveTo(const IPoint& topLeft) override;
    void Draw() override;
    void Save(TiXmlElement& parent) const override;

private:
    IRect rect;
    Render::Texture* texture = nullptr;
    float uv[4] = {0, 0, 0, 0};
    std::string textureName;
};
