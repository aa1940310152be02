#pragma once
// A point path of two time-keyed curves, x and y: the flight paths of the
// faeries.

#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"
#include "foundation/XmlForward.h"

class KeySplinePath
{
public:
    void Clear();
    void AddKey(float time, float x, float y);
    FPoint ValueAt(float time) const;
    // Each curve that holds keys gets its gradients (not cycled).
    void CalculateGradients();
    // Clears, adds a key per "point" child ("time", "x", "y"; absent reads 0)
    // and calculates the gradients.
    void Load(const rapidxml::xml_node<char>* element);

    const KeySpline& X() const { return x_; }
    const KeySpline& Y() const { return y_; }

private:
    KeySpline x_;
    KeySpline y_;
};
