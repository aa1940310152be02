/*
 * Runs one cut-scene clip: loading reads resources, numbers and objects from XML and binds the
 * script, and each step then moves the clip time and hands the normalised time to the objects.
 * Load depends on its order, since objects look up their pictures and frames in resources already
 * read and place their triggers by the frame count. In a step an object ticks before its script
 * function runs, and drawing later combines both results. A clip that is not looped unloads itself
 * on the step after it reached its end, so the objects can vanish inside a step.
 */
#include "MM/cutscene/MoviePlayerMovie.h"

#include <tinyxml.h>

#include <cmath>

#include "MM/cutscene/ClipAttributes.h"
#include "MM/cutscene/MoviePlayerObject.h"
#include "MM/cutscene/MoviePlayerResources.h"
#include "app/LuaRuntime.h"
#include "lualib.h"
#include "foundation/Log.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "render/RenderDeviceImpl.h"

namespace MoviePlayer {

Movie::Movie(std::shared_ptr<ResourceManager> resources) : resources_(std::move(resources)) { CreateScriptState(); }

Movie::~Movie() {
    DeleteObjects();
    if (script_ != nullptr) lua_close(script_);
}

void Movie::CreateScriptState() {
    script_ = luaL_newstate();
    // Without a state the clip still plays: BindLua then returns early and no object script is
    // called.
    if (script_ == nullptr) return;
    luaL_openlibs(script_);
    Bind::open(script_);
    MoviePlayerLuaObject::Register(script_);
}

void Movie::LoadFile(const std::string& path) {
    name_ = path;
    const std::unique_ptr<Xml::TiXmlDocument> document = Xml::LoadDocument(path);
    if (document && document->RootElement() != nullptr && !document->Error()) Load(document->RootElement());
}

void Movie::Load(const TiXmlElement* root) {
    // Comes first because it sets loaded_ to false, and because the old objects hold bare pointers
    // into the resources that are read next.
    Clear();
    loaded_ = true;
    if (root == nullptr || root->ValueStr() != "movie") return;
    const TiXmlElement* resources = root->FirstChildElement("Resources");
    if (resources == nullptr)
        LogError("Movie clip \"" + name_ + "\" has no \"Resources\"; read as empty");
    else if (resources_)
        resources_->LoadResources(resources);

    double duration = 0.0;
    // A length that is no finite number counts as absent; one of 0 or less is at its end at once.
    if (ScanNumberAttribute(root, "duration", duration) && std::isfinite(duration)) {
        duration_ = duration > 0.0 ? float(duration) : 0.0f;
        ScanNumberAttribute(root, "x", originX_);
        ScanNumberAttribute(root, "y", originY_);
        ScanNumberAttribute(root, "width", width_);
        ScanNumberAttribute(root, "height", height_);
        ScanNumberAttribute(root, "frameCount", frameCount_);
    }
    if (frameCount_ < 2)
        LogError("Movie clip \"" + name_ + "\": \"frameCount\" below 2; every key and trigger is at time 0");

    const TiXmlElement* objects = root->FirstChildElement("objects");
    if (objects == nullptr) LogError("Movie clip \"" + name_ + "\" has no \"objects\"; read as empty");
    for (const TiXmlElement* e = objects ? objects->FirstChildElement() : nullptr; e && resources_;
         e = e->NextSiblingElement()) {
        // Added at the front, so the list runs against file order: Draw walks it backwards and
        // paints the file's last object on top, while a search by id meets that one first.
        if (std::unique_ptr<MoviePlayerObject> object = MoviePlayerObject::Create(e, frameCount_, *resources_, name_))
            objects_.push_front(std::move(object));
    }
    if (const char* script = root->Attribute("bindedLua")) BindLua(script);
    Update(0.0f);
}

void Movie::BindLua(const std::string& path) {
    if (path.empty() || script_ == nullptr) return;
    hasScript_ = true;
    // Silent calls: a failure switches the clip's scripts off and writes nothing.
    const int top = lua_gettop(script_);
    if (LoadScriptChunk(script_, path) != 0 || lua_pcall(script_, 0, LUA_MULTRET, 0) != 0) {
        lua_settop(script_, top);
        return;
    }
    lua_settop(script_, top);
    // If the chunk defined no global Init, this pushes nil, the call fails, and the scripts stay
    // off for this clip.
    lua_getfield(script_, LUA_GLOBALSINDEX, "Init");
    if (lua_pcall(script_, 0, 0, 0) == 0) scriptNotReady_ = false;
    lua_settop(script_, top);
}

void Movie::Update(float dt) {
    if (!paused_) Step(dt);
}

void Movie::Step(float dt) {
    if (!loaded_) return;
    Advance(dt);
    if (!loaded_) return;  // the clip ended and forgot its objects
    const bool scripts = hasScript_ && !scriptNotReady_;
    for (const auto& object : objects_) {
        object->Tick(normalisedTime_, dt);
        if (scripts) object->CallScript(script_, normalisedTime_);
    }
}

void Movie::Advance(float dt) {
    if (!std::isfinite(dt)) dt = 0.0f;
    // The clamp below sets time_ to exactly duration_, so the equality can hold. With a duration
    // of 2, a step of 0.2 from 1.9 stops at 2 and the objects get time 1; the next step unloads
    // the clip or starts it again from 0.
    if (time_ == duration_ && !paused_) {
        if (!looped_) {
            Unload();
            return;
        }
        time_ = 0.0f;
        normalisedTime_ = 0.0f;
    }
    time_ += dt;
    if (time_ > duration_) time_ = duration_;
    if (time_ < 0.0f) time_ = 0.0f;
    // A clip without a length is at its end: no NaN reaches the tracks.
    normalisedTime_ = duration_ > 0.0f ? time_ / duration_ : 1.0f;
}

void Movie::Draw(int yOffset, float scale) {
    if (!loaded_) return;
    Render::RenderDeviceImpl& device = *Render::device;
    if (scale != 1.0f) {
        device.PushMatrix();
        // Scales about the middle of the clip's box: at 800 by 600 the point (400, 300) stays
        // where it is.
        device.Translate(math::Vector3(float(width_) * 0.5f, float(height_) * 0.5f, 0.0f));
        device.ScaleUniform(scale);
        device.Translate(math::Vector3(-float(width_) * 0.5f, -float(height_) * 0.5f, 0.0f));
    }
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) (*it)->DrawTransformed(-originX_, yOffset - originY_);
    if (scale != 1.0f) device.PopMatrix();
}

void Movie::Rewind() {
    time_ = 0.0f;
    normalisedTime_ = 0.0f;
    // Puts the objects' stored time before 0, so that triggers at 0 fire again on the next step.
    for (const auto& object : objects_) object->Reset();
}

void Movie::Unload() {
    loaded_ = false;
    time_ = 0.0f;
    normalisedTime_ = 0.0f;
    DeleteObjects();
}

void Movie::Clear() {
    Unload();
    scriptNotReady_ = true;
    hasScript_ = false;
}

void Movie::DeleteObjects() { objects_.clear(); }

bool Movie::FindObjectPosition(const std::string& id, FPoint& position) const {
    for (const auto& object : objects_) {
        if (object->GetId() != id) continue;
        // Angle and zoom turn about this very point in DrawTransformed, so neither enters the sum.
        const FPoint track = object->GetInterpolator().GetPosition();
        const MoviePlayerLuaObject& record = object->GetScriptRecord();
        position = FPoint(track.x + record.x - float(originX_), track.y + record.y - float(originY_));
        return true;
    }
    return false;
}

FPoint Movie::GetObjectPosition(const std::string& id) const {
    FPoint position(0.0f, 0.0f);
    FindObjectPosition(id, position);
    return position;
}

}  // namespace MoviePlayer
