#pragma once
// The sample installation's bitmap fonts: a picture of every glyph and its
// ".txt" description, drawn from a built-in 5 x 7 pixel alphabet.

#include <cstdint>
#include <string>

namespace sampledata {

// Writes "<folder>/<name>.png" and "<folder>/<name>.txt", the alphabet
// enlarged by scale, its glyphs in the ink (0xRRGGBB; white ones take the
// colour they are printed in). False when a file cannot be written.
bool WriteSampleFont(const std::string& folder, const std::string& name, int scale, uint32_t ink = 0xFFFFFF);
// The installation's fonts into "<installation>/font": "StartLevel" (the pause
// text), "arial" (the developer counters) and "TextInGamePanel" (the
// achievements' percentages). Returns how many failed.
int WriteFontSamples(const std::string& installation);

}  // namespace sampledata
