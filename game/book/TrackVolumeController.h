#pragma once
// Ducks the music: fades the current track down to a low volume, holds it,
// then fades it back to full. One acts at a time; a controller made while
// another acts stays inert and finishes at once.

#include "gui/IController.h"

class TrackVolumeController : public IController {
public:
    TrackVolumeController(float lowVolume, float fadeUpTime, float holdTime, float fadeDownTime);
    // An acting controller puts full volume back and lets the next one act.
    ~TrackVolumeController() override;

    void Update(float dt) override;
    bool IsFinished() override { return inert; }

    // Whether a controller is acting now.
    static bool IsActing();
    // The volume last given to the track, 1 before the first update.
    float GetVolume() const { return volume_; }

    float fadeDownTime;
    float fadeUpTime;
    float holdTime;
    // Negative while fading down.
    float clock;
    float lowVolume;
    bool inert;

private:
    void SetVolume(float volume);

    float volume_ = 1.0f;
};
