/*
 * Edits a faerie's animation as a row of key poses on a timeline and plays it back on the live
 * faerie. Messages go through AcceptMessage to RunCommand, while the mouse handlers pass events on
 * to the sliders, the offset map and the timeline. Timeline edits change keyPoses_, and Apply then
 * writes them to the current faerie's animation and poses her at the timeline's pin. Key pose i
 * and marker i must stay the same moment, with the first and last key poses as fixed ends. The
 * faerie's queueMode decides whether the mouse edits or Update plays.
 */
#include "tools/editors/FaerieEditor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "foundation/RapidFileDocument.h"
#include "game/decorations/MorphMap.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/model/FaerieXml.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"
#include "scenegraph/cloth/SpringMesh.h"
#include "tools/editors/EditorLayout.h"

namespace {

constexpr int kWrapAddress = 0;
// Values of Faerie::queueMode as the editor uses them: the mouse handlers work only in kEditing,
// Update steps only in kPlaying, and kEnded stops both.
constexpr int kEditing = 3, kPlaying = 2, kEnded = 4;
// The check boxes run from "MimChk00" to "MimChk23"; Draw writes the names in columns of 12, so
// they fill two columns.
constexpr int kCheckBoxes = 24;

const std::vector<const char*> kBodyBones = {"Pelvis",   "Waist",     "Torso",        "Head",        "LeftLeg",
                                             "LeftShin", "RightLeg",  "RightShin",    "RightArm",    "LeftArm",
                                             "RightForearm", "LeftForearm", "RightHand", "LeftHand", "Wand"};

// "NextFaerie" walks through this order and wraps around; the constructor starts with index 0 and
// "Exiting" returns to it.
const char* const kElements[4] = {"earth", "fire", "air", "water"};

// A key-down message of the key: "-" and the virtual-key code, compared as
// an upper-cased character.
bool IsKey(const Message& message, char key)
{
    if (message.getPublisher() != "KeyPress")
        return false;
    const std::string data = message.getData();
    if (data.size() < 2 || data[0] != '-')
        return false;
    int code = 0;
    const auto [end, error] = std::from_chars(data.data() + 1, data.data() + data.size(), code);
    // The whole rest of the text must be the number: "-65" passes, "-65x" does not.
    if (error != std::errc() || end != data.data() + data.size())
        return false;
    // Both "-65" and "-97" match 'A', since 97 is 'a' and is upper-cased first. The key given must
    // therefore be a capital letter or a digit.
    return std::toupper(static_cast<unsigned char>(static_cast<char>(code))) == static_cast<unsigned char>(key);
}

// A channel that is not given counts as 255, so an element without attributes gives opaque white.
Color ReadGuideColor(const TiXmlElement* element)
{
    return Color(static_cast<std::uint8_t>(Xml::ReadIntOr(element, "r", 255)),
                 static_cast<std::uint8_t>(Xml::ReadIntOr(element, "g", 255)),
                 static_cast<std::uint8_t>(Xml::ReadIntOr(element, "b", 255)),
                 static_cast<std::uint8_t>(Xml::ReadIntOr(element, "a", 255)));
}

// Returns null after the log line; the default it mentions is up to the caller.
const TiXmlElement* Required(const TiXmlElement* xml, const char* name, const std::string& widget)
{
    const TiXmlElement* element = xml ? xml->FirstChildElement(name) : nullptr;
    if (!element)
        LogError("FaerieEditor " + widget + ": no \"" + name + "\" element; a default is used");
    return element;
}

// An empty element stands for a missing timeline element.
TiXmlElement& EmptyTimelineElement()
{
    // Static, so that the reference handed out stays good after the editor's constructor has
    // returned.
    static TiXmlElement element("AnimationControl");
    return element;
}

const TiXmlElement* TimelineElement(const TiXmlElement* xml, const std::string& widget)
{
    const TiXmlElement* element = Required(xml, "AnimationControl", widget);
    return element ? element : &EmptyTimelineElement();
}

// The mimic names of the skeleton, in name order.
std::vector<std::string> MimicNames(const FaerieSkeleton& skeleton)
{
    std::vector<std::string> names;
    for (const FaerieBone& bone : skeleton.bones)
        for (const auto& job : bone.mimicsJobs)
            names.push_back(job.first);
    // std::unique drops only neighbouring duplicates, so the sort has to come first. The position
    // in this list is also the check box number: jobs "smile", "blink" and "smile" give "blink"
    // for MimChk00 and "smile" for MimChk01. UpdateCheckBoxes, MimicCheckBox and Draw all count on
    // that order.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Casting a float that does not fit an int is undefined, so NaN, infinities and sizes from 1e9 up
// become 0. Other values lose their fraction: -2.7 gives -2.
int Truncate(float v) { return std::isfinite(v) && std::fabs(v) < 1e9f ? static_cast<int>(v) : 0; }

}  // namespace

// Null for an index outside 0 to 3; callers also allow for a faerie that is not found.
Faerie* FaerieEditor::FaerieAt(int index)
{
    return index >= 0 && index < 4 ? Faerie::Find(kElements[index]) : nullptr;
}

FaerieEditor::FaerieEditor(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget(name), lengthSlider_(IPoint(580, 460)),
      timeline_(std::make_unique<AnimationControl>(TimelineElement(xml, name)))
{
    // The whole screen, so that the layer hands it every mouse event.
    SetRect(IRect(0, 0, 800, 600));
    const TiXmlElement* guide = Required(xml, "GuideColor", name);
    guideColor_ = guide ? ReadGuideColor(guide) : Color(255, 255, 255, 255);

    if (Faerie* first = FaerieAt(0))
        Faerie::SetCurrent(first);
    FinishAction();
    SyncSliders();
    ResetKeyPoses();

    for (const TiXmlElement* s = xml ? xml->FirstChildElement("Slider") : nullptr; s;
         s = s->NextSiblingElement("Slider"))
        sliders_.emplace_back(Xml::ReadString(s, "name"), EditorLayout::ReadCorner(s));

    if (const TiXmlElement* back = Required(xml, "Background", name)) {
        backgroundId_ = Xml::ReadString(back, "texture");
        background_ = backgroundId_.empty() ? nullptr : Core::resourceManager.GetTexture(backgroundId_);
        if (background_)
            background_->SetAddressMode(kWrapAddress);
        backgroundPosition_ = EditorLayout::ReadCorner(back);
    }
    // The fallback is the middle of the 800 by 600 screen.
    if (const TiXmlElement* pos = Required(xml, "DefaultFaeriePos", name))
        faeriePosition_ = EditorLayout::ReadCorner(pos);
    else
        faeriePosition_ = IPoint(400, 300);

    timeline_->SetOwner(this);
    lengthSlider_.SetOwner(this);
    // The offset map has to follow faeriePosition_: it is rebased here and after each guide drag
    // in MouseMove.
    offsetMap_.Rebase(faeriePosition_);
}

FaerieEditor::~FaerieEditor() = default;

Faerie* FaerieEditor::Current() const { return Faerie::GetCurrent(); }

bool FaerieEditor::Editing() const
{
    const Faerie* faerie = Current();
    return faerie && faerie->queueMode == kEditing;
}

// The timeline's selection, but only when a key pose exists for it, else -1. Code that indexes
// keyPoses_ with the result needs just the test against 0, even while RebuildMarkers has the
// selection at -1.
int FaerieEditor::Selected() const
{
    const int selected = timeline_->GetSelected();
    return selected >= 0 && selected < static_cast<int>(keyPoses_.size()) ? selected : -1;
}

// Steps.

void FaerieEditor::FinishAction()
{
    // A plain finish would queue a flight back from the editor's offset.
    if (Faerie* faerie = Current()) {
        faerie->FastFinishAction();
        faerie->ClearQueue();
    }
}

void FaerieEditor::SyncSliders()
{
    Faerie* faerie = Current();
    if (!faerie)
        return;
    for (BoneAngleSlider& slider : sliders_)
        slider.SetFromBone(&faerie->skeleton);
}

// Starts over with the shortest animation the editor handles: two equal key poses, the second at
// time 1. The other methods count on these two ends: markers are added, dropped and rescaled only
// between them. Without a current faerie both hold a default pose.
void FaerieEditor::ResetKeyPoses()
{
    timeline_->ClearMarkers();
    timeline_->SetSelected(0);
    FaeriePose pose;
    if (Faerie* faerie = Current()) {
        faerie->skeleton.ResetPose();
        pose = FaeriePose::Capture(faerie->skeleton);
    }
    keyPoses_.assign(2, FaerieAnimationKey());
    keyPoses_[0].pose = pose;
    keyPoses_[1].pose = pose;
    keyPoses_[1].time = 1.0f;
}

void FaerieEditor::SetSpot(float x, float y) { offsetMap_.SetOffset(IPoint(Truncate(x), Truncate(y))); }

// Stores the edited keys and length under animationName_, adding the entry if the faerie has none,
// and shows the result. The skeleton gets the animation before it is updated to the pin, and the
// spot and the sliders come last because they read the updated skeleton.
void FaerieEditor::Apply()
{
    Faerie* faerie = Current();
    if (!faerie)
        return;
    FaerieAnimation& entry = faerie->animations[animationName_];
    entry.length = lengthSlider_.GetLength();
    entry.keys = keyPoses_;
    faerie->skeleton.SetAnimation(entry);
    faerie->skeleton.Update(timeline_->GetPin());
    SetSpot(faerie->skeleton.xOffset, faerie->skeleton.yOffset);
    SyncSliders();
}

// Shows the selected key pose itself rather than the animation at the pin, then moves the pin to
// that key's time, so that a following Apply poses her at the same moment.
void FaerieEditor::ShowKeyPose()
{
    const int selected = Selected();
    Faerie* faerie = Current();
    if (selected < 0 || !faerie)
        return;
    const FaerieAnimationKey& key = keyPoses_[selected];
    faerie->skeleton.ApplyPose(key.pose);
    SetSpot(key.pose.x, key.pose.y);
    SyncSliders();
    timeline_->SetPin(key.time);
}

void FaerieEditor::UpdateCheckBoxes()
{
    Faerie* faerie = Current();
    const std::vector<std::string> names = faerie ? MimicNames(faerie->skeleton) : std::vector<std::string>();
    const int selected = Selected();
    for (int k = 0; k < kCheckBoxes; ++k) {
        // Two digits with a leading zero make every name 8 characters long, "MimChk07" for
        // instance; RunCommand recognises the boxes by that length and MimicCheckBox reads the
        // digits from position 6.
        char boxName[16];
        std::snprintf(boxName, sizeof boxName, "MimChk%02d", k);
        GUI::Widget* box = Partner("FaerieEditor", boxName);
        if (!box)
            continue;
        // With 5 mimic names, MimChk00 to MimChk04 show and the rest hide; with no key pose
        // selected, all of them hide.
        if (k >= static_cast<int>(names.size()) || selected < 0) {
            box->setVisible(false);
            continue;
        }
        box->setVisible(true);
        const std::vector<std::string>& jobs = keyPoses_[selected].mimicsJobs;
        const bool held = std::find(jobs.begin(), jobs.end(), names[k]) != jobs.end();
        box->AcceptMessage(Message("SetState", held ? "1" : "0"));
    }
}

// Makes the timeline's markers anew from the inner key poses, for use after their times have
// changed. The two ends are not added here. Writing the bound as i + 1 < size keeps the unsigned
// arithmetic from wrapping on an empty list.
void FaerieEditor::RebuildMarkers()
{
    timeline_->SetSelected(-1);
    timeline_->ClearMarkers();
    // Key pose i must stay marker i: one the timeline refuses goes.
    for (std::size_t i = 1; i + 1 < keyPoses_.size();) {
        // A refusal shows only in the marker count staying the same. After the erase below, the
        // next key pose has moved to index i, so i advances only when a marker was added.
        const std::size_t before = timeline_->GetMarkers().size();
        timeline_->AddMarker(keyPoses_[i].time, true);
        if (timeline_->GetMarkers().size() != before) {
            ++i;
            continue;
        }
        LogError("FaerieEditor " + animationName_ + ": the key pose at " + GeneralFloatText(keyPoses_[i].time) +
                 " lies within a marker width of an end and is left out");
        keyPoses_.erase(keyPoses_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void FaerieEditor::SetParams(const std::vector<const char*>& bones, int param)
{
    Faerie* faerie = Current();
    if (!faerie)
        return;
    // A bone the skeleton does not have is passed over, so one list such as kBodyBones can serve
    // skeletons that lack some of its bones.
    for (const char* bone : bones)
        if (faerie->skeleton.FindBone(bone))
            faerie->skeleton.SetBoneParam(bone, param);
}

// Tests that the layer is loaded before asking for it, so a dialog that is not open gives null
// rather than a lookup of a missing layer.
GUI::Widget* FaerieEditor::Partner(const char* layerName, const char* widgetName)
{
    Layer* layer = Core::gui.IsLayerLoaded(layerName) ? Core::gui.getLayer(layerName) : nullptr;
    return layer ? layer->getWidget(widgetName) : nullptr;
}

// A missing partner and an empty answer look the same to the caller: both give "".
std::string FaerieEditor::PartnerText(const char* layer, const char* widget, const char* query) const
{
    GUI::Widget* partner = Partner(layer, widget);
    if (!partner)
        return "";
    return partner->QueryState(Message(query)).getData();
}

// Mouse.

bool FaerieEditor::MouseDown(const IPoint& p)
{
    if (!Editing())
        return false;
    if (guidesShown_) {
        // A press within 2 pixels of a guide starts a drag and reaches no other control: with the
        // faerie at y 300, that is 298 to 302. Where the guides cross, the horizontal one wins
        // because it is tested first.
        draggingHorizontal_ = draggingVertical_ = false;
        if (std::abs(p.y - faeriePosition_.y) <= 2) {
            draggingHorizontal_ = true;
            return false;
        }
        if (std::abs(p.x - faeriePosition_.x) <= 2) {
            draggingVertical_ = true;
            return false;
        }
    }
    // The press goes to each control in turn, and none of them stops it from reaching the next.
    for (BoneAngleSlider& slider : sliders_)
        slider.MouseDown(p);
    lengthSlider_.MouseDown(p);
    offsetMap_.MouseDown(p);
    timeline_->MouseDown(p);
    return false;
}

void FaerieEditor::MouseDoubleClick(const IPoint& p)
{
    if (Editing())
        timeline_->MouseDoubleClick(p);
}

void FaerieEditor::MouseUp(const IPoint& p)
{
    if (!Editing())
        return;
    // The press that began a guide drag never reached the controls, so its release is kept from
    // them too.
    if (guidesShown_ && (draggingHorizontal_ || draggingVertical_)) {
        draggingHorizontal_ = draggingVertical_ = false;
        return;
    }
    for (BoneAngleSlider& slider : sliders_)
        slider.MouseUp();
    lengthSlider_.MouseUp();
    offsetMap_.MouseUp();
    timeline_->MouseUp(p);
}

void FaerieEditor::MouseMove(const IPoint& p)
{
    if (!Editing())
        return;
    // The horizontal guide moves the faerie up and down only, the vertical one only sideways; Draw
    // places her at faeriePosition_ in the next frame.
    if (draggingHorizontal_) {
        faeriePosition_.y = p.y;
        offsetMap_.Rebase(faeriePosition_);
        return;
    }
    if (draggingVertical_) {
        faeriePosition_.x = p.x;
        offsetMap_.Rebase(faeriePosition_);
        return;
    }
    FaerieSkeleton* skeleton = Current() ? &Current()->skeleton : nullptr;
    for (BoneAngleSlider& slider : sliders_)
        slider.MouseMove(p, skeleton);
    lengthSlider_.MouseMove(p);
    // The label takes its length after the slider has handled the move, or it would lag one event
    // behind.
    timeline_->SetLabelLength(lengthSlider_.GetLength());
    offsetMap_.MouseMove(p, skeleton);
    timeline_->MouseMove(p);
}

void FaerieEditor::MouseWheel(int delta)
{
    if (!Editing())
        return;
    offsetMap_.MouseWheel(delta);
    timeline_->MouseWheel(delta);
}

// Playing.

void FaerieEditor::Play()
{
    Faerie* faerie = Current();
    if (!faerie)
        return;
    // A pin resting at the very end has nothing left to play, so it goes back to the start.
    if (timeline_->GetPin() == 1.0f)
        timeline_->SetPin(0.0f);
    // The edited keys have to be stored under animationName_ first, since the action queued below
    // names the animation and not the key poses.
    Apply();
    ShowKeyPose();
    UpdateCheckBoxes();
    // Read only now, because ShowKeyPose moves the pin to the selected key's time; with nothing
    // selected the pin is still where it stood.
    playStart_ = timeline_->GetPin();
    playRepeat_ = continuous_ ? -1 : 1;
    faerie->queueMode = kPlaying;
    faerie->AddAnimAction(animationName_, 1.0f, playRepeat_);
    // Started at once, so that the pin set below is where playback begins.
    faerie->StartFrontAction();
    faerie->animationTime = playStart_;
}

void FaerieEditor::Update(float dt)
{
    Faerie* faerie = Current();
    if (!faerie || faerie->queueMode != kPlaying)
        return;
    // The pin and the sliders are set before the faerie steps on, so both show the moment now on
    // screen. The clamp keeps the pin within the timeline's 0 to 1.
    timeline_->SetPin(std::clamp(faerie->animationTime, 0.0f, 1.0f));
    SyncSliders();
    // The spot shows the offset the sliders show, from before this step.
    const float x = faerie->skeleton.xOffset, y = faerie->skeleton.yOffset;
    faerie->Update(dt);
    SetSpot(x, y);
}

// Commands.

void FaerieEditor::OnTimeline(const Message& message)
{
    Faerie* faerie = Current();
    const std::string event = message.getData();
    // getVariables is not offered on a const Message, hence the cast; ChangeLength uses the same
    // way to write its answer back to the sender.
    VariableSet& v = const_cast<Message&>(message).getVariables();
    if (event == "AddMarker" && faerie) {
        modified_ = true;
        const int index = v.getInt("index");
        const float time = v.getFloat("time");
        // The new key takes the pose the animation already has at that time. It is worked out on
        // the probe skeleton, so the visible one is not disturbed.
        faerie->probeSkeleton = faerie->skeleton;
        faerie->probeSkeleton.Update(time);
        FaerieAnimationKey key;
        key.time = time;
        key.pose = FaeriePose::Capture(faerie->probeSkeleton);
        // An index equal to the size is valid here, as it inserts at the end; DragMarker below
        // must stay under the size.
        if (index >= 0 && index <= static_cast<int>(keyPoses_.size()))
            keyPoses_.insert(keyPoses_.begin() + index, std::move(key));
        UpdateCheckBoxes();
    } else if (event == "DragMarker") {
        modified_ = true;
        const int index = v.getInt("index");
        if (index >= 0 && index < static_cast<int>(keyPoses_.size()))
            keyPoses_[index].time = v.getFloat("time");
    } else if (event == "DeleteMarker") {
        modified_ = true;
        const int index = v.getInt("index");
        // The first and last key poses cannot be deleted: with 3 keys, only index 1 passes.
        if (index > 0 && index + 1 < static_cast<int>(keyPoses_.size()))
            keyPoses_.erase(keyPoses_.begin() + index);
        UpdateCheckBoxes();
    } else if (event == "ChangeCurrentMarker") {
        UpdateCheckBoxes();
    }
    // Runs for every timeline event, a mere change of selection included, so the skeleton follows
    // the pin each time.
    Apply();
}

void FaerieEditor::ChangeLength(const Message& message)
{
    VariableSet& v = const_cast<Message&>(message).getVariables();
    const float previous = v.getFloat("prev_length");
    const float length = lengthSlider_.GetLength();
    // Key times are fractions of the length, so keeping each key at its moment means scaling by
    // old over new. Going from 2 to 4 gives 0.5, and a key at 0.5, which is moment 1, moves to
    // 0.25.
    const float ratio = previous / length;
    // The negated test also catches NaN, which fails every comparison, and the infinity from a new
    // length of 0. A ratio below 1 pushes the keys together, so the timeline is asked whether they
    // still fit.
    if (!(ratio > 0.0f && std::isfinite(ratio)) || (ratio < 1.0f && !timeline_->CanScale(ratio))) {
        // Nothing has been changed yet at this point; the sender reads "reject" and puts its own
        // length back, as LengthStep does.
        v.setBool("reject", true);
        return;
    }
    v.setBool("reject", false);
    for (std::size_t i = 1; i + 1 < keyPoses_.size(); ++i)
        keyPoses_[i].time *= ratio;
    // Shortening pushes keys beyond the end: from 4 to 2 the ratio is 2, a key at 0.3 goes to 0.6
    // and stays, one at 0.7 goes to 1.4 and is dropped.
    const float limit = 1.0f - timeline_->MinGap();
    // Walks back from the last inner key to index 1, leaving both ends alone. Stopping at the
    // first key below the limit relies on the times being in ascending order.
    for (std::size_t i = keyPoses_.size() - 1; i-- > 1;) {
        if (keyPoses_[i].time < limit)
            break;
        keyPoses_.erase(keyPoses_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The markers still stand at the old times, so they are built again from the scaled keys.
    RebuildMarkers();
    timeline_->SetPin(0.0f);
    UpdateCheckBoxes();
    Apply();
    modified_ = true;
}

void FaerieEditor::LengthStep(float step)
{
    const float length = lengthSlider_.GetLength();
    if (length + step <= 0.0f)
        return;
    // ChangeLength takes the new length from the slider and only the old one from the message, so
    // the slider has to be set before the message goes out. A step from 1.0 to 1.25 gives it the
    // ratio 0.8.
    lengthSlider_.SetLength(length + step);
    Message change("ChangeAnimationLength");
    change.getVariables().setFloat("prev_length", length);
    AcceptMessage(change);
    // The message is handled in the call above, on this same object, so the answer can be read at
    // once.
    if (change.getVariables().getBool("reject"))
        lengthSlider_.SetLength(length);
    timeline_->SetLabelLength(lengthSlider_.GetLength());
}

void FaerieEditor::MimicCheckBox(const std::string& publisher)
{
    const int selected = Selected();
    Faerie* faerie = Current();
    if (selected < 0 || !faerie)
        return;
    // RunCommand calls this only for 8-character names that begin with "MimChk", so exactly two
    // characters remain. Testing both as digits keeps std::stoi from throwing.
    const std::string digits = publisher.substr(6);
    if (!std::isdigit(static_cast<unsigned char>(digits[0])) || !std::isdigit(static_cast<unsigned char>(digits[1])))
        return;
    const std::size_t index = static_cast<std::size_t>(std::stoi(digits));
    const std::vector<std::string> names = MimicNames(faerie->skeleton);
    if (index >= names.size())
        return;
    GUI::Widget* box = Partner("FaerieEditor", publisher.c_str());
    if (!box)
        return;
    std::vector<std::string>& jobs = keyPoses_[selected].mimicsJobs;
    // The box already shows its new state: "0" takes every entry of that name out of the key pose,
    // any other answer adds the name unless it is there. modified_ is set only when the list
    // really changes.
    if (box->QueryState(Message("GetState")).getData() == "0") {
        for (auto it = jobs.begin(); it != jobs.end();)
            if (*it == names[index]) {
                it = jobs.erase(it);
                modified_ = true;
            } else {
                ++it;
            }
    } else if (std::find(jobs.begin(), jobs.end(), names[index]) == jobs.end()) {
        jobs.push_back(names[index]);
        modified_ = true;
    }
}

void FaerieEditor::SwitchFaerie()
{
    FinishAction();
    SyncSliders();
    // The faerie left keeps no suspended queue; the next one takes her mode.
    int mode = kEnded;
    if (Faerie* left = Current()) {
        mode = left->queueMode;
        left->queueMode = kEnded;
    }
    // Goes 0, 1, 2, 3 and back to 0. The index moves on even when that faerie is not found, in
    // which case the current one stays; the loop in "Exiting" needs this to come to an end.
    faerieIndex_ = (faerieIndex_ + 1) % 4;
    if (Faerie* next = FaerieAt(faerieIndex_))
        Faerie::SetCurrent(next);
    // Handing the mode on means that an editor in kEditing still takes mouse input after the
    // switch.
    if (Faerie* faerie = Current())
        faerie->queueMode = mode;
    FinishAction();
    SyncSliders();
    ResetKeyPoses();
    offsetMap_.SetOffset(IPoint(0, 0));
    if (Faerie* faerie = Current()) {
        faerie->skeleton.xOffset = 0.0f;
        faerie->skeleton.yOffset = 0.0f;
    }
    SyncSliders();
    UpdateCheckBoxes();
    Apply();
}

void FaerieEditor::ReloadSkeleton()
{
    Faerie* faerie = Current();
    if (!faerie)
        return;
    const Xml::RapidFileDocument description(faerie->descriptionFile);
    // Running actions end before the skeleton they work on is replaced. Both skeletons are emptied
    // before the root is tested, so an unreadable description leaves them empty and not half old.
    FinishAction();
    SyncSliders();
    faerie->skeleton = FaerieSkeleton();
    faerie->probeSkeleton = FaerieSkeleton();
    const auto* root = description.Root();
    if (!root) {
        LogError("FaerieEditor: " + faerie->descriptionFile + " cannot be read; the skeleton stays empty");
    } else {
        // The morphs first: the skeletons look theirs up as they load.
        const std::string prefix = faeriexml::Text(root, "skeleton_xml_prefix");
        MorphMap::Get().Unload(prefix + "Morphers.xml");
        MorphMap::Get().Load(prefix + "Morphers.xml");
        faerie->skeleton.LoadFiles(prefix);
        faerie->probeSkeleton = faerie->skeleton;
        // Fresh wings replace the old ones, so their visibility is kept aside and put back. Wings
        // without an element in the description stay empty.
        const bool upperVisible = faerie->upperWings.visible, lowerVisible = faerie->lowerWings.visible;
        faerie->upperWings = FaerieWings();
        faerie->lowerWings = FaerieWings();
        if (const auto* upper = faeriexml::First(root, "UpperWings3D"))
            faerie->upperWings.Load(upper);
        if (const auto* lower = faeriexml::First(root, "LowerWings3D"))
            faerie->lowerWings.Load(lower);
        faerie->upperWings.visible = upperVisible;
        faerie->lowerWings.visible = lowerVisible;
    }
    // The new skeleton has no pose from the editor yet; the selected key pose is put on it again
    // unless no named animation is being edited.
    if (animationName_ != "UNNAMED!")
        ShowKeyPose();
    // The copied pose was taken from the skeleton just replaced, so it is not kept for
    // "PasteFrame".
    faerie->poseClipboard = FaerieAnimationKey();
}

void FaerieEditor::ReloadBackground()
{
    if (backgroundId_.empty())
        return;
    // The resource calls take the id without its first character, GetTexture the whole id. The
    // test for an empty id must come first, since substr(1) of an empty string throws.
    const std::string resource = backgroundId_.substr(1);
    Core::resourceManager.ReleaseResource(resource);
    Core::resourceManager.UploadResource(resource);
    // The old pointer is not used after the release: the texture is fetched again and needs its
    // address mode set once more.
    background_ = Core::resourceManager.GetTexture(backgroundId_);
    if (background_)
        background_->SetAddressMode(kWrapAddress);
}

// Finds the command by the message's publisher or, for some, by a pressed key. The result tells
// whether the command is known, not whether it changed anything: many do nothing without a current
// faerie and still give true.
bool FaerieEditor::RunCommand(const Message& m)
{
    const std::string publisher = m.getPublisher();
    Faerie* faerie = Current();
    struct ParamCommand {
        const char* name;
        // 0 means that the command has no key.
        char key;
        std::vector<const char*> bones;
        int param;
    };
    static const std::vector<ParamCommand> params = {
        {"BodyRight", 'A', kBodyBones, 0},
        {"BodyCenterR", 'S', kBodyBones, 1},
        {"BodyCenterL", 'D', kBodyBones, 2},
        {"BodyLeft", 'F', kBodyBones, 3},
        {"HeadRight", '1', {"Head"}, 0},
        {"HeadCenterR", '2', {"Head"}, 1},
        {"HeadCenterL", '3', {"Head"}, 2},
        {"HeadLeft", '4', {"Head"}, 3},
        {"LeftHand0", 'U', {"LeftHand"}, 0},
        {"LeftHand1", 'I', {"LeftHand"}, 1},
        {"LeftHand2", 'O', {"LeftHand"}, 2},
        {"LeftHand3", 'P', {"LeftHand"}, 3},
        {"RightHand0", 'Q', {"RightHand", "Wand"}, 0},
        {"RightHand1", 'W', {"RightHand", "Wand"}, 1},
        {"RightHand2", 'E', {"RightHand", "Wand"}, 2},
        {"RightHand3", 'R', {"RightHand", "Wand"}, 3},
        {"LeftLeg0", 0, {"LeftLeg", "LeftShin"}, 0},
        {"LeftLeg1", 0, {"LeftLeg", "LeftShin"}, 1},
        {"LeftLeg3", 0, {"LeftLeg", "LeftShin"}, 3},
        {"RightLeg0", 0, {"RightLeg", "RightShin"}, 0},
        {"RightLeg1", 0, {"RightLeg", "RightShin"}, 1},
        {"RightLeg3", 0, {"RightLeg", "RightShin"}, 3},
        {"LeftArm0", 0, {"LeftArm"}, 0},
        {"LeftArm1", 0, {"LeftArm"}, 1},
        {"LeftArm3", 0, {"LeftArm"}, 3},
        {"RightArm0", 0, {"RightArm"}, 0},
        {"RightArm1", 0, {"RightArm"}, 1},
        {"RightArm3", 0, {"RightArm"}, 3},
        {"LeftForearm0", 0, {"LeftForearm"}, 0},
        {"LeftForearm1", 0, {"LeftForearm"}, 1},
        {"LeftForearm3", 0, {"LeftForearm"}, 3},
        {"RightForearm0", 0, {"RightForearm"}, 0},
        {"RightForearm1", 0, {"RightForearm"}, 1},
        {"RightForearm3", 0, {"RightForearm"}, 3},
    };
    // The table is tried before the commands below, and the first match wins, so a key used in it
    // can never reach them; K, L and Z are free of that clash.
    for (const ParamCommand& c : params)
        if (publisher == c.name || (c.key && IsKey(m, c.key))) {
            SetParams(c.bones, c.param);
            return true;
        }

    if (publisher == "WingVis") {
        if (faerie) {
            faerie->upperWings.visible = !faerie->upperWings.visible;
            faerie->lowerWings.visible = !faerie->lowerWings.visible;
        }
    } else if (publisher == "Wing" || IsKey(m, 'K')) {
        if (faerie)
            faerie->SetWingSound(!faerie->wingSound);
    } else if (publisher == "Wand" || IsKey(m, 'L')) {
        if (faerie)
            faerie->wandShown = !faerie->wandShown;
    } else if (IsKey(m, 'Z') && IsControlDown()) {
        // Control+Z loads the named animation again, with the mirroring as it is set now.
        if (animationName_ != "UNNAMED!")
            LoadAnimation(animationName_, mirrored_);
    } else if (publisher == "SaveAll") {
        SaveAllAnimations();
    } else if (publisher == "AnimationControl") {
        OnTimeline(m);
    } else if (publisher == "ChangeAnimationLength") {
        ChangeLength(m);
    } else if (publisher == "Pose2Frame") {
        const int selected = Selected();
        if (selected >= 0 && faerie) {
            modified_ = true;
            keyPoses_[selected].pose = FaeriePose::Capture(faerie->skeleton);
            // Apply poses the skeleton at the pin, so the pin goes to this key first; otherwise
            // the pose just captured would give way to that of another moment.
            timeline_->SetPin(keyPoses_[selected].time);
            Apply();
        }
    } else if (publisher == "Play") {
        Play();
    } else if (publisher == "Mirrored") {
        mirrored_ = !mirrored_;
    } else if (publisher == "ContPlay") {
        // Text that is not a number leaves this at 0 and so turns continuous play off.
        int value = 0;
        const std::string data = m.getData();
        std::from_chars(data.data(), data.data() + data.size(), value);
        continuous_ = value != 0;
        // An action already playing keeps its own repeat value, so it is changed as well;
        // otherwise the switch would wait for the next "Play".
        if (faerie && faerie->queueMode == kPlaying && !faerie->queue.empty())
            faerie->queue.front().repeat = continuous_ ? -1 : 1;
    } else if (publisher == "Stop") {
        if (faerie)
            faerie->queueMode = kEditing;
        FinishAction();
        SyncSliders();
    } else if (publisher == "Magnification") {
        magnification_ = !magnification_;
    } else if (publisher == "AddAnimation") {
        AddAnimation(PartnerText("AnimName", "Name", "Text"));
    } else if (publisher == "InitLoadDlg") {
        FillLoadList();
    } else if (publisher == "LoadAnim") {
        LoadAnimation(PartnerText("FaerieEditorSelectAnimation", "AnimationsList", "CurrentItem"), mirrored_);
    } else if (publisher == "StartEditor") {
        if (faerie)
            faerie->queueMode = kEditing;
        AcceptMessage(Message("Stop"));
    } else if (publisher == "EndEditor") {
        if (faerie)
            faerie->queueMode = kEnded;
    } else if (publisher == "SaveAnim") {
        SaveAnimation(PartnerText("AnimName", "Name", "Text"));
    } else if (publisher == "DeleteAnim") {
        DeleteAnimation(PartnerText("AnimName", "Name", "Text"));
    } else if (publisher.size() == 8 && publisher.compare(0, 6, "MimChk") == 0) {
        MimicCheckBox(publisher);
    } else if (publisher == "NextFaerie") {
        SwitchFaerie();
    } else if (publisher == "ReloadSkeleton") {
        ReloadSkeleton();
    } else if (publisher == "ReloadBackground") {
        ReloadBackground();
    } else if (publisher == "Switch mesh drawing") {
        SpringDebugDraw = !SpringDebugDraw;
    } else if (publisher == "Switch rotcenter drawing") {
        drawRotCenters_ = !drawRotCenters_;
    } else if (publisher == "Switch guides") {
        guidesShown_ = !guidesShown_;
    } else if (publisher == "Faerie animation done") {
        if (!continuous_) {
            // Puts the pin and the skeleton at the exact end, whatever time the last step reached.
            // Continuous play skips all of this.
            timeline_->SetPin(1.0f);
            if (faerie)
                faerie->skeleton.Update(1.0f);
            FinishAction();
            SyncSliders();
        }
    } else if (publisher == "UpdateMimicsCheckboxes") {
        UpdateCheckBoxes();
    } else if (publisher == "CopyFrame") {
        const int selected = Selected();
        if (selected >= 0 && faerie) {
            // The pose comes from the skeleton as it stands, including slider changes not yet
            // stored in a key, while the mimics come from the selected key. The time is not
            // copied, so a pasted key stays at its own place.
            faerie->poseClipboard.pose = FaeriePose::Capture(faerie->skeleton);
            faerie->poseClipboard.mimicsJobs = keyPoses_[selected].mimicsJobs;
        }
    } else if (publisher == "PasteFrame") {
        const int selected = Selected();
        if (selected >= 0 && faerie) {
            keyPoses_[selected].pose = faerie->poseClipboard.pose;
            keyPoses_[selected].mimicsJobs = faerie->poseClipboard.mimicsJobs;
            // Moves the pin to the pasted key, so that Apply shows that key and not the moment
            // where the pin stood.
            ShowKeyPose();
            UpdateCheckBoxes();
            Apply();
        }
    } else if (publisher == "IncAnimLength") {
        LengthStep(0.25f);
    } else if (publisher == "DecAnimLength") {
        LengthStep(-0.25f);
    } else if (publisher == "Exiting") {
        // Goes round through the usual switch until "earth" is reached: from index 2 it takes two
        // steps, by way of 3.
        while (faerieIndex_ != 0)
            AcceptMessage(Message("NextFaerie"));
    } else {
        return false;
    }
    return true;
}

void FaerieEditor::AcceptMessage(const Message& message) { RunCommand(message); }

Message FaerieEditor::QueryState(const Message& message)
{
    if (message.is("DrawRotCenters"))
        return Message(drawRotCenters_ ? "1" : "0");
    // The index is -1 when no key pose is selected.
    if (message.is("CurrentFrame"))
        return Message("Index", Selected());
    return GUI::Widget::QueryState(message);
}

// Drawing.

namespace {
constexpr const char* kFont = "arial";
// Between the length text and the lowest slider's knob.
constexpr int kTextGap = 6;
}  // namespace

IPoint FaerieEditor::AnimationNameAnchor() const
{
    // The name follows the label by the label's width and one space. Without the font nothing can
    // be measured, and the name's anchor falls back to the label's own corner.
    int x = kAnimationLabelX;
    if (Render::IsFontLoaded(kFont))
        x += Render::GetTextWidthInFont("Animation:", kFont) + std::max(0, Render::GetSpaceAdvance(kFont));
    return IPoint(x, kAnimationLabelY);
}

IPoint FaerieEditor::LengthTextEnd() const
{
    // A slider's knob reaches 5 below its track, its angle text 4.
    int lowest = lengthSlider_.KnobRect().y;
    for (const BoneAngleSlider& slider : sliders_)
        lowest = std::min(lowest, slider.KnobRect().y);
    const int height = Render::IsFontLoaded(kFont) ? Render::GetFontHeight(kFont) : 0;
    // Y grows upwards, so the text hangs below the lowest knob: with that knob at 455 and a font
    // height of 20, it stands at 455 - 6 - 20 = 429. It never goes below the screen's lower edge.
    return IPoint(790, std::max(0, lowest - kTextGap - height));
}

void FaerieEditor::Draw()
{
    Faerie* faerie = Current();
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(80, 80, 80, 255));
    Render::DrawRect(IRect(0, 0, 800, 600));
    Render::PopColor();
    Render::device->EnableTexturing(true);
    if (background_)
        background_->Draw(backgroundPosition_);
    for (BoneAngleSlider& slider : sliders_)
        slider.Draw();
    // Set in every frame, so a guide drag needs to change only faeriePosition_.
    if (faerie)
        faerie->SetPosition(static_cast<float>(faeriePosition_.x), static_cast<float>(faeriePosition_.y));
    lengthSlider_.SetTextRightEnd(LengthTextEnd());
    lengthSlider_.Draw();
    offsetMap_.Draw(background_, backgroundPosition_);
    timeline_->Draw();
    if (faerie) {
        faerie->FakeShow(true, true);
        if (magnification_) {
            // Scaling about this point takes three steps: move it to the origin, double, move it
            // back. It stays in place, while a point 10 to its right lands 20 to its right.
            const math::Vector3 centre(faeriePosition_.x + faerie->skeleton.xOffset,
                                       faeriePosition_.y + faerie->skeleton.yOffset, 0.0f);
            Render::device->PushMatrix();
            Render::device->Translate(centre);
            Render::device->Scale(2.0f, 2.0f, 1.0f);
            Render::device->Translate(-centre);
            faerie->Draw();
            Render::device->PopMatrix();
        } else {
            faerie->Draw();
        }
    }
    Render::BindFont("arial");
    Render::PrintTextAt(kAnimationLabelX, kAnimationLabelY, "Animation:");
    // Unsaved changes show as a red name. The push and the pop test the same flag, so the colour
    // stack stays level.
    if (modified_)
        Render::PushColor(Color(255, 100, 100, 255));
    Render::PrintTextAtPoint(AnimationNameAnchor(), animationName_);
    if (modified_)
        Render::PopColor();
    Render::PrintText(20.0f, 215.0f, "Mimics variants:");
    if (faerie && Selected() >= 0) {
        const std::vector<std::string> names = MimicNames(faerie->skeleton);
        // Twelve names to a column: name 0 stands at (35, 198), name 13 at (155, 186).
        for (std::size_t k = 0; k < names.size(); ++k)
            Render::PrintText(35.0f + 120.0f * static_cast<float>(k / 12), 198.0f - 12.0f * static_cast<float>(k % 12),
                              names[k]);
    }
    // Drawn last, so the guides lie over everything else; they cross at the faerie's position,
    // which is where MouseDown looks for them.
    if (guidesShown_) {
        Render::device->EnableTexturing(false);
        Render::PushColor(guideColor_);
        const float x = static_cast<float>(faeriePosition_.x), y = static_cast<float>(faeriePosition_.y);
        Render::DrawLine(FPoint(0.0f, y), FPoint(800.0f, y));
        Render::DrawLine(FPoint(x, 0.0f), FPoint(x, 600.0f));
        Render::PopColor();
        Render::device->EnableTexturing(true);
    }
}
