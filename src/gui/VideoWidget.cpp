/*
 * Plays one video inside a widget. The XML constructor reads the path and rectangle, opens the
 * video and gives its texture to the surface; from then on Update advances the video and Draw
 * shows the surface. Messages control it, chosen by publisher name. The widget and the surface
 * hold separate copies of the rectangle, so a change to one has to be carried over to the other.
 */
#include "gui/VideoWidget.h"

#include <tinyxml.h>

#include "MM/OggVideo.h"
#include "foundation/NumberText.h"
#include "foundation/StringUtils.h"
#include "render/YuvTexture.h"

namespace GUI {

namespace {

// Any present text other than exactly "true" or "1" reads as false, so frameDrop="yes" turns off a
// flag that is on when absent.
bool FlagAttribute(const TiXmlElement* xml, const char* name, bool absent) {
    const char* text = xml->Attribute(name);
    if (text == nullptr) return absent;
    const std::string value(text);
    return value == "true" || value == "1";
}

int IntAttribute(const TiXmlElement* xml, const char* name) {
    const char* text = xml->Attribute(name);
    return text != nullptr ? StringToInt(text) : 0;
}

// FRect takes the two x edges and then the two y edges, not a size: x 10, y 20, width 100, height
// 50 becomes (10, 110, 20, 70).
FRect ToFRect(const IRect& r) { return FRect(float(r.x), float(r.x + r.width), float(r.y), float(r.y + r.height)); }

}  // namespace

VideoWidget::VideoWidget(const std::string& name) : Widget(name) {
    // Being static makes the base MouseDown refuse presses, which then go on to the parent.
    freeze_ = true;
    static_ = true;
}

VideoWidget::VideoWidget(const std::string& name, const TiXmlElement* xml) : VideoWidget(name) {
    if (xml == nullptr) return;
    for (const TiXmlElement* child = xml->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string tag = child->ValueStr();
        if (tag == "file") {
            if (const char* path = child->Attribute("path")) path_ = path;
        } else if (tag == "rectangle") {
            SetRect(IRect(IntAttribute(child, "x"), IntAttribute(child, "y"), IntAttribute(child, "width"),
                          IntAttribute(child, "height")));
        }
    }
    const bool frameDrop = FlagAttribute(xml, "frameDrop", true);
    const bool loop = FlagAttribute(xml, "loop", false);
    surface_.SetRect(ToFRect(GetRect()));
    video_ = std::make_unique<OggVideo>(path_, loop, false, frameDrop);
    ShowVideoTexture();
}

VideoWidget::~VideoWidget() = default;

void VideoWidget::ShowVideoTexture() {
    // A video that failed has no texture and so adds no source.
    if (video_ && video_->GetTexture() != nullptr) surface_.AddSource(video_->GetTexture(), FRect(0, 1, 0, 1));
}

void VideoWidget::Draw() { surface_.Draw(); }

void VideoWidget::Update(float dt) {
    if (video_) video_->Update(dt);
}

void VideoWidget::AcceptMessage(const Message& message) {
    const std::string publisher = message.getPublisher();
    if (publisher == "Pause") {
        if (video_) video_->SetPaused(true);
    } else if (publisher == "Continue") {
        if (video_) video_->SetPaused(false);
    } else if (publisher == "Play") {
        // The surface keeps a plain pointer to the texture, so it lets go before Restart replaces
        // that texture.
        surface_.ClearSources();
        if (!video_) return;
        video_->Restart();  // a new texture
        ShowVideoTexture();
        video_->SetPaused(false);
    } else if (publisher == "SetPosition") {
        std::vector<int> numbers;
        for (const std::string& piece : SplitString(message.getData(), ';', true)) numbers.push_back(StringToInt(piece));
        // Two numbers move the widget and keep its size: "10;20" on a 100 by 50 widget gives (10,
        // 20, 100, 50). Four also resize it, and another count changes nothing.
        if (numbers.size() == 2) {
            SetRect(IRect(numbers[0], numbers[1], GetWidth(), GetHeight()));
        } else if (numbers.size() == 4) {
            SetRect(IRect(numbers[0], numbers[1], numbers[2], numbers[3]));
        } else {
            return;
        }
        surface_.SetRect(ToFRect(GetRect()));
    }
}

}  // namespace GUI
