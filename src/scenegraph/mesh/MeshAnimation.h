#pragma once
// Key-frame tracks of scale, angles and offset (and one value track), read
// from a small XML file and played over a length in seconds after a delay,
// once or looping. Users copy the current vectors onto a frame mesh model
// after every update.

#include <string>

#include "foundation/SplinePath.h"
#include "foundation/Vector3.h"

class TiXmlElement;

class MeshAnimation {
public:
    enum State { Idle = 0, Running = 1, Paused = 2, Finished = 3 };

    MeshAnimation();
    ~MeshAnimation();

    // False, with a log line, for a file that cannot be loaded or is refused
    // (no key, no positive "length", a "clone" naming no earlier key); the
    // animation then stays as it was.
    bool Load(const std::string& path);
    bool Parse(const TiXmlElement* element);

    // Clears the tracks and restores the start values; the delay stays.
    void Reset();
    void ResetValues();
    void ClearTracks();

    void Play(bool rewind = true);
    void Pause() { state_ = Paused; }
    void Rewind();
    bool IsFinished() const { return state_ == Finished; }
    int GetState() const { return state_; }

    void Update(float dt);
    // t is the position 0..1 within the length.
    void Evaluate(float t);

    const math::Vector3& GetScale() const { return scale_; }
    const math::Vector3& GetAngles() const { return angles_; }
    const math::Vector3& GetOffset() const { return offset_; }
    float GetValue() const { return value_; }

    // Angles in degrees; each new key's gradient is its value until the
    // gradients are recalculated.
    void AddKey(const math::Vector3& scale, const math::Vector3& anglesDegrees, const math::Vector3& offset,
                float value);
    // A looping animation's recalculation appends another copy of the first
    // key, so it runs once, after the last key.
    void RecalculateGradients();
    void Finalize();

    float GetTime() const { return time_; }
    float GetLength() const { return length_; }
    void SetLength(float seconds) { length_ = seconds; }
    bool IsLooping() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float GetDelay() const { return delay_; }
    void SetDelay(float seconds) { delay_ = seconds; }
    float GetElapsed() const { return elapsed_; }

    const SplinePath<math::Vector3>& GetScaleTrack() const { return scaleTrack_; }
    const SplinePath<math::Vector3>& GetAnglesTrack() const { return anglesTrack_; }
    const SplinePath<math::Vector3>& GetOffsetTrack() const { return offsetTrack_; }
    const SplinePath<float>& GetValueTrack() const { return valueTrack_; }

private:
    bool ParseFrom(const TiXmlElement* element, const std::string& source);

    float time_ = 0.0f;
    float length_ = 1.0f;
    bool loop_ = false;
    SplinePath<math::Vector3> scaleTrack_;
    SplinePath<math::Vector3> anglesTrack_;
    SplinePath<math::Vector3> offsetTrack_;
    SplinePath<float> valueTrack_;
    math::Vector3 scale_{1.0f, 1.0f, 1.0f};
    math::Vector3 angles_;
    math::Vector3 offset_;
    float value_ = 0.0f;
    int state_ = Idle;
    float delay_ = 0.0f;
    float elapsed_ = 0.0f;
};
