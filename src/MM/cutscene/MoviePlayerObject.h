#pragma once
// The content of a movie clip: pictures, frame animations and particle effects,
// each with key-framed tracks over the clip's normalised time, triggers that
// fire commands as the time passes their frames, and an optional script
// function of the clip's own Lua state that adds offsets every frame.

#include <map>
#include <memory>
#include <string>

#include "MM/cutscene/ValueCurve.h"
#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "particles/ParticleEffect.h"

class TiXmlElement;
struct lua_State;
class MoviePlayerObject;
class MoviePlayerAnimationResource;

namespace MoviePlayer {
class ResourceManager;
}
namespace Render {
class Texture;
}

// The script class "Object": what an object's script function may set.
struct MoviePlayerLuaObject {
    float x = 0.0f;
    float y = 0.0f;
    float xZoom = 1.0f;
    float yZoom = 1.0f;
    float angle = 0.0f;
    std::string id;

    // Registers "Object" in a clip's state: read-write numbers, read-only "id".
    static void Register(lua_State* L);
};

struct Trigger {
    MoviePlayerObject* owner = nullptr;
    std::string command;
};

class ObjectInterpolator {
public:
    // The triggers, then the tracks "x", "y", "centerX", "centerY", "xZoom",
    // "yZoom", "alpha", "red", "green", "blue" and "angle".
    ObjectInterpolator(const TiXmlElement* element, int frameCount, MoviePlayerObject* owner);
    virtual ~ObjectInterpolator() = default;
    ObjectInterpolator(const ObjectInterpolator&) = delete;
    ObjectInterpolator& operator=(const ObjectInterpolator&) = delete;

    // Fires every trigger after the stored time up to t (a smaller t first
    // becomes the stored time), then stores t.
    void SetTime(float t);
    void Reset() { time_ = -1.0f; }
    float GetTime() const { return time_; }

    FPoint GetPosition() const;
    FPoint GetCenter() const;
    float GetAngle() const;  // [0, 360) degrees
    float GetXZoom() const;  // at least 0.001
    float GetYZoom() const;
    float GetAlpha() const;  // clamped to [0, 1]
    Color GetColor() const;

protected:
    // Called with the new time once the triggers have fired.
    virtual void TimeChanged(float) {}
    // A missing track, or one without keys, holds the neutral value.
    float Track(const ValueCurve& curve, float neutral) const { return curve.GetValue(time_, neutral); }
    static void LoadTrack(ValueCurve& curve, const TiXmlElement* element, const char* name, int frameCount);

    std::multimap<float, std::shared_ptr<Trigger>> triggers_;
    float time_ = -1.0f;
    int frameCount_;
    MoviePlayerObject* owner_;
    ValueCurve angle_, x_, y_, xZoom_, yZoom_, centerX_, centerY_, alpha_, red_, green_, blue_;
};

class PictureInterpolator : public ObjectInterpolator {
public:
    using ObjectInterpolator::ObjectInterpolator;
};

class AnimationInterpolator : public ObjectInterpolator {
public:
    AnimationInterpolator(const TiXmlElement* element, int frameCount, MoviePlayerObject* owner);
    float GetFps() const { return Track(fps_, 0.0f); }

private:
    ValueCurve fps_;
};

class EffectInterpolator : public ObjectInterpolator {
public:
    EffectInterpolator(const TiXmlElement* element, int frameCount, MoviePlayerObject* owner);
    FPoint GetEmitterPosition() const { return FPoint(Track(emitterPosX_, 0.0f), Track(emitterPosY_, 0.0f)); }

private:
    ValueCurve emitterPosX_, emitterPosY_;
};

class MoviePlayerObject {
public:
    virtual void Reset();
    virtual ~MoviePlayerObject();
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    virtual bool HandleCommand(const Trigger&) { return false; }

    MoviePlayerObject(const MoviePlayerObject&) = delete;
    MoviePlayerObject& operator=(const MoviePlayerObject&) = delete;

    // An object of the element's kind ("picture", "effect", "animation"); null,
    // with a log line naming the clip and the object, when its resource is
    // missing or empty or the kind is unknown.
    static std::unique_ptr<MoviePlayerObject> Create(const TiXmlElement* element, int frameCount,
                                                     MoviePlayer::ResourceManager& resources,
                                                     const std::string& clipName);

    bool DoCommand(const Trigger& trigger);
    void Tick(float t, float dt);
    // Calls the object's script function with its record and t, silently; a
    // failure switches the calls off until the next Reset.
    void CallScript(lua_State* L, float t);
    void DrawTransformed(int offsetX, int offsetY);

    const std::string& GetId() const { return id_; }
    bool IsVisible() const { return visible_; }
    bool HasScriptError() const { return scriptError_; }
    const MoviePlayerLuaObject& GetScriptRecord() const { return record_; }
    ObjectInterpolator& GetInterpolator() const { return *interpolator_; }

protected:
    explicit MoviePlayerObject(const TiXmlElement* element);

    std::unique_ptr<ObjectInterpolator> interpolator_;
    bool visible_ = true;
    bool scriptError_ = false;
    std::string id_;
    std::string scriptFunction_;
    MoviePlayerLuaObject record_;
};

class MoviePlayerStaticObject : public MoviePlayerObject {
public:
    void Update(float) override {}

protected:
    using MoviePlayerObject::MoviePlayerObject;
};

class MoviePlayerDynamicObject : public MoviePlayerObject {
public:
    void Update(float dt) override { Advance(dt); }
    bool HandleCommand(const Trigger& trigger) override;
    virtual void Advance(float dt) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool HandleOtherCommand(const Trigger&) { return false; }

protected:
    using MoviePlayerObject::MoviePlayerObject;
};

class MoviePlayerPicture : public MoviePlayerStaticObject {
public:
    MoviePlayerPicture(const TiXmlElement* element, int frameCount, Render::Texture* texture);
    void Draw() override;

private:
    Render::Texture* texture_;  // the resources'
};

// Frames of an animation resource played at a speed that may change every update.
class MoviePlayerVariableSpeedAnimation {
public:
    MoviePlayerVariableSpeedAnimation(MoviePlayerAnimationResource* frames, float speed);

    // 0 once, 2 ping-pong once, 4 looped, 6 ping-pong looped; others change nothing.
    void SetMode(int mode);
    // Advances by the mean of the previous and this speed, in frames per second.
    void Update(float dt, float speed);
    void Restart();
    void Draw();

    int GetCurrentFrame() const { return current_; }
    bool IsPlaying() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }

private:
    int current_ = 0;
    int first_ = 0;
    int last_;
    float lastSpeed_;
    float progress_ = 0.0f;
    bool playing_ = true;
    bool forward_ = true;
    bool looped_ = false;
    bool pingpong_ = false;
    MoviePlayerAnimationResource* frames_;
};

class MoviePlayerAnimation : public MoviePlayerDynamicObject {
public:
    MoviePlayerAnimation(const TiXmlElement* element, int frameCount, MoviePlayerAnimationResource* frames);
    void Reset() override;
    void Draw() override;
    void Advance(float dt) override;
    void Start() override { playback_->SetPlaying(true); }
    void Stop() override { playback_->SetPlaying(false); }

    const MoviePlayerVariableSpeedAnimation& GetPlayback() const { return *playback_; }

private:
    AnimationInterpolator& Interpolator() const { return static_cast<AnimationInterpolator&>(*interpolator_); }

    std::shared_ptr<MoviePlayerVariableSpeedAnimation> playback_;
    bool pingpong_;
};

class MoviePlayerEffect : public MoviePlayerDynamicObject {
public:
    MoviePlayerEffect(const TiXmlElement* element, int frameCount, const ParticleEffect& prototype);
    void Reset() override;
    void Draw() override { effect_.Draw(); }
    void Advance(float dt) override;
    void Start() override { effect_.Reset(); }
    void Stop() override { effect_.Finish(); }

    const ParticleEffect& GetEffect() const { return effect_; }

private:
    EffectInterpolator& Interpolator() const { return static_cast<EffectInterpolator&>(*interpolator_); }

    ParticleEffect effect_;
};
