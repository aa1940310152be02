#pragma once

#include <string>

namespace sampledata {

// The card-stage games' pictures and sounds: in "textures/cardgames/" the
// hidden-object picture's parts ("ho_*.png"), the spot-the-difference
// picture's parts ("std_*.png") and the cursor copy ("false_cursor.png"), the
// mosaic's card picture, frames and shadow ("mosaic_*.png"); in "sounds/" the
// clicks, the exchange and the hint's end ("cardgames_*.ogg"). Returns the
// number of files that failed.
int WriteCardGameSamples(const std::string& installation);

}  // namespace sampledata
