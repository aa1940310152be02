#pragma once
// The open book's own pictures: its background, the bookmarks' highlighted
// strips, the page shadows, the card, text and finish frames, the progress
// marks, the extras page's pictures and frames, and the finish page.

#include <string>

namespace sampledata {

// The number of files that could not be written.
int WriteBookPageSamples(const std::string& installation);

}  // namespace sampledata
