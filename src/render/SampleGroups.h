#pragma once

#include <string>

namespace Core {

// The sound system as the resource manager sees it: samples that resource
// lists describe, uploaded and released with the resource group of the same
// name. The calls run on the thread that uploads or releases. This base does
// nothing; the sound system puts its own behind it.
class SampleGroups {
public:
    virtual ~SampleGroups() = default;
    // mode: 1 stream, 2 cache, 3 both, 0 other; volumeKind: 1 sound, 2 music,
    // 3 ambience, 0 other.
    virtual void AddSample(const std::string& id, const std::string& path, int mode, int mix, float volumeFactor,
                           const std::string& group, int volumeKind, float pan, bool pausable);
    virtual void UploadSampleGroup(const std::string& group);
    virtual void ReleaseSampleGroup(const std::string& group);
};

}  // namespace Core
