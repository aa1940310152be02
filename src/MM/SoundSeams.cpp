/*
 * Passes the application's sound calls and the resource manager's sample group calls straight on
 * to the Manager it refers to, and installs one such object for both.
 */
#include "MM/SoundSeams.h"

#include "MM/Manager.h"
#include "render/ResourceManagerImpl.h"

namespace MM {

void SoundSeams::StartUpdateThread() { manager_.StartUpdateThread(); }

void SoundSeams::SetPause(bool pause) { manager_.SetPause(pause); }

void SoundSeams::PlaySample(const std::string& name) { manager_.PlaySample(name, false); }

void SoundSeams::Shutdown() {
    manager_.Stop();
    manager_.Shutdown();
}

void SoundSeams::AddSample(const std::string& id, const std::string& path, int mode, int mix, float volumeFactor,
                           const std::string& group, int volumeKind, float pan, bool pausable) {
    manager_.AddSample(id, path, mode, mix, volumeFactor, group, volumeKind, pan, pausable);
}

void SoundSeams::UploadSampleGroup(const std::string& group) { manager_.UploadSampleGroup(group); }

void SoundSeams::ReleaseSampleGroup(const std::string& group) { manager_.ReleaseSampleGroup(group); }

void InstallSoundSystem() {
    // Both receive this same shared object. It holds only a reference, so the Manager must exist
    // as long as calls come through either.
    auto seams = std::make_shared<SoundSeams>(Manager::Instance());
    Core::SetSoundOutput(seams);
    Core::resourceManager.SetSampleGroups(seams);
}

}  // namespace MM
