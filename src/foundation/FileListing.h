#pragma once

#include <string>
#include <vector>

#include "foundation/FileAttributeFilter.h"

// Names matching a mask such as "Data/anim/*.png": the folder part is kept in
// front of every name found.

// The disk names first, then the tar-pack entries matching the mask.
std::vector<std::string> FindFiles(const std::string& mask, FileAttributeFilter filter);
// The folder of the mask is listed (its name found case-insensitively); the name
// part matches with case ignored, '*' also standing for nothing. Entries whose
// attributes (FileAttributeFilter::kFolder for folders) pass the filter.
std::vector<std::string> FindFilesOnDisk(const std::string& mask, FileAttributeFilter filter);
