#pragma once
// The game's full-window movie: a 16:9 band across the window with a skip
// picture in the corner. It asks to be closed ("CloseWindow") on a click, at
// the end of its file, or once 78 seconds have passed.

#include <functional>
#include <memory>
#include <string>

#include "foundation/IPoint.h"
#include "gui/Widget.h"

class OggVideo;
namespace Render {
class Texture;
}

class MovieVideoPlayer : public GUI::Widget {
public:
    static constexpr float kCloseAfter = 78.0f;

    // The window's size and the play area's offset in it, answered by the
    // application that runs the game.
    struct Screen {
        int width = 0;
        int height = 0;
        IPoint playAreaOffset;
    };
    using ScreenQuery = std::function<Screen()>;
    static void SetScreenQuery(ScreenQuery query);

    MovieVideoPlayer(const std::string& name, const TiXmlElement* xml);
    ~MovieVideoPlayer() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // Where the video goes in window coordinates (x, y, width, height).
    static IRect VideoRect(int windowWidth, int windowHeight);

    OggVideo* GetVideo() const { return video_.get(); }
    bool IsClosing() const { return closing_; }
    float GetElapsed() const { return elapsed_; }

private:
    void Play();
    static void PostClose();

    std::unique_ptr<OggVideo> video_;
    std::string path_;
    Render::Texture* skip_ = nullptr;
    float elapsed_ = 0.0f;
    bool closing_ = false;
};
