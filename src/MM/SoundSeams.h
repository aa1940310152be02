#pragma once
// Puts a sound system behind the application's sound output and the resource
// manager's sample groups: one object answers both.

#include <memory>

#include "app/SoundOutput.h"
#include "render/SampleGroups.h"

namespace MM {

class Manager;

class SoundSeams : public Core::SoundOutput, public Core::SampleGroups {
public:
    explicit SoundSeams(Manager& manager) : manager_(manager) {}

    void StartUpdateThread() override;
    void SetPause(bool pause) override;
    void PlaySample(const std::string& name) override;
    // Stops every channel, then shuts the sound system down.
    void Shutdown() override;

    void AddSample(const std::string& id, const std::string& path, int mode, int mix, float volumeFactor,
                   const std::string& group, int volumeKind, float pan, bool pausable) override;
    void UploadSampleGroup(const std::string& group) override;
    void ReleaseSampleGroup(const std::string& group) override;

private:
    Manager& manager_;
};

// Fills both seams with the program's sound system.
void InstallSoundSystem();

}  // namespace MM
