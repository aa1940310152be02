#pragma once
// Writes engine pictures (B, G, R, A bytes, rows bottom-up) as PNG files that
// show upright: the top row of the picture is the file's first row.

#include <string>

namespace Render {

// False (with a log line) when the file cannot be written.
bool WritePngBgraBottomUp(const std::string& path, int width, int height, const unsigned char* pixels);

}  // namespace Render
