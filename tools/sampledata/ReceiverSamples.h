#pragma once
// The pictures and the sound of the energy receivers and the bomb fields:
// the altar atlas "#Receivers_1", the Water and Air overlays, the bomb's two
// pictures and the "BombStatic" sample.

#include <string>

namespace sampledata {

// The number of files that could not be written.
int WriteReceiverSamples(const std::string& installation);

}  // namespace sampledata
