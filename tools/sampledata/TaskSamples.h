#pragma once

#include <string>

namespace sampledata {

// The scripted tasks' pictures: in "textures/field/" the tutorials' windowed
// darkness "tutorial_dark_outer.png" (a dark corner at the top left, a clear
// window over three by two squares near the bottom left) and its frame "tutorial_dark_frame.png", the four
// bonus pictures "show_bonus1.png" .. "show_bonus4.png", their caption plate
// "show_bonus_plate.png" and the dark screen's mask "dark_mask.png"; in
// "textures/" the plates' nine-part frame "tooltip.png"; and the presentation's
// sound "sounds/show_bonus.ogg". Returns the number of files that failed.
int WriteTaskSamples(const std::string& installation);

}  // namespace sampledata
