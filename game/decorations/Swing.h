#pragma once
// A small self-exciting oscillator that the mouse can push across a segment:
// trees, bridges and hanging lamps swing by it.

#include <rapidxml/rapidxml.hpp>

#include "foundation/IPoint.h"

class Ryushka;
class TiXmlElement;

class Swing {
public:
    // All eleven attributes are read; the owner checks that they are there.
    Swing(const rapidxml::xml_node<char>& element, const Ryushka* owner, int mode);

    void Update(float dt);
    // The deflection, faded in over the first second.
    float GetOffset() const;
    // A push by the mouse at a point relative to `pos` in the owner's frame.
    void MouseMove(float ownerScale, const IPoint& point);
    void DrawEditorPoints() const;
    void RestartFadeIn() { fadeIn = 0.0f; }
    void Save(TiXmlElement& element) const;

    // The attributes the element must carry.
    static constexpr const char* kAttributes[11] = {"x", "y", "w", "xS", "yS", "xE", "yE", "ampl", "fr", "m", "c"};

    IPoint pos;
    IPoint start;
    IPoint end;
    const Ryushka* owner = nullptr;
    float fadeIn = 0.0f;
    int mode = 0;
    IPoint lastMouse{0, 0};
    float ampl = 0.0f;
    float impulse = 0.0f;
    float fr = 0.0f;
    float m = 0.0f;
    float c = 0.0f;
    float velocity = 0.0f;
    float value = 0.0f;
    float w = 0.0f;
};
