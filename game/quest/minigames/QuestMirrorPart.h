#pragma once
// A shard of the mirror: it appears, rests tilted, is lifted and held, drops
// where it is, settles into its slot or flies back to its start, and
// reflects the sky. States: 0 lifting, 1 dropping, 2 settling, 3 held far,
// 4 placed, 5 resting, 6 held near, 7 appearing, 8 returning.
#include <memory>
#include <vector>
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"

class TiXmlElement;
namespace Render {
class Texture;
}

namespace Quest {

class QuestMirrorSky;

// a for t <= 0, b for t >= 1, else a + (b - a) t per coordinate, truncated.
IPoint LerpPointClamped(const IPoint& a, const IPoint& b, float t);

class QuestMirrorPart {
public:
    QuestMirrorPart(const TiXmlElement* part, std::shared_ptr<QuestMirrorSky> sky);

    bool Click(const IPoint& point);
    void SetState(int newState);
    void Update(float dt);
    void Draw();

    int GetState() const { return state; }
    bool IsUnderSend() const { return underSend; }
    bool IsUnderRoots() const { return underRoots; }
    float GetAngle() const { return angle; }
    float GetProgress() const { return progress; }
    const IPoint& GetGround() const { return ground; }
    const IPoint& GetDrawPosition() const { return drawPosition; }
    const IPoint& GetStart() const { return start; }
    const IPoint& GetEnd() const { return end; }
    Render::Texture* GetTexture() const { return texture; }

    float glareProgress = 0.0f;
    float glareDuration = 1.0f;

    struct ShadeVertex {
        FPoint position;
        FPoint centre;
        float shade = 0.0f;
    };
    int shadeRows = 0;
    int shadeColumns = 0;
    // (rows + 1) rows of (columns + 1) vertices.
    std::vector<std::vector<ShadeVertex>> shadeGrid;

private:
    void UpdateTilt();
    void BuildShadeGrid();
    void UpdateShadeGrid();
    void DrawShadeGrid();
    void DrawReflection();
    IPoint Lifted(float t) const;

    std::shared_ptr<QuestMirrorSky> sky;
    float liftTime = 0.1f;
    float dropTime = 0.1f;
    float followTime = 1.0f;
    float appearTime = 0.0f;
    float progress = 0.0f;
    Render::Texture* texture = nullptr;
    Render::Texture* blik = nullptr;
    Render::Texture* shadow = nullptr;
    IPoint start;
    IPoint end;
    FPoint flyFrom;
    float flySpeed = 0.0f;
    IPoint ground;
    IPoint drawPosition;
    float angle = 0.0f;
    int state = 7;
    SplinePath<FPoint> path;
    SplinePath<FPoint> lift;
    SplinePath<float> wobble;
    SplinePath<float> glare;
    bool underSend = false;
    bool underRoots = false;
};

}  // namespace Quest
