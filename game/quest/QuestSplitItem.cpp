/*
 * Tracks items that are assembled from pieces found in the scene, and draws, saves and hints at
 * them. The list builds them from descriptors, sorts them by x and attaches the pieces; InitAll
 * sets their found state and UpdateAll then advances them. Update derives completion from the
 * state of the pieces, sends one message per milestone and runs the fade that StartHide begins.
 * Two subclasses add their own motion by writing the angle or shift that the shared transform uses
 * when drawing.
 */
#include "game/quest/QuestSplitItem.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/NumberText.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestScreenLink.h"
#include "game/quest/QuestSupport.h"
#include "game/widgets/MessageReceiver.h"
#include "gui/MessageManagerImpl.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

QuestSplitItem::QuestSplitItem(QuestItemDescriptor* d, const std::string& name_) : name(name_), descriptor(d)
{
    if (descriptor && descriptor->HasAttribute("tip_x"))
        tip = IPoint(descriptor->GetIntAttribute("tip_x"), descriptor->GetIntAttribute("tip_y"));
}

QuestSplitItem* QuestSplitItem::Take() { return this; }

QuestSplitItem* QuestSplitItem::PutBack() { return nullptr; }

void QuestSplitItem::AcceptMessage(const Message&) {}

bool QuestSplitItem::UseAt(const IPoint&) { return true; }

// Sets complete without sending SplitItemFound, so an item whose pieces were all found earlier is
// not announced again by Update. With no pieces all_of is true and the item counts as complete.
void QuestSplitItem::InitFoundState()
{
    complete = std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) {
        return p.item->IsTimerOn() && !p.item->IsVisible() && !p.item->IsInFlight();
    });
    // A piece counts as found here as soon as its timer is on; Update also wants it invisible. Of
    // three pieces with two timers on and one of those still visible, this gives 1 and Update
    // gives 2.
    piecesLeft = static_cast<int>(pieces.size()) -
                 static_cast<int>(std::count_if(pieces.begin(), pieces.end(),
                                                [](const Piece& p) { return p.item->IsTimerOn(); }));
    if (complete)
        SetPiecesAlpha(0);
}

QuestItem* QuestSplitItem::HintCandidate() const
{
    if (complete)
        return nullptr;
    QuestItem* choice = nullptr;
    // One pass picks evenly: the k-th open piece replaces the choice with chance 1/k, given an
    // even RandFraction from 0 to 1. Of two, the first survives with 1/2.
    int k = 0;
    for (const Piece& p : pieces) {
        if (!p.item->IsVisible() || p.item->IsTimerOn())
            continue;
        ++k;
        if (1.0f / static_cast<float>(k) >= math::RandFraction())
            choice = p.item;
    }
    return choice;
}

// Must use the same test as HintCandidate: RandomHintPiece relies on a true here to mean that a
// piece will be returned.
bool QuestSplitItem::HasHintCandidate() const
{
    return !complete && std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) {
        return p.item->IsVisible() && !p.item->IsTimerOn();
    });
}

bool QuestSplitItem::ContainsObject(const std::string& objectId) const
{
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const Piece& p) { return p.item->GetObjectId() == objectId; });
}

// The wait is stored as negative progress. With time 0.5 and delay 0.2, progress runs from -0.2,
// the fade starts at 0, alpha is 0.5 at 0.25, and past 0.5 the hide ends. Update advances it only
// once the item is complete.
void QuestSplitItem::StartHide(float time, float delay)
{
    hiding = true;
    hideTime = time;
    hideProgress = -delay;
}

float QuestSplitItem::GetHideAlpha() const
{
    if (hideProgress < 0.0f)
        return 1.0f;
    // No fade time: gone as soon as the wait is over.
    if (hideTime <= 0.0f)
        return 0.0f;
    return 1.0f - hideProgress / hideTime;
}

void QuestSplitItem::SetPiecesAlpha(int a)
{
    for (const Piece& p : pieces)
        p.item->GetDescriptor()->SetAlpha(a);
}

void QuestSplitItem::DrawSubstrate()
{
    if (substrate)
        substrate->Draw();
}

void QuestSplitItem::Update(float dt)
{
    if (!complete) {
        // Pieces in flight hold back complete but not allCollected below, so SplitItemFlown can go
        // out in an earlier update than SplitItemFound.
        complete = std::none_of(pieces.begin(), pieces.end(), [](const Piece& p) {
            return !p.item->IsTimerOn() || p.item->IsVisible() || p.item->IsInFlight();
        });
        piecesLeft = static_cast<int>(pieces.size()) -
                     static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) {
                         return p.item->IsTimerOn() && !p.item->IsVisible();
                     }));
        if (complete)
            Core::messageManager.putMessage(Message("SplitItemFound", name));
    } else if (hiding) {
        hideProgress += dt;
        if (hideProgress > hideTime) {
            // After the fade the pieces' alpha stays 0 and visible is false, so Draw returns at
            // once.
            hideProgress = hideTime;
            SetPiecesAlpha(0);
            visible = false;
            hiding = false;
        }
    }
    if (!allCollected) {
        allCollected = std::all_of(pieces.begin(), pieces.end(),
                                   [](const Piece& p) { return p.item->IsTimerOn() && !p.item->IsVisible(); });
        if (allCollected)
            Quest::SendToQuestScreen(Message("SplitItemFlown", name));
    }
}

// Leaves a matrix pushed, which the caller has to pop. The rotation stands between a move to the
// pivot and the move back, so the item turns about the pivot; shift comes before the scale and is
// in the units of position, while the pivot is scaled with the picture.
void QuestSplitItem::PushTransform(const FPoint& position)
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(math::Vector3(position.x, position.y, 0.0f));
    device.Translate(math::Vector3(shift.x, shift.y, 0.0f));
    if (descriptor)
        device.Scale(descriptor->GetXZoom(), descriptor->GetYZoom(), 1.0f);
    device.Translate(math::Vector3(pivot.x, pivot.y, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    device.Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
}

void QuestSplitItem::Draw(const FPoint& position)
{
    if (!visible)
        return;
    PushTransform(position);
    for (const Piece& p : pieces) {
        QuestItemDescriptor* d = p.item->GetDescriptor();
        // A piece that is not visible is drawn with its descriptor's alpha, 128 giving about 0.5
        // and 0 nothing. Once the wait of a hide is over, the fade replaces both values, visible
        // pieces included.
        float a = p.item->IsVisible() ? 1.0f : static_cast<float>(d->GetAlpha()) / 255.0f;
        if (hiding && hideProgress > 0.0f)
            a = hideTime > 0.0f ? 1.0f - hideProgress / hideTime : 0.0f;
        Render::Texture* texture = d->GetTexture();
        if (!texture)
            continue;
        Render::PushAlpha(math::Clamp(0.0f, 1.0f, a));
        DrawTextureCentered(*texture, false,
                            FPoint(static_cast<float>(p.offset.x), static_cast<float>(p.offset.y)));
        Render::PopAlpha();
    }
    Render::device->PopMatrix();
}

// Draws the picture of the item's own descriptor, not the pieces, and does so regardless of
// visible.
void QuestSplitItem::DrawIcon(const FPoint& position)
{
    PushTransform(position);
    if (descriptor && descriptor->GetTexture())
        DrawTextureCentered(*descriptor->GetTexture(), false, FPoint(0.0f, 0.0f));
    Render::device->PopMatrix();
}

void QuestSplitItem::DrawIconBound(const FPoint& position)
{
    if (descriptor && descriptor->GetTexture())
        descriptor->GetTexture()->Bind(0, 0);
    DrawIcon(position);
}

namespace {

// SaveState fills this by position, so members and braces must keep one order. Transfer serves
// both directions, which makes its own order the file format.
struct SplitRecord {
    float angle = 0.0f;
    bool allCollected = false;
    bool complete = false;
    std::string textId;
    bool visible = false;
    bool hiding = false;
    bool reserved = false;
    std::string name;
    FPoint shift;
    std::int32_t piecesLeft = 0;
    float hideTime = 0.0f;
    float hideProgress = 0.0f;

    bool Transfer()
    {
        return SerializeInt(angle) && SerializeBool(allCollected) && SerializeBool(complete) &&
               SerializeString(textId) && SerializeBool(visible) && SerializeBool(hiding) &&
               SerializeBool(reserved) && SerializeString(name) && SerializeInt(shift) &&
               SerializeInt(piecesLeft) && SerializeInt(hideTime) && SerializeInt(hideProgress);
    }
};

}  // namespace

bool QuestSplitItem::SaveState()
{
    if (!SaveStreamIsWriting())
        return false;
    SplitRecord r{angle, allCollected, complete, textId,   visible,  hiding,
                  reserved, name,     shift,    piecesLeft, hideTime, hideProgress};
    return r.Transfer();
}

bool QuestSplitItem::LoadState()
{
    SplitRecord r;
    const bool read = SaveStreamIsReading() && r.Transfer();
    // Another item's record: the save is of another level.
    if (!read || r.name != name) {
        Log::Instance().WriteError("QSaveError", "QuestSplitItem::name=" + name);
        return false;
    }
    // Assigned only after the name has matched, so a failed load leaves the item as it was.
    angle = r.angle;
    allCollected = r.allCollected;
    complete = r.complete;
    textId = r.textId;
    visible = r.visible;
    reserved = r.reserved;
    shift = r.shift;
    piecesLeft = r.piecesLeft;
    hideTime = r.hideTime;
    hideProgress = r.hideProgress;
    // A hide in progress is not resumed.
    hiding = false;
    return true;
}

// --- the bug ---

QuestSplitItemBug::QuestSplitItemBug(QuestItemDescriptor* d, const std::string& n) : QuestSplitItem(d, n) {}

QuestSplitItem* QuestSplitItemBug::Take()
{
    MessageReceiver_Send("dust", "activ");
    return this;
}

QuestSplitItem* QuestSplitItemBug::PutBack()
{
    MessageReceiver_Send("dust", "block");
    return nullptr;
}

void QuestSplitItemBug::AcceptMessage(const Message&) {}

// Clearing comes first because addKey appends; the curve runs from the given angle to 45 and ends
// at 0.
void QuestSplitItemBug::SetWobble(float from)
{
    wobble.Clear();
    wobble.addKey(from);
    wobble.addKey(45.0f);
    wobble.addKey(0.0f);
    wobble.CalculateGradient(false);
}

// A use at rest starts a wobble from 0. During one, a use in the first half is ignored; later the
// curve is rebuilt from the present angle and progress is mirrored, 0.8 becoming 0.2. The angle
// has to be read before SetWobble clears the curve.
bool QuestSplitItemBug::UseAt(const IPoint&)
{
    if (wobbleState == 1) {
        SetWobble(0.0f);
        wobbleProgress = 0.0f;
        wobbleState = 0;
    } else if (wobbleState == 0 && wobbleProgress > 0.5f) {
        const float v = wobble.getGlobalFrame(math::Clamp(0.0f, 1.0f, wobbleProgress));
        SetWobble(v);
        wobbleProgress = 1.0f - wobbleProgress;
    }
    return true;
}

void QuestSplitItemBug::Update(float dt)
{
    QuestSplitItem::Update(dt);
    if (wobbleState != 0)
        return;
    wobbleProgress += dt / wobbleTime;
    if (wobbleProgress > 1.0f) {
        wobbleState = 1;
        angle = 0.0f;
        wobbleProgress = 0.0f;
    } else {
        angle = wobble.getGlobalFrame(wobbleProgress);
    }
}

// --- the pickaxe ---

QuestSplitItemKirka::QuestSplitItemKirka(QuestItemDescriptor* d, const std::string& n) : QuestSplitItem(d, n)
{
    hideTime = 0.0f;
    // The elements belong to document, so it has to live through the reading loop. If the file or
    // an element is missing, the constructor stops with empty curves.
    auto document = Xml::LoadDocument("QuestLevels/WaterQuest_Settings.xml");
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    const TiXmlElement* rotate = root ? root->FirstChildElement("SplitItemRotate") : nullptr;
    const TiXmlElement* kirka = rotate ? rotate->FirstChildElement("Kirka") : nullptr;
    if (!kirka)
        return;
    swingTime = ParseFloat(Xml::ReadString(kirka, "time"));
    // A broken file must not grow the curves without end.
    constexpr int kMaxKeys = 1024;
    int count = 0;
    for (const TiXmlElement* key = kirka->FirstChildElement("rotate"); key && count < kMaxKeys;
         key = key->NextSiblingElement(), ++count) {
        const float time = ParseFloat(Xml::ReadString(key, "time"));
        angleCurve.AddKey(time, ParseFloat(Xml::ReadString(key, "angle")));
        xCurve.AddKey(time, ParseFloat(Xml::ReadString(key, "x")));
        yCurve.AddKey(time, ParseFloat(Xml::ReadString(key, "y")));
    }
    angleCurve.CalculateGradient(false);
    xCurve.CalculateGradient(false);
    yCurve.CalculateGradient(false);
}

void QuestSplitItemKirka::AcceptMessage(const Message& message)
{
    // A message during a swing is ignored, so its target cannot change halfway; a finished swing
    // can be started again.
    if (message.is("StartAnimation") && (swingState == 0 || swingState == 2)) {
        swingProgress = 0.0f;
        swingState = 1;
        target = message.getVariables().getPoint("pos");
    }
}

void QuestSplitItemKirka::Update(float dt)
{
    QuestSplitItem::Update(dt);
    if (swingState != 1)
        return;
    // Without a swing time (no settings file) the swing ends at once.
    swingProgress = swingTime > 0.0f ? swingProgress + dt / swingTime : 2.0f;
    // With swing time 2 and dt 0.5, progress gains 0.25 per update, reaches 1 at the fourth and
    // ends at the fifth with 1.25. The clamp below then makes the curves give their final pose at
    // 1.
    if (swingProgress > 1.0f) {
        swingState = 2;
        Quest::SendToQuestScreen(Message("FinishKirka"));
    }
    swingProgress = math::Clamp(0.0f, 1.0f, swingProgress);
    angle = angleCurve.ValueAt(swingProgress);
    shift = FPoint(xCurve.ValueAt(swingProgress), yCurve.ValueAt(swingProgress));
}

// The sine takes the item out and back: 0 at the start, 1 at progress 0.5, when it is at the
// target, and 0 at the end. Outside a swing the position passes unchanged.
FPoint QuestSplitItemKirka::SwingPosition(const FPoint& position) const
{
    if (swingState != 1)
        return position;
    return math::LerpPoint(position, FPoint(static_cast<float>(target.x), static_cast<float>(target.y)),
                           std::sin(3.14159265358979f * swingProgress));
}

void QuestSplitItemKirka::Draw(const FPoint& position) { QuestSplitItem::Draw(SwingPosition(position)); }

void QuestSplitItemKirka::DrawIcon(const FPoint& position) { QuestSplitItem::DrawIcon(SwingPosition(position)); }

// An unknown or empty class name gives the plain item.
std::unique_ptr<QuestSplitItem> CreateSplitItem(const std::string& className, QuestItemDescriptor* d,
                                                const std::string& name)
{
    if (className == "QuestSplitItemBug")
        return std::make_unique<QuestSplitItemBug>(d, name);
    if (className == "QuestSplitItemKirka")
        return std::make_unique<QuestSplitItemKirka>(d, name);
    return std::make_unique<QuestSplitItem>(d, name);
}

// --- the list ---

QuestSplitItemList::QuestSplitItemList(const QuestItemDescriptorList& descriptors, const QuestItemSet& items)
{
    Build(descriptors, items);
}

void QuestSplitItemList::Add(std::unique_ptr<QuestSplitItem> item)
{
    const std::string name = item->GetName();
    entries.push_back(Entry{name, std::move(item)});
}

// Items are made first, because a piece or substrate may stand before its item in the descriptors
// and Find must know the name. Unmatched names are skipped. The sorted order also fixes the save
// order and the item FirstHintPiece tries first.
void QuestSplitItemList::Build(const QuestItemDescriptorList& descriptors, const QuestItemSet& items)
{
    for (std::size_t i = 0; i < descriptors.Size(); ++i) {
        QuestItemDescriptor* d = descriptors.At(i);
        if (d->HasAttribute("superItem"))
            Add(CreateSplitItem(d->GetAttribute("classSplitItem"), d, d->GetAttribute("superItem")));
    }
    // Slot order, left to right; equal x keep file order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.item->GetDescriptor()->GetPosition().x < b.item->GetDescriptor()->GetPosition().x;
    });
    for (std::size_t i = 0; i < descriptors.Size(); ++i) {
        QuestItemDescriptor* d = descriptors.At(i);
        if (!d->HasAttribute("splitItemId"))
            continue;
        QuestSplitItem* split = Find(d->GetAttribute("splitItemId"));
        QuestItem* item = items.Find(d->GetAttribute("objectId"));
        if (split && item)
            split->AddPiece(item, IPoint(d->GetIntAttribute("offsetx"), d->GetIntAttribute("offsety")));
    }
    for (std::size_t i = 0; i < descriptors.Size(); ++i) {
        QuestItemDescriptor* d = descriptors.At(i);
        if (!d->HasAttribute("substr"))
            continue;
        if (QuestSplitItem* split = Find(d->GetAttribute("substr")))
            split->SetSubstrate(d);
    }
}

QuestSplitItem* QuestSplitItemList::Find(const std::string& name) const
{
    for (const Entry& e : entries)
        if (e.item->GetName() == name)
            return e.item.get();
    return nullptr;
}

void QuestSplitItemList::UpdateAll(float dt)
{
    for (Entry& e : entries)
        e.item->Update(dt);
}

void QuestSplitItemList::InitAll()
{
    for (Entry& e : entries)
        e.item->InitFoundState();
}

// The name goes out twice, once for the entry and once inside the item's record, and loading
// checks both. No count is written, so the list must be the same on loading.
bool QuestSplitItemList::SaveAll()
{
    for (Entry& e : entries) {
        std::string n = e.name;
        if (!SerializeString(n) || !e.item->SaveState())
            return false;
    }
    return true;
}

bool QuestSplitItemList::LoadAll()
{
    for (Entry& e : entries) {
        std::string n;
        if (!SerializeString(n))
            return false;
        // The entry's name must match, as the item's own does.
        if (n != e.name) {
            Log::Instance().WriteError("QSaveError", "QuestSplitItem::name=" + e.name);
            return false;
        }
        if (!e.item->LoadState())
            return false;
    }
    return true;
}

QuestItem* QuestSplitItemList::FirstHintPiece() const
{
    for (const Entry& e : entries)
        if (QuestItem* piece = e.item->HintCandidate())
            return piece;
    return nullptr;
}

QuestItem* QuestSplitItemList::RandomHintPiece() const
{
    std::vector<QuestSplitItem*> withCandidates;
    for (const Entry& e : entries)
        if (e.item->HasHintCandidate())
            withCandidates.push_back(e.item.get());
    if (withCandidates.empty())
        return nullptr;
    // The item is drawn first, then a piece of it, so pieces of small groups come up more often:
    // with one open piece in one item and four in another, the single piece has 1/2 and the four
    // have 1/8 apiece.
    const int index = math::RandomInt(static_cast<int>(withCandidates.size()));
    return withCandidates[static_cast<std::size_t>(index)]->HintCandidate();
}
