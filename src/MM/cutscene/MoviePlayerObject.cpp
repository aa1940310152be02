/*
 * Builds the objects of a clip and carries them through a step: Tick moves the interpolator, which
 * sends the triggers it passes back to its owner as commands, and then updates the object's own
 * playback. CallScript may afterwards fill a record of offsets, and DrawTransformed joins tracks
 * and record into one transform around the object's Draw. Track values are read at the time stored
 * in the interpolator, so SetTime must come before them. Textures and frames belong to the clip's
 * resources, which must outlive the objects.
 */
#include "MM/cutscene/MoviePlayerObject.h"

#include <tinyxml.h>

#include <cmath>

#include "MM/cutscene/MoviePlayerResources.h"
#include "app/bind/Bind.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

void MoviePlayerLuaObject::Register(lua_State* L) {
    Bind::Class<MoviePlayerLuaObject>(L, "Object")
        .def_readwrite("x", &MoviePlayerLuaObject::x)
        .def_readwrite("y", &MoviePlayerLuaObject::y)
        .def_readwrite("xZoom", &MoviePlayerLuaObject::xZoom)
        .def_readwrite("yZoom", &MoviePlayerLuaObject::yZoom)
        .def_readwrite("angle", &MoviePlayerLuaObject::angle)
        .property("id", [](MoviePlayerLuaObject& self) { return self.id; });
}

// --- interpolators ---

void ObjectInterpolator::LoadTrack(ValueCurve& curve, const TiXmlElement* element, const char* name,
                                   int frameCount) {
    const TiXmlElement* track = element != nullptr ? element->FirstChildElement(name) : nullptr;
    if (std::string(name) == "angle")
        curve.LoadAngle(track, frameCount);
    else
        curve.Load(track, frameCount);
}

ObjectInterpolator::ObjectInterpolator(const TiXmlElement* element, int frameCount, MoviePlayerObject* owner)
    : frameCount_(frameCount), owner_(owner) {
    const TiXmlElement* triggers = element != nullptr ? element->FirstChildElement("triggers") : nullptr;
    for (const TiXmlElement* e = triggers ? triggers->FirstChildElement("trigger") : nullptr; e;
         e = e->NextSiblingElement("trigger")) {
        if (!Xml::HasAttr(e, "command")) {
            LogError("Movie object \"" + (owner ? owner->GetId() : std::string()) +
                     "\": a trigger without \"command\"; left out");
            continue;
        }
        auto trigger = std::make_shared<Trigger>();
        trigger->owner = owner;
        trigger->command = Xml::ReadString(e, "command");
        // The first frame is time 0 and the last is time 1: with 101 frames, a trigger at frame 25
        // gets 0.25. With a single frame the divisor would be zero, so below two frames the
        // triggers go to 0.
        const float time = frameCount >= 2 ? float(Xml::ReadInt(e, "t")) / float(frameCount - 1) : 0.0f;
        triggers_.emplace(time, std::move(trigger));  // equal times stay in file order
    }
    LoadTrack(x_, element, "x", frameCount);
    LoadTrack(y_, element, "y", frameCount);
    LoadTrack(centerX_, element, "centerX", frameCount);
    LoadTrack(centerY_, element, "centerY", frameCount);
    LoadTrack(xZoom_, element, "xZoom", frameCount);
    LoadTrack(yZoom_, element, "yZoom", frameCount);
    LoadTrack(alpha_, element, "alpha", frameCount);
    LoadTrack(red_, element, "red", frameCount);
    LoadTrack(green_, element, "green", frameCount);
    LoadTrack(blue_, element, "blue", frameCount);
    LoadTrack(angle_, element, "angle", frameCount);
}

AnimationInterpolator::AnimationInterpolator(const TiXmlElement* element, int frameCount, MoviePlayerObject* owner)
    : ObjectInterpolator(element, frameCount, owner) {
    LoadTrack(fps_, element, "fps", frameCount);
}

EffectInterpolator::EffectInterpolator(const TiXmlElement* element, int frameCount, MoviePlayerObject* owner)
    : ObjectInterpolator(element, frameCount, owner) {
    LoadTrack(emitterPosX_, element, "emitterPosX", frameCount);
    LoadTrack(emitterPosY_, element, "emitterPosY", frameCount);
}

void ObjectInterpolator::SetTime(float t) {
    if (t < time_) time_ = t;
    // Triggers after the stored time up to t, in time order, equal times in file order.
    const auto end = triggers_.upper_bound(t);
    // The range is open at the stored time and closed at t: going from 0.2 to 0.5 fires a trigger
    // at 0.5 but not one at 0.2 again. The initial -1 lets triggers at 0 fire on the first call.
    // When t went back, both bounds are equal and nothing fires.
    for (auto it = triggers_.upper_bound(time_); it != end; ++it)
        if (owner_ != nullptr) owner_->DoCommand(*it->second);
    TimeChanged(t);
    time_ = t;
}

FPoint ObjectInterpolator::GetPosition() const { return FPoint(Track(x_, 0.0f), Track(y_, 0.0f)); }

FPoint ObjectInterpolator::GetCenter() const { return FPoint(Track(centerX_, 0.0f), Track(centerY_, 0.0f)); }

float ObjectInterpolator::GetAngle() const { return ValueCurve::WrapAngle(angle_.GetAngle(time_, 0.0f)); }

// The floor keeps zero and negative keys out of the divisions by zoom in
// MoviePlayerEffect::Advance. The script's zoom is multiplied in later, without this limit.
float ObjectInterpolator::GetXZoom() const { return std::max(Track(xZoom_, 1.0f), 0.001f); }

float ObjectInterpolator::GetYZoom() const { return std::max(Track(yZoom_, 1.0f), 0.001f); }

float ObjectInterpolator::GetAlpha() const { return ClampFloat01(Track(alpha_, 1.0f)); }

Color ObjectInterpolator::GetColor() const {
    const auto channel = [this](const ValueCurve& curve) {
        // Tracks hold 0 to 1 per channel: 0.2 gives 51. The clamp must precede the conversion, as
        // 1.5 makes 382.5, more than a byte holds.
        return std::uint8_t(math::Round(ClampFloat255(Track(curve, 1.0f) * 255.0f)));
    };
    return Color(channel(red_), channel(green_), channel(blue_), 255);
}

// --- objects ---

MoviePlayerObject::MoviePlayerObject(const TiXmlElement* element)
    : id_(Xml::ReadString(element, "id")), scriptFunction_(Xml::ReadString(element, "luaFunction")) {
    // The base leaves interpolator_ empty; the derived constructor must set it, since Reset, Tick
    // and DrawTransformed use it unchecked.
    record_.id = id_;
}

MoviePlayerObject::~MoviePlayerObject() = default;

std::unique_ptr<MoviePlayerObject> MoviePlayerObject::Create(const TiXmlElement* element, int frameCount,
                                                             MoviePlayer::ResourceManager& resources,
                                                             const std::string& clipName) {
    const std::string kind = element->ValueStr();
    if (kind != "picture" && kind != "animation" && kind != "effect") return nullptr;
    const std::string id = Xml::ReadString(element, "id");
    const auto leftOut = [&](const std::string& why) {
        LogError("Movie clip \"" + clipName + "\": object \"" + id + "\" left out: " + why);
        return nullptr;
    };
    if (!Xml::HasAttr(element, "resId")) return leftOut("no \"resId\"");
    const std::string resId = Xml::ReadString(element, "resId");
    if (kind == "picture") {
        Render::Texture* texture = resources.GetPicture(resId);
        if (texture == nullptr) return leftOut("no picture \"" + resId + "\"");
        return std::make_unique<MoviePlayerPicture>(element, frameCount, texture);
    }
    if (kind == "animation") {
        MoviePlayerAnimationResource* frames = resources.GetAnimation(resId);
        if (frames == nullptr || frames->frames.empty()) return leftOut("no frames in \"" + resId + "\"");
        return std::make_unique<MoviePlayerAnimation>(element, frameCount, frames);
    }
    // The effect is copied into the object, while the picture and the frames above stay owned by
    // the resources and are only pointed to.
    return std::make_unique<MoviePlayerEffect>(element, frameCount, resources.GetEffect(resId));
}

void MoviePlayerObject::Reset() {
    visible_ = true;
    scriptError_ = false;
    // Goes back to time -1, so triggers at 0 can fire again. The script record is kept until the
    // next CallScript.
    interpolator_->Reset();
}

// Visibility is common to all kinds; other commands go down to the derived class, and false means
// that none knew the command. SetTime ignores the result, so an unknown command has no effect.
bool MoviePlayerObject::DoCommand(const Trigger& trigger) {
    if (trigger.command == "show") {
        visible_ = true;
        return true;
    }
    if (trigger.command == "hide") {
        visible_ = false;
        return true;
    }
    return HandleCommand(trigger);
}

void MoviePlayerObject::Tick(float t, float dt) {
    // Time goes first: a "stop" passed in this step halts an animation before Update can move it,
    // and its speed is read at the new time.
    interpolator_->SetTime(t);
    Update(dt);
}

void MoviePlayerObject::CallScript(lua_State* L, float t) {
    if (scriptError_ || scriptFunction_.empty() || L == nullptr) return;
    // A fresh record for each call keeps offsets from adding up: a function that adds 5 to x gives
    // 5 on every step, not 5, 10, 15.
    record_ = MoviePlayerLuaObject();
    record_.id = id_;
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_GLOBALSINDEX, scriptFunction_.c_str());
    bool failed = true;
    try {
        // A pointer is pushed as a reference: the function's assignments land in the record.
        Bind::detail::push_value(L, &record_);
        lua_pushnumber(L, t);
        failed = lua_pcall(L, 2, 0, 0) != 0;
    } catch (const std::exception&) {
        failed = true;
    }
    // What the function had set before failing stays in the record and is still drawn, since no
    // call replaces it until Reset allows one.
    if (failed) scriptError_ = true;  // the error itself is dropped
    lua_settop(L, top);
}

void MoviePlayerObject::DrawTransformed(int offsetX, int offsetY) {
    if (!visible_) return;
    const ObjectInterpolator& in = *interpolator_;
    Render::PushColor(in.GetColor());
    Render::PushAlpha(in.GetAlpha());
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    const FPoint position = in.GetPosition();
    // Read from the last Translate up: the centre is moved to the origin, zoomed, turned, then put
    // at the position. With position (100, 50), centre (32, 32), zoom 2 and no angle or offsets, a
    // picture's corner lands at (36, -14).
    device.Translate(math::Vector3(position.x + float(offsetX) + record_.x, position.y + float(offsetY) + record_.y,
                                   0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), in.GetAngle() + record_.angle);
    device.Scale(in.GetXZoom() * record_.xZoom, in.GetYZoom() * record_.yZoom, 1.0f);
    const FPoint center = in.GetCenter();
    device.Translate(math::Vector3(-center.x, -center.y, 0.0f));
    Draw();
    device.PopMatrix();
    Render::PopAlpha();
    Render::PopColor();
}

bool MoviePlayerDynamicObject::HandleCommand(const Trigger& trigger) {
    if (trigger.command == "start") {
        Start();
        return true;
    }
    if (trigger.command == "stop") {
        Stop();
        return true;
    }
    return HandleOtherCommand(trigger);
}

MoviePlayerPicture::MoviePlayerPicture(const TiXmlElement* element, int frameCount, Render::Texture* texture)
    : MoviePlayerStaticObject(element), texture_(texture) {
    interpolator_ = std::make_unique<PictureInterpolator>(element, frameCount, this);
}

void MoviePlayerPicture::Draw() {
    if (texture_ != nullptr) texture_->Draw(IPoint(0, 0));
}

// --- frame playback ---

MoviePlayerVariableSpeedAnimation::MoviePlayerVariableSpeedAnimation(MoviePlayerAnimationResource* frames,
                                                                     float speed)
    : last_(frames != nullptr ? int(frames->frames.size()) - 1 : -1), lastSpeed_(speed), frames_(frames) {}

void MoviePlayerVariableSpeedAnimation::SetMode(int mode) {
    switch (mode) {
    case 0:
        pingpong_ = false;
        looped_ = false;
        break;
    case 2:
        looped_ = false;
        forward_ = true;
        pingpong_ = true;
        break;
    case 4:
        pingpong_ = false;
        looped_ = true;
        break;
    case 6:
        looped_ = true;
        forward_ = true;
        pingpong_ = true;
        break;
    default:
        return;
    }
    current_ = first_;
}

void MoviePlayerVariableSpeedAnimation::Update(float dt, float speed) {
    if (!playing_ || first_ >= last_) return;
    // The mean gives the frames passed while the speed changes evenly: from 10 to 20 in 0.1
    // seconds is 1.5 frames, of which one is stepped and 0.5 stays for the next update.
    progress_ += (lastSpeed_ + speed) * dt * 0.5f;
    lastSpeed_ = speed;
    if (!std::isfinite(progress_)) progress_ = 0.0f;
    // A looped animation is back where it was after a whole cycle of steps, so a
    // long frame drops whole cycles: stepping one at a time through millions of
    // frames would hang, and past 2^24 subtracting 1 no longer changes a float.
    const float cycle = pingpong_ ? 2.0f * float(last_ - first_) : float(last_ - first_ + 1);
    // Ten looped frames make a cycle of 10, so 25.5 becomes 15.5 and ends on the same frame.
    // Ping-pong over four frames runs 0 1 2 3 2 1 0, a cycle of 6. A run that is not looped needs
    // no cut, as it leaves the loop below at its end.
    if (looped_ && progress_ >= 2.0f * cycle) progress_ = cycle + std::fmod(progress_, cycle);
    while (progress_ >= 1.0f && playing_) {
        progress_ -= 1.0f;
        if (pingpong_ && forward_) {
            if (++current_ >= last_) forward_ = false;
        } else if (pingpong_) {
            if (--current_ <= first_) {
                forward_ = true;
                if (!looped_) playing_ = false;
            }
        } else if (current_ >= last_) {
            // Reached by a looped run, or by a finished one that was set playing again: both go on
            // from the first frame.
            current_ = first_;
        } else if (++current_ >= last_ && !looped_) {
            playing_ = false;
        }
    }
}

void MoviePlayerVariableSpeedAnimation::Restart() {
    progress_ = 0.0f;
    playing_ = true;
    forward_ = true;
    current_ = first_;
}

void MoviePlayerVariableSpeedAnimation::Draw() {
    if (frames_ == nullptr || current_ < 0 || current_ >= int(frames_->frames.size())) return;
    if (Render::Texture* frame = frames_->frames[std::size_t(current_)].get()) frame->Draw(IPoint(0, 0));
}

MoviePlayerAnimation::MoviePlayerAnimation(const TiXmlElement* element, int frameCount,
                                           MoviePlayerAnimationResource* frames)
    : MoviePlayerDynamicObject(element), pingpong_(Xml::ReadString(element, "pingpong") == "true") {
    // Held by its full type until the speed is read, as the base class has no GetFps.
    auto interpolator = std::make_unique<AnimationInterpolator>(element, frameCount, this);
    // The speed at the interpolator's first time (-1): the first key's value.
    playback_ = std::make_shared<MoviePlayerVariableSpeedAnimation>(frames, interpolator->GetFps());
    playback_->SetMode(pingpong_ ? 6 : 4);  // movie animations always loop
    interpolator_ = std::move(interpolator);
}

void MoviePlayerAnimation::Reset() {
    MoviePlayerObject::Reset();
    // Also sets a stopped animation playing again.
    playback_->Restart();
}

void MoviePlayerAnimation::Draw() { playback_->Draw(); }

void MoviePlayerAnimation::Advance(float dt) {
    // A step of no length must not replace the stored speed that the next mean starts from.
    if (dt > 0.0f) playback_->Update(dt, Interpolator().GetFps());
}

MoviePlayerEffect::MoviePlayerEffect(const TiXmlElement* element, int frameCount, const ParticleEffect& prototype)
    : MoviePlayerDynamicObject(element) {
    effect_ = prototype;
    interpolator_ = std::make_unique<EffectInterpolator>(element, frameCount, this);
    Advance(0.0f);  // places the emitter
    effect_.Reset();
}

void MoviePlayerEffect::Reset() {
    MoviePlayerObject::Reset();
    effect_.Reset();
}

void MoviePlayerEffect::Advance(float dt) {
    effect_.Update(dt);
    const EffectInterpolator& in = Interpolator();
    const FPoint e = in.GetEmitterPosition();
    const FPoint p = in.GetPosition();
    const float dx = e.x - p.x;
    const float dy = e.y - p.y;
    const float theta = in.GetAngle() / 180.0f * float(M_PI);
    const FPoint center = in.GetCenter();
    // Undoes the transform of DrawTransformed, so that the drawn emitter lands on its own track
    // position: the distance from the object is turned back by the angle, divided by the zoom and
    // moved by the centre. Emitter (110, 50), object (100, 50), angle 90, zoom 2 and centre (0, 0)
    // give (0, -5). The script's record is left out, so its offsets shift the whole effect.
    effect_.SetPosition(FPoint((dy * std::sin(theta) + dx * std::cos(theta)) / in.GetXZoom() + center.x,
                               (dy * std::cos(theta) - dx * std::sin(theta)) / in.GetYZoom() + center.y));
}
