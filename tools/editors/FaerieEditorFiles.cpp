// The faerie editor's database operations. Load reads the file as the faerie
// does; the writes rebuild it with TinyXML and replace it safely.

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/RapidFileDocument.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlAttributes.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/model/FaerieXml.h"
#include "tools/editors/EditorDatabase.h"
#include "tools/editors/FaerieEditor.h"

namespace {

// The result is that of the write, which callers use to decide whether the changes count as saved.
bool Printed(const TiXmlDocument& document, const std::string& path)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return WriteFileSafely(path, printer.Str());
}

// Angles and offsets that are not finite, or absurdly large, read as 0.
void Sanitize(FaerieAnimation& animation, const std::string& name)
{
    // One log line covers the whole animation, however many values are replaced.
    bool told = false;
    auto fix = [&](float& v) {
        if (FaerieAnimation::InPoseRange(v))
            return;
        v = 0.0f;
        if (!told)
            LogError("Faerie animation " + name + ": an angle or offset out of range reads as 0");
        told = true;
    };
    for (FaerieAnimationKey& key : animation.keys) {
        fix(key.pose.x);
        fix(key.pose.y);
        for (FaerieBonePose& bone : key.pose.bones)
            fix(bone.angle);
        // LoadAnimation sorts the keys by time, and a NaN would break the ordering
        // std::stable_sort relies on.
        if (!std::isfinite(key.time))
            key.time = 0.0f;
    }
    if (!std::isfinite(animation.length))
        animation.length = 1.0f;
}

}  // namespace

std::string FaerieEditor::DatabasePath() const
{
    const Faerie* faerie = Current();
    return faerie ? ResolveEditorDatabasePath(faerie->animationDbFile) : std::string();
}

// Refreshes the table's entry from the file, then rebuilds key poses, markers and length from it.
// A name missing from the file still loads, with whatever the table holds.
void FaerieEditor::LoadAnimation(const std::string& name, bool mirrored)
{
    Faerie* faerie = Current();
    if (name.empty() || !faerie)
        return;
    FinishAction();
    SyncSliders();
    modified_ = false;
    animationName_ = name;
    // Makes an entry when the table has none, so the code below has one to work on even if the
    // file lacks the name.
    FaerieAnimation& entry = faerie->animations[name];

    bool found = false;
    const std::string path = DatabasePath();
    if (!path.empty()) {
        const Xml::RapidFileDocument document(path);
        for (const auto* a = faeriexml::First(document.Root(), "Animation"); a; a = faeriexml::Next(a, "Animation")) {
            if (!faeriexml::Attr(a, "name") || faeriexml::Text(a, "name") != name)
                continue;
            // Blanked first, so nothing of the old entry can stay behind under the loaded one. The
            // first element with the name wins.
            entry = FaerieAnimation();
            FaerieAnimation::Load(a, entry, mirrored);
            found = true;
            break;
        }
    }
    if (!found)
        LogError("Faerie animation " + name + " is not in " + faerie->animationDbFile + "; the table's entry is shown");
    Sanitize(entry, name);
    if (entry.length == 0.0f)
        entry.length = 1.0f;

    ResetKeyPoses();
    if (!entry.keys.empty()) {
        const FaerieAnimationKey& first = entry.keys.front();
        const FaerieAnimationKey& last = entry.keys.back();
        // Relies on ResetKeyPoses leaving the end poses in place. With a single key, first and
        // last are the same, so both ends get its pose and no inner ones follow.
        keyPoses_.front().pose = first.pose;
        keyPoses_.front().mimicsJobs = first.mimicsJobs;
        keyPoses_.back().pose = last.pose;
        keyPoses_.back().mimicsJobs = last.mimicsJobs;
        std::vector<FaerieAnimationKey> inner;
        if (entry.keys.size() > 2)
            inner.assign(entry.keys.begin() + 1, entry.keys.end() - 1);
        // The poses are inserted in this order before the end pose, so they must come by rising
        // time. Keys with equal times keep their order from the file.
        std::stable_sort(inner.begin(), inner.end(),
                         [](const FaerieAnimationKey& a, const FaerieAnimationKey& b) { return a.time < b.time; });
        timeline_->SetSelected(-1);
        timeline_->ClearMarkers();
        for (FaerieAnimationKey& key : inner) {
            // The marker count tells whether the timeline took the key. A refused key gets no pose
            // either, which keeps inner poses and markers paired.
            const std::size_t before = timeline_->GetMarkers().size();
            timeline_->AddMarker(key.time, true);
            if (timeline_->GetMarkers().size() == before) {
                LogError("Faerie animation " + name + ": the key pose at " + GeneralFloatText(key.time) +
                         " lies within a marker width of an end and is left out");
                continue;
            }
            // inner holds copies, so moving from them leaves entry.keys whole for SetAnimation
            // below.
            keyPoses_.insert(keyPoses_.end() - 1, std::move(key));
        }
        timeline_->SetSelected(0);
        ShowKeyPose();
        faerie->skeleton.SetAnimation(entry);
    }

    float length = entry.length;
    // The bounds are the slider's ends, (0 + 1) * 0.25 and (180 + 1) * 0.25. A length of 60 is
    // logged and set to 45.25. The negated test also catches NaN, which fails both comparisons.
    if (!(length >= 0.25f && length <= 45.25f)) {
        LogError("Faerie animation " + name + ": its length " + GeneralFloatText(length) +
                 " is beyond the slider's 0.25 to 45.25 seconds");
        length = std::clamp(std::isfinite(length) ? length : 1.0f, 0.25f, 45.25f);
    }
    lengthSlider_.SetLength(length);
    // Read back from the slider, so the label shows the quarter second it settled on: 1.3 appears
    // as 1.25.
    timeline_->SetLabelLength(lengthSlider_.GetLength());
    ShowKeyPose();
    UpdateCheckBoxes();
    Apply();
}

// Updates the table first, then replaces this one animation in the file and leaves the other
// elements as they were read. If the file cannot be read or written, the table keeps the new poses
// and modified_ is not cleared.
void FaerieEditor::SaveAnimation(const std::string& name)
{
    Faerie* faerie = Current();
    if (name.empty() || !faerie)
        return;
    FinishAction();
    SyncSliders();
    animationName_ = name;
    FaerieAnimation& entry = faerie->animations[name];
    entry.keys = keyPoses_;
    entry.length = lengthSlider_.GetLength();
    ShowKeyPose();

    const std::string path = DatabasePath();
    if (path.empty())
        return;
    const std::unique_ptr<Xml::TiXmlDocument> document = LoadDocumentDiskFirst(path);
    TiXmlElement* root = document ? document->RootElement() : nullptr;
    if (!root) {
        LogError("Faerie animation " + name + " not saved: " + path + " cannot be read");
        return;
    }
    TiXmlElement* target = nullptr;
    for (TiXmlElement* e = root->FirstChildElement(); e && !target; e = e->NextSiblingElement()) {
        const char* n = e->Attribute("name");
        if (n && name == n)
            target = e;
    }
    if (target) {
        // Clear drops the children but not the attributes, and the element keeps its place in the
        // file.
        target->Clear();
    } else {
        TiXmlElement fresh("Animation");
        TiXmlElement* before = root->FirstChildElement("Animation");
        // TinyXML inserts a copy of fresh and returns it, so target must be the returned node. A
        // new animation goes before the first one, or at the end when there is none.
        target = (before ? root->InsertBeforeChild(before, fresh) : root->InsertEndChild(fresh))->ToElement();
    }
    entry.Save(target);
    // Set after Save, so the element ends up with the name it is looked up by.
    target->SetAttribute("name", name);
    if (Printed(*document, path))
        modified_ = false;
}

// Builds a new document from the table alone, so the file then holds the table's animations and
// nothing else. modified_ is left to the caller.
bool FaerieEditor::SaveAllAnimations()
{
    Faerie* faerie = Current();
    if (!faerie)
        return false;
    const std::string path = DatabasePath();
    if (path.empty())
        return false;
    TiXmlDocument document;
    TiXmlElement* root = Xml::AddChild(&document, "Animations");
    for (const auto& [name, animation] : faerie->animations) {
        TiXmlElement* element = Xml::AddChild(root, "Animation");
        animation.Save(element);
        element->SetAttribute("name", name);
    }
    return Printed(document, path);
}

void FaerieEditor::AddAnimation(const std::string& name)
{
    Faerie* faerie = Current();
    if (name.empty() || !faerie)
        return;
    // A name already in the table is loaded instead, and nothing is written.
    if (faerie->animations.count(name)) {
        LoadAnimation(name, false);
        return;
    }
    FinishAction();
    SyncSliders();
    animationName_ = name;
    ResetKeyPoses();
    faerie->skeleton.ResetPose();
    faerie->animations[name].length = 1.0f;
    lengthSlider_.SetLength(1.0f);
    timeline_->SetLabelLength(1.0f);
    // A zero offset puts the map's spot back on its base, to match the reset pose.
    offsetMap_.SetOffset(IPoint(0, 0));
    SyncSliders();
    UpdateCheckBoxes();
    Apply();
    // Writes the whole table, so changes to other animations that were so far only in the table
    // reach the file too.
    if (SaveAllAnimations())
        modified_ = false;
}

void FaerieEditor::DeleteAnimation(const std::string& name)
{
    Faerie* faerie = Current();
    if (name.empty() || !faerie)
        return;
    FinishAction();
    SyncSliders();
    // Erasing an unknown name does nothing, yet the file is still rewritten from the table.
    faerie->animations.erase(name);
    ShowKeyPose();
    UpdateCheckBoxes();
    Apply();
    SaveAllAnimations();
}

// Lists the names in the file, not those in the table. The list is cleared first, so it stays
// empty when there is no faerie, no path or no readable file.
void FaerieEditor::FillLoadList()
{
    GUI::Widget* list = Partner("FaerieEditorSelectAnimation", "AnimationsList");
    if (list)
        list->AcceptMessage(Message("Clear"));
    const Faerie* faerie = Current();
    const std::string path = faerie ? DatabasePath() : std::string();
    if (path.empty())
        return;
    const std::unique_ptr<Xml::TiXmlDocument> document = LoadDocumentDiskFirst(path);
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    for (const TiXmlElement* a = root ? root->FirstChildElement("Animation") : nullptr; a;
         a = a->NextSiblingElement("Animation"))
        if (const char* n = a->Attribute("name"))
            if (list)
                list->AcceptMessage(Message("Add", std::string(n)));
}
