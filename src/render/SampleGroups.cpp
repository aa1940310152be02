/*
 * Gives the sample hooks empty bodies, so a manager holding this base loads and releases groups
 * without sound.
 */
#include "render/SampleGroups.h"

namespace Core {

void SampleGroups::AddSample(const std::string&, const std::string&, int, int, float, const std::string&, int, float,
                             bool) {}

void SampleGroups::UploadSampleGroup(const std::string&) {}

void SampleGroups::ReleaseSampleGroup(const std::string&) {}

}  // namespace Core
