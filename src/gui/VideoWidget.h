#pragma once
// The engine's video widget: plays an Ogg video in a rectangle of its layer,
// started and moved by messages.

#include <memory>
#include <string>

#include "gui/VideoSurface.h"
#include "gui/Widget.h"

class OggVideo;

namespace GUI {

class VideoWidget : public Widget {
public:
    explicit VideoWidget(const std::string& name);
    // The base from the name only; "file" and "rectangle" children, the
    // "frameDrop" and "loop" attributes. The video opens paused.
    VideoWidget(const std::string& name, const TiXmlElement* xml);
    ~VideoWidget() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    OggVideo* GetVideo() const { return video_.get(); }
    const VideoSurface& GetSurface() const { return surface_; }

private:
    void ShowVideoTexture();

    std::unique_ptr<OggVideo> video_;
    VideoSurface surface_;
    std::string path_;
};

}  // namespace GUI
