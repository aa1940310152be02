#pragma once
// One clip of a cut-scene: a "movie" file of a fixed duration, authored on a
// grid of frames, whose objects follow key-framed tracks over the clip's
// normalised time. Each clip has a Lua state of its own for its bound script.

#include <list>
#include <memory>
#include <string>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"

class TiXmlElement;
struct lua_State;
class MoviePlayerObject;

namespace MoviePlayer {

class ResourceManager;

class Movie {
public:
    explicit Movie(std::shared_ptr<ResourceManager> resources);
    // Deletes the objects, closes the script state, drops its share of the resources.
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    void LoadFile(const std::string& path);
    void Load(const TiXmlElement* root);

    // Step unless paused.
    void Update(float dt);
    void Step(float dt);
    void Draw(int yOffset, float scale);
    void Rewind();
    void Unload();
    void Clear();
    void DeleteObjects();

    // The objects are drawn offset by p.
    void SetPosition(const IPoint& p) {
        originX_ = -p.x;
        originY_ = -p.y;
    }
    IPoint GetPosition() const { return IPoint(-originX_, -originY_); }
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }
    void SetLooped(bool looped) { looped_ = looped; }
    bool IsLooped() const { return looped_; }
    bool IsLoaded() const { return loaded_; }
    float GetDuration() const { return duration_; }
    float GetCurrentTime() const { return time_; }
    float GetNormalisedTime() const { return normalisedTime_; }
    int GetFrameCount() const { return frameCount_; }
    bool IsScriptReady() const { return hasScript_ && !scriptNotReady_; }
    lua_State* GetScriptState() const { return script_; }

    // The anchor of the last object in the file with that id: track position
    // plus script offset minus the origin. False when no object has the id.
    bool FindObjectPosition(const std::string& id, FPoint& position) const;
    FPoint GetObjectPosition(const std::string& id) const;

    // Front to back: the last object of the file first.
    const std::list<std::unique_ptr<MoviePlayerObject>>& Objects() const { return objects_; }

private:
    void CreateScriptState();
    void BindLua(const std::string& path);
    void Advance(float dt);

    bool loaded_ = false;
    std::shared_ptr<ResourceManager> resources_;
    std::list<std::unique_ptr<MoviePlayerObject>> objects_;
    float duration_ = 0.0f;
    float time_ = 0.0f;
    float normalisedTime_ = 0.0f;
    int originX_ = 0;
    int originY_ = 0;
    int width_ = 800;
    int height_ = 600;
    int frameCount_ = 0;
    bool paused_ = true;
    lua_State* script_ = nullptr;
    bool scriptNotReady_ = true;
    bool hasScript_ = false;
    bool looped_ = false;
    std::string name_;
};

}  // namespace MoviePlayer
