/*
 * Turns text commands into edits of two mesh grids and keeps the morph they describe in an XML
 * storage. AcceptMessage takes a command and acts on the focused grid, on the other one or on
 * both; the grids are paired by index, node i of the source with node i of the destination.
 * BuildMorpherElement gathers both into morpher_, SaveMorpher puts that element into the storage,
 * and LoadMorpher refills both grids with equal node counts and the same edges. Init has to run
 * first, since saving, loading and clearing reach the grids only through the references it sets.
 */
#include "tools/editors/MorphingEditor.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/MessageFunc.h"
#include "foundation/NumberText.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringUtils.h"
#include "foundation/TextConversion.h"
#include "foundation/XmlAttributes.h"
#include "game/decorations/MorphMap.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "render/FontTable.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"
#include "tools/editors/EditorDatabase.h"
#include "tools/editors/MorphingGrid.h"

namespace {

// Beyond this a number read from the storage is taken as damage.
constexpr float kNumberLimit = 1e6f;

// The commas are what ReadPoint splits at when the text is loaded again; it uses the first two
// parts and ignores the third.
std::string PointText(const MorphingGrid::Node& n)
{
    return GeneralFloatText(n.x) + "," + GeneralFloatText(n.y) + "," + GeneralFloatText(n.z);
}

// Only the exact texts "true" and "1" switch a flag on; "True", "yes" or an empty value read as
// false. `missing` is used just when the attribute is absent, so each flag can have its own
// default.
bool ReadFlag(const TiXmlElement* element, const char* name, bool missing)
{
    const char* text = element->Attribute(name);
    if (!text)
        return missing;
    const std::string value = text;
    return value == "true" || value == "1";
}

// x and y of "x,y[,...]"; the missing ones read 0.
void ReadPoint(const TiXmlElement* element, const char* name, float& x, float& y)
{
    x = y = 0.0f;
    const char* text = element->Attribute(name);
    if (!text)
        return;
    const std::vector<std::string> parts = SplitString(text, ',', true);
    if (!parts.empty())
        x = ParseFloat(parts[0]);
    if (parts.size() > 1)
        y = ParseFloat(parts[1]);
}

// An absent attribute reads as 0. A caller that needs another default, as the lifetime does, must
// test for the attribute first.
float ReadNumber(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text ? ParseFloat(text) : 0.0f;
}

// Demands a digit or a minus sign after leading blanks before ScanInt sees the text, so " 7"
// passes on while "x7" and a blank part are refused. A negative index may pass here; the caller
// checks the range.
bool ParseIndex(const std::string& text, int& out)
{
    std::string trimmed = text;
    // When the text is all blanks, find_first_not_of gives npos and the erase empties the string,
    // which the next test catches.
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    if (trimmed.empty() || !(std::isdigit(static_cast<unsigned char>(trimmed[0])) || trimmed[0] == '-'))
        return false;
    return ScanInt(trimmed, out);
}

// Builds the whole text in memory, so the file writer gets a finished document. The printer owns
// the characters, hence the copy into a string before it goes out of scope.
std::string Print(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

}  // namespace

// Keeps the grid's life token beside the raw pointer, and Get returns null once the token has
// expired. A null grid stores an empty token, which counts as expired, so it clears the reference.
void MorphingEditor::GridRef::Set(MorphingGrid* g)
{
    grid = g;
    life = g ? g->GetLifeToken() : std::weak_ptr<const void>();
}

MorphingEditor::MorphingEditor(const std::string& name, const TiXmlElement*) : GUI::Widget(name) {}

MorphingEditor::~MorphingEditor() = default;

bool MorphingEditor::MouseDown(const IPoint&) { return false; }
void MorphingEditor::MouseUp(const IPoint&) {}
void MorphingEditor::MouseMove(const IPoint&) {}
void MorphingEditor::Update(float) {}

MorphingGrid* MorphingEditor::SourceGrid() const { return source_.Get(); }
MorphingGrid* MorphingEditor::DestinationGrid() const { return destination_.Get(); }
MorphingGrid* MorphingEditor::FocusedGrid() const { return focused_.Get(); }

Layer* MorphingEditor::GetLayer() const { return Core::gui.getLayer(GetLayerName()); }

// The cast yields null for a widget of that name which is not a grid, so callers test one pointer
// for a lacking layer and a wrong type alike.
MorphingGrid* MorphingEditor::GridNamed(const std::string& name) const
{
    Layer* layer = GetLayer();
    return layer ? dynamic_cast<MorphingGrid*>(layer->getWidget(name)) : nullptr;
}

// Pairs the two grids set by Init; a grid that is neither of them has no partner and gives null.
MorphingGrid* MorphingEditor::OtherGrid(MorphingGrid* grid) const
{
    MorphingGrid* src = SourceGrid();
    MorphingGrid* dst = DestinationGrid();
    if (grid == src)
        return dst;
    if (grid == dst)
        return src;
    return nullptr;
}

// Without its layer the editor stays uninitialised and can be sent "Init" again later.
void MorphingEditor::Init()
{
    if (!GetLayer())
        return;
    initialised_ = true;
    source_.Set(GridNamed("MorphingGrid1"));
    destination_.Set(GridNamed("MorphingGrid2"));
    // Both references must be set before this call: SetFocus comes straight back as "focus
    // changed", and that branch needs OtherGrid to take the focus from the destination.
    if (MorphingGrid* src = SourceGrid())
        src->SetFocus(true);
    lifetime_ = 2.5f;
}

// Keeps the lifetime within 0.5 to 5. An "inc" at 5 asks for 5.5 and is held at 5, so the steps of
// 0.5 simply stop at the ends.
void MorphingEditor::SetLifetime(float seconds)
{
    // The clamp would let NaN through; an infinite time clamps like any other.
    if (!std::isnan(seconds))
        lifetime_ = math::Clamp(0.5f, 5.0f, seconds);
}

// Makes the check box show a value the editor has set itself, as after a load. A missing layer or
// box is passed over, and the editor's own value still holds.
void MorphingEditor::SendToCheckBox(const char* name, bool on)
{
    Layer* layer = GetLayer();
    GUI::Widget* box = layer ? layer->getWidget(name) : nullptr;
    if (box)
        box->AcceptMessage(Message("SetState", on ? "1" : "0"));
}

void MorphingEditor::SetSourceFading(bool on)
{
    sourceFading_ = on;
    SendToCheckBox("SrcFading", on);
}

void MorphingEditor::SetFlipH(bool on)
{
    flipH_ = on;
    SendToCheckBox("FlipH", on);
}

void MorphingEditor::SetFlipV(bool on)
{
    flipV_ = on;
    SendToCheckBox("FlipV", on);
}

void MorphingEditor::SetTimeSmoothing(bool on)
{
    timeSmoothing_ = on;
    SendToCheckBox("TimeSmoothing", on);
}

// Dispatches on the publisher text. The exact names are tested before the "grid" prefix, and the
// check box states come late because only they need the data as a number.
void MorphingEditor::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    const std::string data = message.getData();
    if (publisher == "Init") {
        Init();
        return;
    }
    if (publisher == "move tex selector") {
        MorphingGrid* grid = GridNamed(data);
        Layer* selectorLayer = Core::gui.getLayer("MorphTexSelectionLayer");
        GUI::Widget* selector = selectorLayer ? selectorLayer->getWidget("TexSelector") : nullptr;
        if (grid && selector) {
            // Centres the selector on the grid's picture: a picture 200 wide and a selector 120
            // wide give an offset of (200 - 120) / 2 = 40.
            const IRect& picture = grid->PictureRect();
            selector->setPosition(IPoint(picture.x + (picture.width - selector->GetWidth()) / 2,
                                         picture.y + (picture.height - selector->GetHeight()) / 2));
        }
        return;
    }
    if (publisher == "set focus") {
        if (MorphingGrid* grid = GridNamed(data))
            grid->SetFocus(true);
        return;
    }
    if (publisher == "focus changed") {
        MorphingGrid* grid = GridNamed(data);
        // A grid sends this message when it loses focus too. Acting only on a focused grid ends
        // the exchange: taking the focus from the other grid sends one more message, which stops
        // at this test.
        if (grid && grid->IsFocused()) {
            focused_.Set(grid);
            MorphingGrid* other = OtherGrid(grid);
            if (other && other->IsFocused())
                other->SetFocus(false);
        }
        return;
    }
    MorphingGrid* focused = FocusedGrid();
    if (publisher == "node click") {
        // The focused grid reports the node it picked, and the other grid highlights the node with
        // the same index. The -1 sent on release travels the same way and clears the highlight.
        if (focused)
            if (MorphingGrid* other = OtherGrid(focused))
                other->AcceptMessage(message);
        return;
    }
    if (publisher == "duplicate grid") {
        if (focused)
            if (MorphingGrid* other = OtherGrid(focused))
                other->CopyFrom(*focused);
        return;
    }
    if (publisher == "node color") {
        // The low 24 bits carry the colour; the OR sets the top byte to full whatever the message
        // held there.
        if (focused)
            focused->SetNodeColor(0xFF000000u | static_cast<std::uint32_t>(message.getIntegerParam()));
        return;
    }
    // Strips "grid" and the one character after it, so "grid add nodes" reaches the focused grid
    // as "add nodes". The length test keeps substr(5) within the text.
    if (publisher.size() >= 5 && publisher.compare(0, 4, "grid") == 0) {
        if (focused)
            focused->AcceptMessage(Message(publisher.substr(5)));
        return;
    }
    if (publisher == "switch test morpher")
        return;
    if (publisher == "escape") {
        Layer* layer = GetLayer();
        // Leaving before storageModified_ is touched keeps the reload pending for an "escape" that
        // does find a handler.
        if (!layer || !layer->GetHandler())
            return;
        // The morphs are reloaded before the handler is told to leave, so whatever runs after the
        // exit already sees the saved ones.
        if (storageModified_) {
            storageModified_ = false;
            MorphMap::Get().Reload(storage_);
        }
        layer->GetHandler()->Invoke(Message("exit morphing editor"));
        return;
    }
    if (publisher == "save") {
        SaveMorpher(data);
        return;
    }
    if (publisher == "init load dlg") {
        FillLoadDialog();
        return;
    }
    if (publisher == "load") {
        LoadMorpher(data);
        return;
    }
    if (publisher == "clear") {
        ClearGrids();
        return;
    }
    if (publisher == "set xmldb") {
        if (data.empty() || data == storage_)
            return;
        // A name that resolves to no path is refused here and the current storage stays in use.
        if (ResolveEditorDatabasePath(data).empty())
            return;
        storage_ = data;
        storageModified_ = false;
        return;
    }
    if (publisher == "lifetime") {
        if (data == "inc")
            SetLifetime(lifetime_ + 0.5f);
        else if (data == "dec")
            SetLifetime(lifetime_ - 0.5f);
        return;
    }
    // The check boxes report their state as a number. The fields are assigned directly because the
    // setters would send "SetState" back to the box that has just spoken.
    const bool state = ParseInt(data) != 0;
    if (publisher == "src fading state") {
        sourceFading_ = state;
        return;
    }
    if (publisher == "fliph state") {
        flipH_ = state;
        return;
    }
    if (publisher == "flipv state") {
        flipV_ = state;
        return;
    }
    if (publisher == "timesmoothing state") {
        timeSmoothing_ = state;
        return;
    }
    if (publisher == "zoom in" || publisher == "zoom out" || publisher == "cliprect left" ||
        publisher == "cliprect right" || publisher == "cliprect down" || publisher == "cliprect up") {
        if (focused)
            focused->AcceptMessage(Message(publisher));
    }
}

Message MorphingEditor::QueryState(const Message& message)
{
    if (message.getPublisher() == "can play")
        return Message("answer", CanPlay() ? 1 : 0);
    if (message.getPublisher() == "current xmldb")
        return Message("answer", storage_);
    return Message();
}

// A morph can play when both grids have a texture and a valid mesh and their triangles join the
// same node indices. Node positions may differ; the connections may not.
bool MorphingEditor::CanPlay()
{
    MorphingGrid* src = SourceGrid();
    MorphingGrid* dst = DestinationGrid();
    if (!src || !dst || src->GetTextureId().empty() || dst->GetTextureId().empty())
        return false;
    if (!src->IsValid() || !dst->IsValid())
        return false;
    // The keys are sorted triples, so "the same three nodes in any order" is equality.
    return src->TriangleKeys() == dst->TriangleKeys();
}

bool MorphingEditor::IsTextureTransparent(const std::string& id)
{
    const std::string plain = MorphingGrid::TextureName(id);
    if (plain.empty())
        return false;
    Render::Texture* texture = Core::resourceManager.GetTexture(plain);
    Core::resourceManager.ReloadTexture(plain);
    if (!texture)
        return false;
    const Render::Image& image = texture->image;
    if (image.bytesPerPixel != 4 || !image.pixels) {
        LogError("Morphing editor: the picture of " + id + " is not 4 bytes a pixel; it counts as not transparent");
        return false;
    }
    // The reload may give the picture its size for the first time.
    const int w = std::min<int>(texture->width > 0 ? texture->width : static_cast<int>(image.width),
                                static_cast<int>(image.width));
    const int h = std::min<int>(texture->height > 0 ? texture->height : static_cast<int>(image.height),
                                static_cast<int>(image.height));
    const unsigned char* pixels = image.pixels.get();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] != 0)
                return false;
    return true;
}

// Fills morpher_ from the grids and also evens out p and q between them, so the nodes themselves
// may change. It does not ask whether the meshes are valid.
bool MorphingEditor::BuildMorpherElement(const std::string& name)
{
    MorphingGrid* src = SourceGrid();
    MorphingGrid* dst = DestinationGrid();
    if (!src || !dst)
        return false;
    // The loops below run over the source's nodes and index the destination with the same i, so a
    // shorter destination would be read past its end. Extra destination nodes are allowed but not
    // written.
    if (dst->Nodes().size() < src->Nodes().size()) {
        LogError("Morphing editor: \"" + name + "\" not saved: the destination grid has fewer nodes than the source");
        return false;
    }
    // Clear drops the children of an earlier build. Attributes stay on the element, which is
    // harmless as each one is set anew below.
    morpher_.Clear();
    morpher_.SetAttribute("name", name);
    morpher_.SetAttribute("src_texture_id", src->GetTextureId());
    morpher_.SetAttribute("dst_texture_id", dst->GetTextureId());
    morpher_.SetAttribute("lifetime", GeneralFloatText(lifetime_));
    morpher_.SetAttribute("source_fading", sourceFading_ ? "1" : "0");
    morpher_.SetAttribute("flip_h", flipH_ ? "1" : "0");
    morpher_.SetAttribute("flip_v", flipV_ ? "1" : "0");
    morpher_.SetAttribute("time_smoothing", timeSmoothing_ ? "1" : "0");
    morpher_.SetAttribute("position", "0,0");
    morpher_.SetAttribute("transparent_src", IsTextureTransparent(src->GetTextureId()) ? "1" : "0");
    morpher_.SetAttribute("transparent_dst", IsTextureTransparent(dst->GetTextureId()) ? "1" : "0");
    std::vector<MorphingGrid::Node>& from = src->Nodes();
    std::vector<MorphingGrid::Node>& to = dst->Nodes();
    // A vertex stores one p and q for both grids. A source pair that is not 0, 0 wins: source
    // (0.1, 0) over destination (0.3, 0.2) leaves both at (0.1, 0). A source of (0, 0) takes the
    // destination's pair instead.
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i].p != 0.0f || from[i].q != 0.0f) {
            to[i].p = from[i].p;
            to[i].q = from[i].q;
        } else if (to[i].p != 0.0f || to[i].q != 0.0f) {
            from[i].p = to[i].p;
            from[i].q = to[i].q;
        }
    }
    for (std::size_t i = 0; i < from.size(); ++i) {
        TiXmlElement vertex("vertex");
        vertex.SetAttribute("index", IntToString(static_cast<int>(i)));
        vertex.SetAttribute("src", PointText(from[i]));
        vertex.SetAttribute("dst", PointText(to[i]));
        if (from[i].p != 0.0f || from[i].q != 0.0f) {
            vertex.SetAttribute("p", GeneralFloatText(from[i].p));
            vertex.SetAttribute("q", GeneralFloatText(from[i].q));
        }
        // InsertEndChild stores a clone, so the local element may go out of scope at the end of
        // each turn.
        morpher_.InsertEndChild(vertex);
    }
    for (const MorphingGrid::Key& key : src->TriangleKeys()) {
        TiXmlElement triangle("triangle");
        triangle.SetAttribute("indices", IntToString(key[0]) + "," + IntToString(key[1]) + "," + IntToString(key[2]));
        morpher_.InsertEndChild(triangle);
    }
    return true;
}

// Deletes the binary counterpart of the storage after the XML has been written. A counterpart
// inside a pack cannot be removed from here, so that case is only logged.
void MorphingEditor::RemoveTwin()
{
    const std::string twin = MorphMap::BinaryName(storage_);
    if (twin.empty())
        return;
    if (PackedFileExists(twin)) {
        LogError("Morphing editor: " + twin + " lies in a pack; the edit will not reach the game while the pack holds it");
        return;
    }
    const std::string path = ResolveDiskPath(twin);
    if (path.empty())
        return;  // no twin on disk
    if (!RemoveFile(path))
        LogError("Morphing editor: could not remove " + path);
}

void MorphingEditor::SaveMorpher(const std::string& name)
{
    if (name.empty())
        return;
    const std::string path = ResolveEditorDatabasePath(storage_);
    if (path.empty())
        return;
    if (!SourceGrid() || !DestinationGrid())
        return;
    storageModified_ = true;
    if (!BuildMorpherElement(name))
        return;
    std::unique_ptr<Xml::TiXmlDocument> document;
    // A storage that does not exist yet is first written with an empty root, so the steps below
    // can load it like any other.
    if (!ResourceFileExists(storage_)) {
        document = std::make_unique<Xml::TiXmlDocument>(storage_.c_str());
        document->InsertEndChild(TiXmlElement("Morphers"));
        if (!WriteFileSafely(path, Print(*document)))
            return;
    }
    document = LoadDocumentDiskFirst(storage_);
    if (!document || !document->RootElement())
        return;
    TiXmlElement* root = document->RootElement();
    // Removes each element of this name, duplicates included, so a save replaces the old morph.
    // The next sibling is fetched first because RemoveChild deletes the child.
    for (TiXmlElement* child = root->FirstChildElement("Morpher"); child;) {
        TiXmlElement* next = child->NextSiblingElement("Morpher");
        const char* childName = child->Attribute("name");
        if (childName && name == childName)
            root->RemoveChild(child);
        child = next;
    }
    root->InsertEndChild(morpher_);
    // The twin goes only after a successful write; if the write fails it is still there.
    if (WriteFileSafely(path, Print(*document)))
        RemoveTwin();
}

// The list is emptied before the storage is examined, so a storage that cannot be read leaves an
// empty list and not the names of the previous one.
void MorphingEditor::FillLoadDialog()
{
    Layer* dialog = Core::gui.getLayer("MorphLoadDlgLayer");
    GUI::Widget* list = dialog ? dialog->getWidget("Morphers") : nullptr;
    if (list)
        list->AcceptMessage(Message("Clear"));
    if (ResolveEditorDatabasePath(storage_).empty())
        return;
    const std::unique_ptr<Xml::TiXmlDocument> document = LoadDocumentDiskFirst(storage_);
    if (!document || !document->RootElement() || !list)
        return;
    for (const TiXmlElement* child = document->RootElement()->FirstChildElement("Morpher"); child;
         child = child->NextSiblingElement("Morpher")) {
        const char* name = child->Attribute("name");
        list->AcceptMessage(Message("Add", name ? name : ""));
    }
}

// Replaces the content of both grids. The storage and the name are checked before anything is
// changed, so an unknown morph leaves the grids as they were.
void MorphingEditor::LoadMorpher(const std::string& name)
{
    MorphingGrid* src = SourceGrid();
    MorphingGrid* dst = DestinationGrid();
    if (name.empty() || !src || !dst || ResolveEditorDatabasePath(storage_).empty())
        return;
    const std::unique_ptr<Xml::TiXmlDocument> document = LoadDocumentDiskFirst(storage_);
    if (!document || !document->RootElement())
        return;
    const TiXmlElement* morpher = document->RootElement()->FirstChildElement("Morpher");
    for (; morpher; morpher = morpher->NextSiblingElement("Morpher")) {
        const char* childName = morpher->Attribute("name");
        if (childName && name == childName)
            break;
    }
    if (!morpher)
        return;
    // Numbers that are not finite or far out of range would be drawn through
    // int casts and saved back as they are.
    bool cleaned = false;
    auto kept = [&cleaned](float v, float fallback) {
        if (std::isfinite(v) && std::fabs(v) <= kNumberLimit)
            return v;
        cleaned = true;
        return fallback;
    };
    // The textures come first because SetTexture rescales the nodes a grid holds. The old nodes
    // are cleared afterwards, and the stored coordinates then enter at the scale of the new
    // pictures.
    src->SetTexture(Xml::ReadString(morpher, "src_texture_id"));
    dst->SetTexture(Xml::ReadString(morpher, "dst_texture_id"));
    // A lifetime out of range, infinite included, is clamped by SetLifetime;
    // only text that is not a number at all falls back.
    float lifetime = morpher->Attribute("lifetime") ? ReadNumber(morpher, "lifetime") : 2.5f;
    if (std::isnan(lifetime)) {
        cleaned = true;
        lifetime = 2.5f;
    }
    SetLifetime(lifetime);
    SetSourceFading(ReadFlag(morpher, "source_fading", false));
    SetFlipH(ReadFlag(morpher, "flip_h", false));
    SetFlipV(ReadFlag(morpher, "flip_v", false));
    SetTimeSmoothing(ReadFlag(morpher, "time_smoothing", true));
    for (MorphingGrid* grid : {src, dst}) {
        grid->SetSelection(-1);
        grid->Nodes().clear();
    }
    // A vertex gets its index from its place in the file; the "index" attribute is not read.
    // Reading ends at the first child that is not a vertex, so the vertices must precede the
    // triangles.
    for (const TiXmlElement* vertex = morpher->FirstChildElement(); vertex && vertex->ValueStr() == "vertex";
         vertex = vertex->NextSiblingElement()) {
        MorphingGrid::Node node;
        node.p = kept(ReadNumber(vertex, "p"), 0.0f);
        node.q = kept(ReadNumber(vertex, "q"), 0.0f);
        ReadPoint(vertex, "src", node.x, node.y);
        node.x = kept(node.x, 0.0f);
        node.y = kept(node.y, 0.0f);
        src->Nodes().push_back(node);
        // The same node object goes on to the destination with new x and y, which gives both grids
        // the same p and q.
        ReadPoint(vertex, "dst", node.x, node.y);
        node.x = kept(node.x, 0.0f);
        node.y = kept(node.y, 0.0f);
        dst->Nodes().push_back(node);
    }
    if (cleaned)
        LogError("Morphing editor: a number of " + name + " that is not finite or out of range reads as 0 " +
                 "(a lifetime as 2.5)");
    const int count = static_cast<int>(src->Nodes().size());
    // Ordered pairs in a set make a side shared by two triangles one edge: triangles 0,1,2 and
    // 0,2,3 have six sides but give five edges.
    std::set<std::pair<int, int>> edges;
    for (const TiXmlElement* triangle = morpher->FirstChildElement("triangle"); triangle;
         triangle = triangle->NextSiblingElement("triangle")) {
        const std::vector<std::string> parts = SplitString(Xml::ReadString(triangle, "indices"), ',', true);
        int v[3] = {0, 0, 0};
        bool ok = parts.size() >= 3;
        for (int k = 0; ok && k < 3; ++k)
            ok = ParseIndex(parts[k], v[k]) && v[k] >= 0 && v[k] < count;
        if (!ok) {
            LogError("Morphing editor: a \"triangle\" of " + name + " (line " + IntToString(triangle->Row()) +
                     ") is not three node indices; it adds no edges");
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const int a = v[k], b = v[(k + 1) % 3];
            if (a != b)
                edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    // AppendEdge does not rebuild anything, so one Validate after the last edge builds the
    // triangles and judges the mesh.
    for (MorphingGrid* grid : {src, dst}) {
        grid->Edges().clear();
        for (const auto& e : edges)
            grid->AppendEdge(e.first, e.second);
        grid->Validate();
    }
}

// Takes both grids back to the four corner nodes and the full view; the textures stay.
// AddCornerNodes appends, so the nodes must be cleared before it, and BuildTriangles then drops
// the triangles of the old mesh.
void MorphingEditor::ClearGrids()
{
    for (MorphingGrid* grid : {SourceGrid(), DestinationGrid()}) {
        if (!grid)
            continue;
        grid->ResetView();
        grid->Edges().clear();
        grid->Nodes().clear();
        grid->AddCornerNodes();
        grid->BuildTriangles();
    }
}

// The lifetime is printed relative to the source grid's client area, so it follows that grid and
// is left out when there is none.
void MorphingEditor::Draw()
{
    Render::BindFont("arial");
    Render::PrintText(420.0f, 19.0f, "Current XML storage: " + storage_, 1.0f, 2);
    if (MorphingGrid* src = SourceGrid()) {
        const IRect& client = src->ClientRect();
        const float x = static_cast<float>(client.x + 55);
        const float top = static_cast<float>(client.y + client.height);
        Render::PrintText(x, top + 21.0f, "Lifetime:", 1.0f, 2);
        Render::PrintText(x, top + 3.0f, GeneralFloatText(lifetime_), 1.0f, 2);
    }
}
