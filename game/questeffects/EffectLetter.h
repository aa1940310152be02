#pragma once
// One letter of an EffectText: it may stand in the source text, in a title of
// the list and in the final text, and moves between them.
//
// States: 0 idle (not drawn); 1 waiting at the source place; 2 moving source
// -> title; 3 arrived; 4 at the title place; 5 at the title place, about to
// move; 6 moving title -> final; 7 arrived; 8 at the final place; 9 leaving
// (wind or gravity); 10 fading out at the title place; 11 swinging in at the
// title place; 12 swinging in at the final place.

#include <string>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"

class EffectLetter {
public:
    explicit EffectLetter(const std::string& glyph);

    // To the list (4 or 0) or to the final text (8 or 0) at once.
    void JumpToList();
    void JumpToFinal();
    void StartFirstTransition();
    void StartFinalTransition();

    void Update(float dt);
    void Draw();
    // Where and how it shows now; false when it is not drawn.
    bool GetPose(FPoint& position, float& alpha, float& scale, float& angle) const;

    // In flight (2, 6) or leaving (9): drawn above the others, not shimmering.
    bool IsMoving() const { return state == 2 || state == 6 || state == 9; }

    std::string glyph;
    bool hasSource = false;
    bool hasTitle = false;
    bool hasFinal = false;
    IPoint sourcePosition;
    IPoint titlePosition;
    IPoint finalPosition;
    int state = 0;
    float duration = 0.0f;
    float time = 0.0f;
    SplinePath<FPoint> movePath;
    SplinePath<float> angleCurve;
    SplinePath<float> scaleCurve;
    FPoint centre;
    bool visible = true;
    bool gravity = false;
    float fallX = 0.0f;
    float fallY = 0.0f;

private:
    void StartMove(int newState, const FPoint& from, const FPoint& to);
    void StartDisappear();
};
