#pragma once
// Timed subtitle lines with optional voices and a "next" button, scene by
// scene from "Moovie_text.xml". Scripts start scenes by name and ask
// "IsFinished"; a voice starting or ending tells the main menu ("SoundIntro").

#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/IPoint.h"
#include "gui/Widget.h"

class TText;
class TiXmlElement;

namespace Render {
class Texture;
}

struct SubtitleLine {
    enum State { Finished = 0, Waiting = 1, Shown = 2 };

    int state = Waiting;
    std::shared_ptr<TText> text;  // held, so clearing the text tables does not pull it away
    Color tint{255, 255, 255, 0};
    Render::Texture* shading = nullptr;
    std::string sound;
    int channel = -1;
    float start = 0.0f;
    float end = 0.0f;
    IPoint position;
    float clock = 0.0f;
    float fade = 0.0f;

    // False (with a log line) for an element without "message", "start" or "end".
    bool Load(const TiXmlElement* element, Render::Texture* shadingTexture);
    void Update(float dt);
    void Draw(const IPoint& scenePosition);
    void StopSound();
    void FadeSound();
};

struct SubtitleScene {
    std::vector<SubtitleLine> lines;
    std::string name;
    bool paused = false;
    Render::Texture* shading = nullptr;
    Render::Texture* next = nullptr;
    IPoint position;
    int channel = -1;
    IPoint nextPosition;
    float nextTime = -1.0f;
    float clock = 0.0f;

    void StartScene(const std::string& sceneName);
    void Update(float dt);
    void Draw();
    void CheckFinished();
    void NextText();
    void OnNextClick();
    bool IsFinished() const;
};

class TextWidget : public GUI::Widget {
public:
    // What the lines ask of the sound system; the sound system's own by default.
    class Sound {
    public:
        virtual ~Sound() = default;
        virtual int PlaySample(const std::string& name) = 0;  // not looped; -1 when nothing plays
        virtual bool IsSamplePlaying(int channel) = 0;
        virtual void StopSample(int channel) = 0;
        virtual void FadeSample(int channel, float seconds, float volume) = 0;
    };
    // Null puts the sound system back.
    static void SetSound(std::shared_ptr<Sound> sound);

    TextWidget(const std::string& name, const TiXmlElement* xml);

    bool MouseDown(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    const SubtitleScene& GetScene() const { return scene_; }

private:
    SubtitleScene scene_;
};
