/*
 * Runs a cut scene as a small state machine: messages start, pause and stop it, Update moves time
 * on and steps from clip to clip, and Draw paints the clip, fades, subtitles and closing picture.
 * LoadSceneList loads every clip of a list up front, then PlayFromScene makes one current. scenes_
 * and clips_ run in parallel while a list plays, and current_ points into clips_. Stop empties
 * scenes_ but keeps the clips, so the last picture can still be drawn. Subtitle sounds are started
 * while drawing, music tracks by their own countdown.
 */
#include "MM/cutscene/MoviePlayerWidget.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "MM/Manager.h"
#include "MM/cutscene/MoviePlayerMovie.h"
#include "MM/cutscene/MoviePlayerResources.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "gui/MessageManagerImpl.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace GUI {

namespace {

class SystemSound : public MoviePlayerWidget::Sound {
public:
    int PlaySample(const std::string& name) override { return MM::Manager::Instance().PlaySample(name, false); }
    void PlayTrack(const std::string& name) override { MM::Manager::Instance().PlayTrack(name, false, 1.0f); }
    void FadeOutTrack(float seconds) override { MM::Manager::Instance().FadeOutTrack(seconds); }
    void FadeSample(int channel, float seconds, float volume) override {
        MM::Manager::Instance().FadeSample(channel, seconds, volume);
    }
};

// One slot shared by every widget, built at first use. SetSound puts a real object in for null, so
// TheSound can dereference it without a test.
std::shared_ptr<MoviePlayerWidget::Sound>& SoundSlot() {
    static std::shared_ptr<MoviePlayerWidget::Sound> sound = std::make_shared<SystemSound>();
    return sound;
}

MoviePlayerWidget::Sound& TheSound() { return *SoundSlot(); }

constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace

void MoviePlayerWidget::SetSound(std::shared_ptr<Sound> sound) {
    SoundSlot() = sound ? std::move(sound) : std::make_shared<SystemSound>();
}

// A channel of 0 or below means that no sample was started or that starting failed, so there is
// nothing to fade.
void MoviePlayerWidget::Subtitle::StopSound() {
    if (channel <= 0) return;
    soundStarted = false;
    TheSound().FadeSample(channel, 1.0f, 0.0f);
}

// With start 2 and end 5, T = 2.15 gives 0.5 and T = 4.85 gives 0.5 again. The rise is tested
// first and so wins where both ends overlap in a text shorter than 0.6 s.
float MoviePlayerWidget::Subtitle::Alpha(float T) const {
    float alpha = 1.0f;
    if (T - start < 0.3f)
        alpha = (T - start) / 0.3f;
    else if (end - T < 0.3f)
        alpha = (end - T) / 0.3f;
    return ClampFloat01(alpha);
}

void MoviePlayerWidget::FonSound::Reset() {
    remaining = startTime;
    started = false;
    // A track due at 0 starts here, while the list is still loading; its started flag is copied
    // into tracks_, so later updates do not start it twice.
    Update(0.0f);
}

void MoviePlayerWidget::FonSound::Update(float dt) {
    if (started) return;
    remaining -= dt;
    if (remaining <= 0.0f) {
        started = true;
        TheSound().PlayTrack(trackName);
    }
}

void MoviePlayerWidget::FonSound::Stop() { TheSound().FadeOutTrack(1.0f); }

MoviePlayerWidget::MoviePlayerWidget(const std::string& name) : Widget(name) { MakeClosingCurves(); }

// Adds keys to the curves, so it runs once per widget, from either constructor. The curves have
// three keys each and are read with one parameter from 0 to 1: the picture moves from (640, 40) to
// (400, 300), grows from 0.34 to 1 and turns from 15 to 0.
void MoviePlayerWidget::MakeClosingCurves() {
    closingPath_.addKey(FPoint(640.0f, 40.0f));
    closingPath_.addKey(FPoint(400.0f, 330.0f));
    closingPath_.addKey(FPoint(400.0f, 300.0f));
    closingPath_.CalculateGradient(false);
    for (float k : {0.34f, 0.73f, 1.0f}) closingScale_.addKey(k);
    closingScale_.CalculateGradient(false);
    for (float a : {15.0f, 0.0f, 0.0f}) closingAngle_.addKey(a);
    closingAngle_.CalculateGradient(false);
}

MoviePlayerWidget::MoviePlayerWidget(const std::string& name, const TiXmlElement* xml) : Widget(name, xml) {
    MakeClosingCurves();
    if (xml == nullptr) return;
    scale_ = Xml::ReadFloatOr(xml, "scale", 1.0f);
    if (Xml::HasAttr(xml, "frameTexture"))
        frameTexture_ = Core::resourceManager.GetTexture(Xml::ReadString(xml, "frameTexture"));
    if (Xml::HasAttr(xml, "multPhoto")) {
        closingPicture_ = Core::resourceManager.GetTexture(Xml::ReadString(xml, "multPhoto"));
        if (closingPicture_ != nullptr) {
            closingPicture_->SetAddressMode(1);
            closingPicture_->SetBilinear(true);
        }
    }
}

MoviePlayerWidget::~MoviePlayerWidget() {
    ReleaseResource();
    resources_.reset();
}

void MoviePlayerWidget::Put(const char* publisher, int integer) const {
    Core::messageManager.putMessage(Message(publisher, listName_, integer));
}

// current_ points into clips_, so it is cleared with them. State and scene list stay as they were,
// which is why Update and Draw test current_ for null.
void MoviePlayerWidget::ReleaseResource() {
    current_ = nullptr;
    clips_.clear();
}

void MoviePlayerWidget::AcceptMessage(const Message& message) {
    const std::string publisher = message.getPublisher();
    if (publisher == "Play") {
        Play(message.getData());
        // Cleared also when Play just resumed. A list that failed to load ends at the next Update,
        // so the closing animation it starts is not wiped here.
        closingOn_ = false;
        closingTime_ = 0.0f;
    } else if (publisher == "Pause") {
        Pause();
    } else if (publisher == "Stop") {
        Stop(false);
    } else if (publisher == "SkipScene") {
        SkipScene();
    } else if (publisher == "PlayFromScene") {
        PlayFromScene(message.getIntegerParam(), message.getData() == "looped");
    } else if (publisher == "SetFading") {
        fading_ = message.getIntegerParam() != 0;
    } else if (publisher == "SetToPauseOnFinish") {
        pauseOnFinish_ = message.getIntegerParam() != 0;
    } else if (publisher == "SetLooped") {
        if (current_ != nullptr) current_->SetLooped(message.getIntegerParam() != 0);
    } else if (publisher == "SetTimeScale") {
        timeScale_ = ParseFloat(message.getData());
    } else if (publisher == "ReleaseResource") {
        ReleaseResource();
    }
}

Message MoviePlayerWidget::QueryState(const Message& message) {
    if (!message.is("GetObjPosition")) return Widget::QueryState(message);
    FPoint position(0.0f, 0.0f);
    if (current_ == nullptr || !current_->FindObjectPosition(message.getData(), position)) return Message();
    Message answer("Position");
    answer.getVariables().setFPoint("pos", position);
    return answer;
}

void MoviePlayerWidget::Play(const std::string& data) {
    setColor(Color());
    // While a list plays or is paused the data is ignored: a paused list resumes, and a new one
    // needs a Stop first.
    if (state_ != Idle) {
        Resume(false);
        return;
    }
    // The length test comes first because size() - 4 would wrap for shorter names. "intro" becomes
    // "clips/intro.xml", while "a/b.xml" is taken as it is.
    const bool isPath = data.size() >= 4 && data.compare(data.size() - 4, 4, ".xml") == 0;
    const std::string path = isPath ? data : "clips/" + data + ".xml";
    listName_ = data;
    LoadSceneList(path, false);
    // Set even when loading failed: the pending Stop(true) returns early in Idle and would then
    // not report "Finished".
    state_ = Playing;
}

void MoviePlayerWidget::LoadSceneList(const std::string& path, bool looped) {
    if (!clips_.empty()) {
        LogMessage("MoviePlayerWidget \"" + GetName() + "\": the clips of the earlier list are released for \"" +
                   path + "\"");
        ReleaseResource();
    }
    resources_ = std::make_shared<MoviePlayer::ResourceManager>();
    scenes_.clear();
    subtitles_.clear();
    tracks_.clear();
    totalTime_ = 0.0f;
    endPending_ = false;

    const std::unique_ptr<Xml::TiXmlDocument> document = Xml::LoadDocument(path);
    const TiXmlElement* root = document && !document->Error() ? document->RootElement() : nullptr;
    const auto unplayable = [&](const std::string& why) {
        LogError("MoviePlayerWidget \"" + GetName() + "\": scene list \"" + path + "\" " + why);
        endPending_ = true;
    };
    if (root == nullptr) return unplayable("is missing or does not parse");
    if (root->ValueStr() != "scenes") return unplayable("has the root \"" + root->ValueStr() + "\", not \"scenes\"");

    // Kept across the loop: a scene without "path" reuses the path before it, yet gets a clip of
    // its own.
    std::string scenePath;
    for (const TiXmlElement* e = root->FirstChildElement("scene"); e; e = e->NextSiblingElement("scene")) {
        if (Xml::HasAttr(e, "path")) scenePath = Xml::ReadString(e, "path");
        scenes_.push_back(Scene{scenePath, Xml::ReadFloatOr(e, "speed", 1.0f)});
        // One clip per scene, in the same order, so one index serves both vectors. The clips share
        // resources_, and loading in list order decides which declaration of an id comes first.
        clips_.push_back(std::make_unique<MoviePlayer::Movie>(resources_));
        clips_.back()->LoadFile(scenePath);
    }
    for (const TiXmlElement* e = root->FirstChildElement("subtitle"); e; e = e->NextSiblingElement("subtitle")) {
        const bool hasSound = Xml::HasAttr(e, "nameSound");
        if (!Xml::HasAttr(e, "start") || !Xml::HasAttr(e, "end") || (hasSound && !Xml::HasAttr(e, "startSound"))) {
            LogError("MoviePlayerWidget: a subtitle of \"" + path +
                     "\" lacks \"start\", \"end\" or \"startSound\"; left out");
            continue;
        }
        Subtitle subtitle;
        subtitle.soundName = Xml::ReadString(e, "nameSound");
        subtitle.soundTime = hasSound ? Xml::ReadFloat(e, "startSound") : 0.0f;
        subtitle.text = Core::resourceManager.GetSharedText(Xml::ReadString(e, "textId"));
        subtitle.start = Xml::ReadFloat(e, "start");
        subtitle.end = Xml::ReadFloat(e, "end");
        subtitle.position = IPoint(Xml::ReadInt(e, "x"), Xml::ReadInt(e, "y"));
        subtitles_.push_back(subtitle);
    }
    for (const TiXmlElement* e = root->FirstChildElement("fonSound"); e; e = e->NextSiblingElement("fonSound")) {
        FonSound track;
        track.trackName = Xml::ReadString(e, "nameSound");
        track.startTime = Xml::ReadFloat(e, "timeSound");
        track.Reset();
        tracks_.push_back(track);
    }
    if (scenes_.empty()) return unplayable("holds no \"scene\"");
    PlayFromScene(0, looped);
}

void MoviePlayerWidget::PlayFromScene(int index, bool looped) {
    if (index < 0 || std::size_t(index) >= scenes_.size() || std::size_t(index) >= clips_.size()) {
        LogError("MoviePlayerWidget \"" + GetName() + "\": no scene " + std::to_string(index) + " to play");
        return;
    }
    // The list time is rebuilt from the clips before this one, so subtitles fit after a jump: with
    // durations 4 and 6, scene 2 begins at 10.
    totalTime_ = 0.0f;
    for (int i = 0; i < index; ++i) totalTime_ += clips_[std::size_t(i)]->GetDuration();
    sceneIndex_ = index;
    timeScale_ = scenes_[std::size_t(index)].speed;
    current_ = clips_[std::size_t(index)].get();
    current_->SetPosition(GetPosition());
    current_->SetLooped(looped);
    current_->Rewind();
    current_->SetPaused(false);
    duration_ = current_->GetDuration();
    state_ = Playing;
}

void MoviePlayerWidget::Pause() {
    if (state_ != Playing) return;
    if (current_ != nullptr) current_->SetPaused(true);
    state_ = Paused;
}

void MoviePlayerWidget::Resume(bool looped) {
    setColor(Color());
    if (state_ != Paused) return;
    state_ = Playing;
    if (current_ != nullptr) {
        current_->SetLooped(looped);
        current_->SetPaused(false);
    }
}

void MoviePlayerWidget::Stop(bool finished) {
    if (state_ == Idle) return;
    for (Subtitle& subtitle : subtitles_) subtitle.StopSound();
    for (FonSound& track : tracks_) track.Stop();
    // With no scenes and index -1, PlayFromScene refuses and Draw stops fading; the clips stay for
    // the last picture.
    scenes_.clear();
    sceneIndex_ = -1;
    state_ = Idle;
    if (finished) {
        Put("Finished");
        closingTime_ = 0.0f;
        closingOn_ = true;
    } else {
        Put("Stopped");
    }
}

void MoviePlayerWidget::SkipScene() {
    if (state_ != Idle) Stop(true);
}

void MoviePlayerWidget::Update(float dt) {
    // Scaled before any use, so clip, list time, tracks and closing animation share one clock.
    dt *= timeScale_;
    if (!std::isfinite(dt)) dt = 0.0f;  // a speed of "nan" or "inf" stands still
    if (endPending_) {
        endPending_ = false;
        Stop(true);
        return;
    }
    if (state_ == Playing) {
        totalTime_ += dt;
        for (FonSound& track : tracks_) track.Update(dt);
        if (current_ == nullptr) return;
        current_->Update(dt);
        // A clip that unloaded itself has ended too: one resumed without looping
        // just as its looped pass reached the end skips the update at the end.
        const bool ended = current_->GetCurrentTime() == duration_ || !current_->IsLoaded();
        // The end is an exact match of the clip's time with the duration_ stored by PlayFromScene.
        // A looped clip stays current until its looping is switched off.
        if (ended && !current_->IsLooped()) {
            if (sceneIndex_ == int(scenes_.size()) - 1) {
                // Pausing leaves Playing, so "PlayedToFinish" is not put again at each update.
                // Stop(true) still works from Paused.
                Pause();
                if (pauseOnFinish_)
                    Put("PlayedToFinish");
                else
                    Stop(true);
            } else {
                // Called before the message so that "NextScene" carries the index of the scene now
                // playing.
                PlayFromScene(sceneIndex_ + 1, false);
                Put("NextScene", sceneIndex_);
            }
        }
    } else if (closingOn_ && closingTime_ < 3.0f) {
        // Closing time runs at half speed: at time scale 1 the picture lands after 2 s, at 1.0,
        // and "EndSkipMult" follows after 6 s, at 3.0. The limit then keeps the message from
        // coming again.
        closingTime_ += dt * 0.5f;
        if (closingTime_ >= 3.0f) Put("EndSkipMult");
    }
}

void MoviePlayerWidget::DrawFrameTexture() {
    if (frameTexture_ == nullptr) return;
    frameTexture_->Bind(0, 0);
    frameTexture_->Draw(IPoint(0, 0));
}

void MoviePlayerWidget::Draw() {
    Render::RenderDeviceImpl& device = *Render::device;
    // The scale applies to the clip alone; fade, frame and subtitles are drawn after the matrix is
    // popped.
    if (scale_ != 1.0f) {
        device.PushMatrix();
        device.Scale(scale_, scale_, 1.0f);
    }
    Render::PushColor(GetColor());
    if (current_ != nullptr && !(closingOn_ && closingTime_ >= 1.0f)) current_->Draw(0, 1.0f);
    if (scale_ != 1.0f) device.PopMatrix();

    // Only a scene that plays fades: once a list has ended its last picture stays as it was.
    if (fading_ && current_ != nullptr && sceneIndex_ >= 0) {
        const float t = current_->GetCurrentTime();
        const float d = duration_;
        const int last = int(scenes_.size()) - 1;
        // A negative value stands for no fade. The first scene has no fade in and the last no fade
        // out. A quarter second is a quarter turn: at t = 0 the black is 1, at 0.125 it is 1 -
        // 0.707 = 0.293 and at 0.25 it is 0. The fade out rises from 0 at d - 0.25 to 1 at d.
        float a = -1.0f;
        if (t < 0.25f && sceneIndex_ != 0)
            a = 1.0f - std::sin(kTwoPi * t);
        else if (d - t < 0.25f && sceneIndex_ != last)
            a = std::cos(kTwoPi * (t - d));
        if (a >= 0.0f) {
            // A square of the longer side covers the whole target whatever its proportions.
            const int side = std::max(device.GetTargetWidth(), device.GetTargetHeight());
            device.EnableTexturing(false);
            Render::PushColor(Color(0, 0, 0, std::uint8_t(ClampFloat01(a) * 255.0f)));
            Render::DrawRect(IRect(0, 0, side, side));
            Render::PopColor();
            device.EnableTexturing(true);
        }
    }

    if (closingOn_)
        DrawClosing();
    else
        DrawFrameTexture();
    if (state_ != Idle) DrawSubtitles();
    Render::PopColor();
}

void MoviePlayerWidget::DrawClosing() {
    const float p = std::min(closingTime_, 1.0f);
    const FPoint centre = closingPath_.getGlobalFrame(p);
    const float k = closingScale_.getGlobalFrame(p);
    // Above 0.6 the frame is drawn first and the picture lies over it; while smaller, the picture
    // is drawn first and passes behind the frame.
    if (k > 0.6f) DrawFrameTexture();
    if (closingPicture_ != nullptr) {
        Render::RenderDeviceImpl& device = *Render::device;
        const float angle = closingAngle_.getGlobalFrame(p);
        Render::PushAlpha(ClampFloat01(10.0f * p));
        device.PushMatrix();
        device.Translate(math::Vector3(centre.x, centre.y, 0.0f));
        device.ScaleUniform(k);
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
        closingPicture_->Bind(0, 0);
        const IRect rect = closingPicture_->GetRect();
        // Half the size to the left and up puts the middle on the origin, so scale and turn act
        // about the picture's own centre.
        closingPicture_->Draw(IPoint(-(rect.width / 2), -(rect.height / 2)));
        device.PopMatrix();
        Render::PopAlpha();
    }
    if (k < 0.6f) DrawFrameTexture();
}

void MoviePlayerWidget::DrawSubtitles() {
    const float T = totalTime_;
    for (Subtitle& subtitle : subtitles_) {
        // The sound has its own time and starts even if the text is hidden or missing.
        if (!subtitle.soundName.empty() && !subtitle.soundStarted && subtitle.soundTime < T) {
            // Set whatever PlaySample returns, so a sample that fails with -1 is not tried again
            // at each draw.
            subtitle.soundStarted = true;
            subtitle.channel = TheSound().PlaySample(subtitle.soundName);
        }
        if (!subtitle.Shows(T) || subtitle.text == nullptr) continue;
        const bool fade = T - subtitle.start < 0.3f || subtitle.end - T < 0.3f;
        if (fade) Render::PushAlpha(subtitle.Alpha(T));
        subtitle.text->Draw(float(subtitle.position.x), float(subtitle.position.y));
        if (fade) Render::PopAlpha();
    }
}

Core::TypeOffers<Core::WidgetFactory> CutSceneWidgetOffers() {
    return {{"MoviePlayerWidget", &Core::WidgetFactory::Make<MoviePlayerWidget>}};
}

}  // namespace GUI
