#pragma once
// What the application asks of the sound system: start its update thread just
// before the first frame, pause and resume every channel with the game, play a
// sample for the widgets, and shut down at exit. Until the sound system fills
// it, a do-nothing output stands in.

#include <memory>
#include <string>

namespace Core {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void StartUpdateThread() {}
    virtual void SetPause(bool /*pause*/) {}
    virtual void PlaySample(const std::string& /*name*/) {}
    virtual void Shutdown() {}
};

// Null puts the do-nothing output back.
void SetSoundOutput(std::shared_ptr<SoundOutput> output);
// Never null.
SoundOutput* GetSoundOutput();

}  // namespace Core
