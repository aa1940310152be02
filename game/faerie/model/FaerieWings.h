#pragma once
// One pair of flat wings drawn in 3D: sharp, motion-blurred and still
// pictures, an attachment point per torso param, a rotation centre and a
// closed curve of flap angles (degrees).

#include <array>

#include <rapidxml/rapidxml.hpp>

#include "foundation/SplinePath.h"
#include "foundation/Vector3.h"

namespace Render {
class Texture;
}

class FaerieWings {
public:
    void Load(const rapidxml::xml_node<>* element);
    // phase in [0, 1); blur 0 at rest to 1 beating fast.
    void DrawPair(float phase, float blur, float bodyAngle, const math::Vector3& point);
    void DrawWing(const math::Vector3& point, float angle, bool mirrored, float blur);
    // The flap angle at a phase after the pair's phase advance.
    float AngleAt(float phase) const;

    Render::Texture* mainTexture = nullptr;
    Render::Texture* blurTexture = nullptr;
    Render::Texture* staticTexture = nullptr;
    std::array<math::Vector3, 4> points;
    math::Vector3 rotationCentre;
    bool loaded = false;
    bool visible = true;  // the animation editor hides both pairs
    float phaseAdvance = 0.0f;
    SplinePath<float> angleCurve;
};
