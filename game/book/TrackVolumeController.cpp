/*
 * Steers the track's volume by a clock that Update advances through fade down, hold and fade up.
 * One file-wide flag, shared by all controllers, decides which of them may act.
 */
#include "game/book/TrackVolumeController.h"

#include <algorithm>
#include <cmath>

#include "MM/Manager.h"

namespace {

// Controllers live and die on the main thread only.
bool acting = false;

float Factor(float x) { return std::clamp(std::fabs(x), 0.0f, 1.0f); }

}  // namespace

TrackVolumeController::TrackVolumeController(float low, float up, float hold, float down)
    : IController("SoundController"),
      fadeDownTime(down),
      fadeUpTime(up),
      holdTime(hold),
      clock(-up),
      lowVolume(low),
      inert(acting)
{
    acting = true;
}

TrackVolumeController::~TrackVolumeController()
{
    // An inert controller leaves volume and flag alone, as another may be acting.
    if (inert)
        return;
    SetVolume(1.0f);
    acting = false;
}

bool TrackVolumeController::IsActing() { return acting; }

void TrackVolumeController::SetVolume(float volume)
{
    volume_ = volume;
    MM::Manager::Instance().SetTrackVolume(volume);
}

void TrackVolumeController::Update(float dt)
{
    if (inert)
        return;
    clock += dt;
    const float span = 1.0f - lowVolume;
    if (clock < 0.0f) {
        SetVolume(lowVolume + span * Factor(fadeDownTime > 0.0f ? clock / fadeDownTime : 0.0f));
    } else if (clock < holdTime) {
        SetVolume(lowVolume);
    } else if (clock < holdTime + fadeUpTime) {
        // Low volume 0.2, hold 2 and fade up 1 give 0.2 + 0.8 x 0.5 = 0.6 at clock 2.5.
        SetVolume(lowVolume + span * Factor((clock - holdTime) / fadeUpTime));
    } else {
        inert = true;
        acting = false;
        SetVolume(1.0f);
    }
}
