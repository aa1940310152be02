#pragma once
// The cut-scene player: plays a scene list (clips one after another, subtitles
// on the list's running time, music tracks started at given times), fades to
// black between clips, draws an optional frame picture and, once a list has
// ended as finished, a closing animation of a picture flying into place.
// Controlled by messages; reports "NextScene", "PlayedToFinish", "Finished",
// "Stopped" and "EndSkipMult" with the list name as data.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "app/TypeRegistration.h"
#include "gui/Widget.h"

class TText;

namespace MoviePlayer {
class Movie;
class ResourceManager;
}  // namespace MoviePlayer

namespace Render {
class Texture;
}

namespace GUI {

class MoviePlayerWidget : public Widget {
public:
    // What the widget asks of the sound system; the sound system's own by default.
    class Sound {
    public:
        virtual ~Sound() = default;
        virtual int PlaySample(const std::string& name) = 0;  // a channel above 0, or -1
        virtual void PlayTrack(const std::string& name) = 0;
        virtual void FadeOutTrack(float seconds) = 0;
        virtual void FadeSample(int channel, float seconds, float volume) = 0;
    };
    // Null puts the sound system back.
    static void SetSound(std::shared_ptr<Sound> sound);

    enum State { Idle = 0, Playing = 1, Paused = 2 };

    struct Scene {
        std::string path;
        float speed = 1.0f;
    };

    struct Subtitle {
        std::string soundName;
        bool soundStarted = false;
        float soundTime = 0.0f;
        std::shared_ptr<TText> text;  // held, so clearing the text tables does not pull it away
        float start = 0.0f;
        float end = 0.0f;
        IPoint position;
        int channel = -1;

        void StopSound();
        // Whether the text shows at total time T (strictly between start and
        // end), and its alpha there: a fade over 0.3 s at either end, else 1.
        bool Shows(float T) const { return start < T && T < end; }
        float Alpha(float T) const;
    };

    struct FonSound {
        std::string trackName;
        float remaining = 0.0f;
        float startTime = 0.0f;
        bool started = false;

        void Reset();
        void Update(float dt);
        void Stop();
    };

    explicit MoviePlayerWidget(const std::string& name);
    // The widget attributes, then "scale", "frameTexture" and "multPhoto".
    MoviePlayerWidget(const std::string& name, const TiXmlElement* xml);
    ~MoviePlayerWidget() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    void Play(const std::string& data);
    void LoadSceneList(const std::string& path, bool looped);
    void PlayFromScene(int index, bool looped);
    void Pause();
    void Resume(bool looped);
    void Stop(bool finished);
    void SkipScene();
    void DrawFrameTexture();
    void ReleaseResource();

    int GetState() const { return state_; }
    int GetSceneIndex() const { return sceneIndex_; }
    float GetTotalTime() const { return totalTime_; }
    float GetTimeScale() const { return timeScale_; }
    bool IsClosing() const { return closingOn_; }
    float GetClosingTime() const { return closingTime_; }
    const std::string& GetListName() const { return listName_; }
    const std::vector<Scene>& GetScenes() const { return scenes_; }
    const std::list<Subtitle>& GetSubtitles() const { return subtitles_; }
    const std::vector<FonSound>& GetTracks() const { return tracks_; }
    MoviePlayer::Movie* GetCurrentClip() const { return current_; }
    std::size_t GetClipCount() const { return clips_.size(); }

private:
    void MakeClosingCurves();
    void Put(const char* publisher, int integer = 0) const;
    void DrawClosing();
    void DrawSubtitles();

    float scale_ = 1.0f;
    Render::Texture* frameTexture_ = nullptr;
    Render::Texture* closingPicture_ = nullptr;
    bool closingOn_ = false;
    float closingTime_ = 0.0f;
    SplinePath<FPoint> closingPath_;
    SplinePath<float> closingScale_;
    SplinePath<float> closingAngle_;
    int sceneIndex_ = -1;
    std::vector<Scene> scenes_;
    std::string listName_;
    float totalTime_ = 0.0f;
    bool fading_ = true;
    bool pauseOnFinish_ = false;
    std::list<Subtitle> subtitles_;
    std::vector<FonSound> tracks_;
    std::shared_ptr<MoviePlayer::ResourceManager> resources_;
    std::vector<std::unique_ptr<MoviePlayer::Movie>> clips_;
    MoviePlayer::Movie* current_ = nullptr;
    int state_ = Idle;
    float duration_ = 0.0f;
    float timeScale_ = 1.0f;
    // A list that could not be played ends as finished at the next update.
    bool endPending_ = false;
};

// The widget type "MoviePlayerWidget" for the engine's registration.
Core::TypeOffers<Core::WidgetFactory> CutSceneWidgetOffers();

}  // namespace GUI
