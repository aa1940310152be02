#pragma once
// "Achieve": the plate of a reached achievement at the screen's corner, with
// its picture in a frame of its level and its description. It copies what it
// draws at "Init": the achievement lists may be rebuilt while it shows.

#include <array>
#include <memory>
#include <string>

#include "foundation/FRect.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/SplinePath.h"
#include "game/field/tasks/GameTask.h"

class TText;
namespace Render {
class Texture;
}

// A texture drawn as nine parts over a rectangle.
struct AchievePlateFrame {
    Render::Texture* texture = nullptr;
    IRect rect;
    int left = 0, right = 0, top = 0, bottom = 0;
    FRect inner, outer;
    bool ready = false;

    void Setup(Render::Texture* tex, const IRect& r, int leftBorder, int rightBorder, int topBorder, int bottomBorder);
    void Draw() const;
};

class GameTaskAchieve : public GameTask {
public:
    static constexpr float kPlateScale = 0.8f;

    explicit GameTaskAchieve(const rapidxml::xml_node<char>& element);

    void Prepare() override { hiding = false; }
    void Start() override;
    void AcceptMessage(const Message& message) override;
    bool Update(float dt) override;
    bool IsFinished() override { return hiding && alpha <= 0; }
    bool MouseDown(const IPoint& point) override;
    void Close(bool byItself) override;
    void Draw() override;
    bool PausesField() override { return false; }

    // The clickable rectangle: the unscaled plate at its position.
    IRect ClickRect() const;

    Render::Texture* iconFrame = nullptr;
    float scale = 0;
    SplinePath<float> sizeSpline;
    int level = 0;
    IPoint position;
    IRect iconRect;
    IRect frameRect;
    Render::Texture* picture = nullptr;
    std::array<Render::Texture*, 4> frames{};
    std::shared_ptr<TText> text;
    AchievePlateFrame frame;
    bool hiding = true;
    float alpha = 0;
    float shown = 0;
    float standTime = 0;
    // The ids of iconFrame and picture, for their upload and release.
    std::string iconFrameId, pictureId;

private:
    void Init(const std::string& achievement);
    float SplineSize(float t) const;
    bool hasSizeKeys_ = false;
};
