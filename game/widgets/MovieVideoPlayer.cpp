/*
 * Plays a single Ogg file under the control of messages. "Play" builds a new OggVideo, Update
 * advances it together with a clock, and Draw places the picture by the current screen size. The
 * flag closing_ limits the close request made by Update to one and lets later presses through,
 * until Play clears it.
 */
#include "game/widgets/MovieVideoPlayer.h"

#include <tinyxml.h>

#include "MM/OggVideo.h"
#include "app/Application.h"
#include "foundation/NumberText.h"
#include "foundation/Vector3.h"
#include "game/state/GameInfo.h"
#include "gui/MessageManagerImpl.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

// One query is shared by all players. While it is empty, CurrentScreen falls back on the
// application's size with no offset.
MovieVideoPlayer::ScreenQuery& Query() {
    static MovieVideoPlayer::ScreenQuery query;
    return query;
}

MovieVideoPlayer::Screen CurrentScreen() {
    if (Query()) return Query()();
    MovieVideoPlayer::Screen screen;
    if (Core::Application* app = Core::Application::Get()) {
        screen.width = app->GetWidth();
        screen.height = app->GetHeight();
    }
    return screen;
}

bool DeveloperMode() {
    auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    return info != nullptr && info->IsDeveloperMode();
}

}  // namespace

void MovieVideoPlayer::SetScreenQuery(ScreenQuery query) { Query() = std::move(query); }

MovieVideoPlayer::MovieVideoPlayer(const std::string& name, const TiXmlElement* xml) : Widget(name, xml) {
    // Without a "Video" child or its "file" attribute path_ stays empty.
    if (xml != nullptr)
        if (const TiXmlElement* video = xml->FirstChildElement("Video"))
            if (const char* file = video->Attribute("file")) path_ = file;
    skip_ = Core::resourceManager.GetTexture("FinalSkip");
}

MovieVideoPlayer::~MovieVideoPlayer() = default;

// Keeps 16:9 at full width: a 1280 x 800 window gives a height of 720 at y = 40. In a window
// flatter than 16:9 y turns negative, and the band is cut equally above and below.
IRect MovieVideoPlayer::VideoRect(int windowWidth, int windowHeight) {
    const int height = int(float(windowWidth) / 1024.0f * 576.0f);
    return IRect(0, (windowHeight - height) / 2, windowWidth, height);
}

void MovieVideoPlayer::PostClose() { Core::messageManager.putMessage(Message("CloseWindow")); }

bool MovieVideoPlayer::MouseDown(const IPoint&) {
    if (closing_) return false;
    PostClose();  // any press that reaches the widget; a click does not set closing
    return true;
}

void MovieVideoPlayer::Draw() {
    const Screen screen = CurrentScreen();
    Render::device->PushMatrix();
    // Cancels the play area's offset, so that the drawing below can use window coordinates.
    Render::device->Translate(
        math::Vector3(float(-screen.playAreaOffset.x), float(-screen.playAreaOffset.y), 0.0f));
    const IRect rect = VideoRect(screen.width, screen.height);
    if (video_) video_->Draw(rect.x, rect.y, rect.width, rect.height);
    if (skip_ != nullptr)
        skip_->Draw(IPoint(screen.width - skip_->width - 15, screen.height - skip_->height - 15));
    Render::device->PopMatrix();
}

void MovieVideoPlayer::Update(float dt) {
    if (video_) video_->Update(dt);
    // Counts from construction or the last "Play", and goes on while the video is paused or
    // stopped.
    elapsed_ += dt;
    // A file shorter than the movie's time ends it at its own end, rather than
    // holding its last picture.
    const bool videoEnded = video_ && video_->IsFinished();
    if ((elapsed_ > kCloseAfter || videoEnded) && !closing_) {
        closing_ = true;
        PostClose();
    }
}

void MovieVideoPlayer::Play() {
    // Destroys the old video before the new one is built, so the two never exist together.
    video_.reset();
    video_ = std::make_unique<OggVideo>(path_, false, false, true);
    video_->Restart();
    video_->SetPaused(false);
    elapsed_ = 0.0f;
    closing_ = false;
}

void MovieVideoPlayer::AcceptMessage(const Message& message) {
    const std::string publisher = message.getPublisher();
    if (publisher == "Play") {
        Play();
    } else if (publisher == "Pause") {
        if (video_) video_->SetPaused(true);
    } else if (publisher == "Unpause") {
        if (video_) video_->SetPaused(false);
    } else if (publisher == "Stop") {
        video_.reset();
    } else if (publisher == "SkipScene") {
        if (video_) video_->FadeOutSound(0.5f);
    } else if (publisher == "StartFade") {
        // With this set, Update no longer posts "CloseWindow" and presses pass through; closing is
        // left to others.
        closing_ = true;
        if (video_) video_->FadeOutSound(0.5f);
    } else if (publisher == "KeyPress") {
        if (DeveloperMode() && StringToInt(message.getData()) == 121) Play();
    }
}
