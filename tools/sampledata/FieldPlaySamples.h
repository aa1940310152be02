#pragma once

#include <string>

namespace sampledata {

// The sounds of the player's chains and bonuses, and the bonus panel's
// pictures with the chip and ice pieces. Returns the number of files that failed.
int WriteFieldPlaySamples(const std::string& installation);

// The colour of bonus picture `form` (0 Small, 1 Fill, 2 FilledShadow,
// 3 Filled) of indicator `number` (1 .. 4): a test reading a pixel tells
// which picture it sees.
unsigned BonusPictureColour(int number, int form);

}  // namespace sampledata
