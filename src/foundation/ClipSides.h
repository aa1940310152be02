#pragma once

// Which edges of a pushed clip rectangle clip: left, top, right, bottom, in the
// order the device sets their planes.
class ClipSides {
public:
    ClipSides(bool left, bool top, bool right, bool bottom) : left_(left), top_(top), right_(right), bottom_(bottom) {}

    bool Left() const { return left_; }
    bool Top() const { return top_; }
    bool Right() const { return right_; }
    bool Bottom() const { return bottom_; }

private:
    bool left_;
    bool top_;
    bool right_;
    bool bottom_;
};
