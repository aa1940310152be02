#pragma once

#include <string>

// The sample video (changing colours with a tone): the count of files that failed.
int WriteMediaSamples(const std::string& installation);
