// The morphing editor on a layer of its own in a temporary working folder:
// its commands, the morpher it writes and reads, the storage file and its
// ".bin" twin, and the editors' database name rule.

#include "gui/stock_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/FileAccess.h"
#include "foundation/MessageFunc.h"
#include "foundation/SafeWrite.h"
#include "game/decorations/MorphMap.h"
#include "game/decorations/Morpher.h"
#include "gui/SmoothButton.h"
#include "gui/StaticText.h"
#include "support/FileText.h"
#include "tools/editors/EditorDatabase.h"
#include "tools/editors/EditorOffers.h"
#include "tools/editors/MorphingEditor.h"
#include "tools/editors/MorphingGrid.h"

namespace {

using files_test::LogCapture;

// Writes to a vector owned by the fixture, so the messages can still be read after the layer has
// dropped its handler. The vector must outlive the handler.
class Recorder : public MessageFunc {
public:
    explicit Recorder(std::vector<std::string>& seen) : seen_(seen) {}
    void Invoke(const Message& message) override { seen_.push_back(message.getPublisher()); }

private:
    std::vector<std::string>& seen_;
};

// Reads the bytes unchanged, in binary mode. A file that cannot be opened gives an empty string.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The editor and its two grids share layer "L" and work together by widget name. Tests send the
// editor commands and then look at the grids, the storage file on disk, the shared MorphMap, and
// the messages the layer's handler saw.
class MorphingEditorTest : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // The factory has to know the editors' widgets before LoadControls meets their names in
        // the XML.
        for (const auto& offer : EditorWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        AddPicture("opaque", 40, 20);
        AddPicture("clear", 30, 30, [](int, int) { return 0x00FFFFFFu; });
        // One opaque texel in the corner, at x 29, is enough to make the picture not transparent,
        // and a scan that stops one column short would miss it.
        AddPicture("dot", 30, 30, [](int x, int y) { return x == 29 && y == 0 ? 0xFF000000u : 0u; });
        LoadControls(
            "<MorphingEditor name=\"MorphingEditor\"/>"
            "<MorphingGrid name=\"MorphingGrid1\"><clientrect x=\"0\" y=\"0\" width=\"220\" height=\"120\"/>"
            "<background texture=\"#opaque\"/></MorphingGrid>"
            "<MorphingGrid name=\"MorphingGrid2\"><clientrect x=\"300\" y=\"0\" width=\"220\" height=\"120\"/>"
            "<background texture=\"#clear\"/></MorphingGrid>"
            "<CheckBox name=\"SrcFading\"/><CheckBox name=\"FlipH\"/><CheckBox name=\"FlipV\"/>"
            "<CheckBox name=\"TimeSmoothing\"/>");
        // The load dialog is a layer of its own, so it comes from a second file; the editor fills
        // its list box from the other layer.
        std::ofstream(dir_ / "dialog.xml", std::ios::binary)
            << "<Layers><Layer name=\"MorphLoadDlgLayer\"><Controls><ListBox name=\"Morphers\"/></Controls></Layer>"
               "</Layers>";
        Core::gui.LoadLayers("dialog.xml");
        Core::gui.getLayer("L")->SetHandler(std::make_unique<Recorder>(handled_));
        editor().AcceptMessage(Message("Init"));
        // The morph map is shared by the whole program, so it is emptied here and again in
        // TearDown to keep tests apart.
        MorphMap::Get().Clear();
    }
    void TearDown() override
    {
        SetSafeWriteFaultHook(nullptr);
        MorphMap::Get().Clear();
        StockTest::TearDown();
    }
    MorphingEditor& editor() { return Get<MorphingEditor>("MorphingEditor"); }
    MorphingGrid& source() { return Get<MorphingGrid>("MorphingGrid1"); }
    MorphingGrid& destination() { return Get<MorphingGrid>("MorphingGrid2"); }
    // A valid fan of five nodes on both grids.
    void MakeMeshes()
    {
        // A grid begins with its four corners as nodes 0 to 3, so the added one is node 4. (15, 8)
        // is inside both the 40 x 20 and the 30 x 30 picture, and joining it to the corners gives
        // four triangles.
        for (MorphingGrid* grid : {&source(), &destination()}) {
            grid->SetMode(0);
            MorphingGrid::Node n;
            n.x = 15;
            n.y = 8;
            grid->AddNode(n);
            grid->AutoEdges();
            ASSERT_TRUE(grid->IsValid());
        }
    }
    void Command(const std::string& publisher, const std::string& data = "")
    {
        editor().AcceptMessage(Message(publisher, data));
    }
    // Parses the file again on every call, so a test sees what is on disk and not what the editor
    // holds in memory.
    std::unique_ptr<TiXmlDocument> Storage(const std::string& name = "MorphersDB.xml")
    {
        auto document = std::make_unique<TiXmlDocument>();
        EXPECT_TRUE(document->LoadFile((dir_ / name).c_str())) << name;
        return document;
    }
    std::vector<std::string> handled_;
};

TEST_F(MorphingEditorTest, InitFocusesTheSourceGridAndCommandsReachTheFocusedGrid)
{
    EXPECT_EQ(editor().FocusedGrid(), &source());
    EXPECT_TRUE(source().IsFocused());
    Command("set focus", "MorphingGrid2");
    EXPECT_EQ(editor().FocusedGrid(), &destination());
    EXPECT_FALSE(source().IsFocused());
    Command("grid zoom in");
    // Zooming in multiplies by 0.8. The value 0.64 further down is 0.8 x 0.8, so just two of the
    // commands took effect: "gridx" and the bare "grid" did nothing, and "zoom in" works without
    // the prefix.
    EXPECT_NEAR(destination().GetZoom(), 0.8f, 1e-6f);
    Command("gridx");  // five characters: an empty command
    Command("grid");
    Command("zoom in");
    EXPECT_NEAR(destination().GetZoom(), 0.64f, 1e-6f);
    EXPECT_EQ(source().GetZoom(), 1.0f);
    // The mode changes only on the focused grid; the source keeps its 5.
    Command("grid add nodes");
    EXPECT_EQ(destination().GetMode(), 0);
    EXPECT_EQ(source().GetMode(), 5);
    Command("node click", "");
    // The highlight is checked on the source, which does not have the focus: a click on a node in
    // one grid shows its partner in the other.
    editor().AcceptMessage(Message("node click", 3));
    EXPECT_EQ(source().GetHighlight(), 3);
    // The colour comes without alpha and is made opaque: 0x123456 becomes 0xFF123456.
    editor().AcceptMessage(Message("node color", 0x123456));
    EXPECT_EQ(destination().GetNodeColor(), 0xFF123456u);
    Command("set focus", "SrcFading");  // not a grid
    EXPECT_EQ(editor().FocusedGrid(), &destination());
}

TEST_F(MorphingEditorTest, SavesReplaceTheirNameAndGoLast)
{
    MakeMeshes();
    Command("lifetime", "inc");
    // The second "A" removes the first one and is added at the end, so the order turns from A, B
    // into B, A. A save under an empty name adds nothing.
    Command("save", "A");
    Command("save", "B");
    Command("save", "A");
    Command("save", "");
    const auto document = Storage();
    const TiXmlElement* root = document->RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "Morphers");
    std::vector<std::string> names;
    for (const TiXmlElement* m = root->FirstChildElement("Morpher"); m; m = m->NextSiblingElement("Morpher"))
        names.push_back(m->Attribute("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(editor().IsStorageModified());
}

TEST_F(MorphingEditorTest, TheMorpherIsWrittenInItsFixedForm)
{
    MakeMeshes();
    // p is set on one grid and q on the other, so the saved morpher is right only if the two grids
    // are merged before writing.
    source().Nodes()[4].p = 0.25f;
    destination().Nodes()[1].q = -0.5f;
    // One step of 0.5 from the starting 2.5 gives the 3 expected below.
    Command("lifetime", "inc");
    Command("src fading state", "1");
    Command("timesmoothing state", "0");
    // A state that is no number counts as off, hence flip_h=0 below.
    Command("fliph state", "x");
    Command("save", "M");
    const auto document = Storage();
    const TiXmlElement* m = document->RootElement()->FirstChildElement("Morpher");
    ASSERT_NE(m, nullptr);
    std::vector<std::string> attributes;
    for (const TiXmlAttribute* a = m->FirstAttribute(); a; a = a->Next())
        attributes.push_back(std::string(a->Name()) + "=" + a->Value());
    EXPECT_EQ(attributes, (std::vector<std::string>{"name=M", "src_texture_id=#opaque", "dst_texture_id=#clear",
                                                    "lifetime=3", "source_fading=1", "flip_h=0", "flip_v=0",
                                                    "time_smoothing=0", "position=0,0", "transparent_src=0",
                                                    "transparent_dst=1"}));
    std::vector<std::string> vertices, triangles;
    for (const TiXmlElement* v = m->FirstChildElement("vertex"); v; v = v->NextSiblingElement("vertex")) {
        // A vertex has p and q only if at least one of them is not zero, so nodes 0, 2 and 3 give
        // shorter lines than 1 and 4.
        std::string line = std::string(v->Attribute("index")) + " " + v->Attribute("src") + " " + v->Attribute("dst");
        if (v->Attribute("p"))
            line += std::string(" ") + v->Attribute("p") + " " + v->Attribute("q");
        vertices.push_back(line);
    }
    for (const TiXmlElement* t = m->FirstChildElement("triangle"); t; t = t->NextSiblingElement("triangle"))
        triangles.push_back(t->Attribute("indices"));
    // The destination's 30 x 30 texels against the source's 40 x 20.
    EXPECT_EQ(vertices, (std::vector<std::string>{"0 0,0,0 0,0,0", "1 39,0,0 29,0,0 0 -0.5", "2 39,19,0 29,29,0",
                                                  "3 0,19,0 0,29,0", "4 15,8,0 15,8,0 0.25 0"}));
    // These are the four triangles around node 4. Indices rise within each triangle and the
    // triangles are sorted, so the same mesh is written the same way each time.
    EXPECT_EQ(triangles, (std::vector<std::string>{"0,1,4", "0,3,4", "1,2,4", "2,3,4"}));
    // The path parameters were synchronised on the grids too.
    EXPECT_EQ(destination().Nodes()[4].p, 0.25f);
    EXPECT_EQ(source().Nodes()[1].q, -0.5f);
    // Vertices come before the triangles.
    EXPECT_STREQ(m->FirstChildElement()->Value(), "vertex");
}

TEST_F(MorphingEditorTest, TransparencyReadsTheFreshPictureWithinItsSize)
{
    EXPECT_TRUE(MorphingEditor::IsTextureTransparent("#clear"));
    EXPECT_FALSE(MorphingEditor::IsTextureTransparent("#dot"));
    EXPECT_FALSE(MorphingEditor::IsTextureTransparent("opaque"));
}

TEST_F(MorphingEditorTest, APictureWithoutASizeKeepsTheGridsSize)
{
    LogCapture log;
    // The unknown id is kept, but a size of zero would ruin the mesh, so the grid stays at the 30
    // x 30 of "#clear".
    destination().AcceptMessage(Message("change texture", "#no_such_picture"));
    EXPECT_EQ(destination().GetTextureId(), "#no_such_picture");
    EXPECT_EQ(destination().ImageWidth(), 30);
    EXPECT_EQ(destination().ImageHeight(), 30);
    EXPECT_EQ(log.Count("has no size; the grid keeps its size"), 1);
    // The name works without its "#" as well. The source shrinks from 40 x 20 to 30 x 30, and
    // corner 2 moves from x 39 to 29.
    source().AcceptMessage(Message("change texture", "clear"));
    EXPECT_EQ(source().ImageWidth(), 30);
    EXPECT_EQ(source().Nodes()[2].x, 29.0f);  // the corners follow the new size
}

TEST_F(MorphingEditorTest, LifetimeStaysWithinHalfASecondAndFive)
{
    // Ten steps of 0.5 from 2.5 would reach 7.5, and twenty down from 5 would reach -5. Both runs
    // have to stop at their limit.
    for (int i = 0; i < 10; ++i)
        Command("lifetime", "inc");
    EXPECT_EQ(editor().GetLifetime(), 5.0f);
    for (int i = 0; i < 20; ++i)
        Command("lifetime", "dec");
    EXPECT_EQ(editor().GetLifetime(), 0.5f);
    // A word other than "inc" and "dec" changes nothing.
    Command("lifetime", "more");
    EXPECT_EQ(editor().GetLifetime(), 0.5f);
}

TEST_F(MorphingEditorTest, LoadingReadsFlagsLifetimesNodesAndEdges)
{
    std::ofstream(dir_ / "MorphersDB.xml", std::ios::binary) << R"(<Morphers>
<Morpher name="a" src_texture_id="#clear" dst_texture_id="#opaque" source_fading="1" time_smoothing="yes" lifetime="9">
  <vertex index="7" src="10,20,7" dst="1" p="x"/><vertex src="0,0" dst="29,0" q="0.5"/>
  <vertex src="5,5" dst="5,5"/><vertex src="9,1" dst="9,1"/>
  <triangle indices="0,1,2"/><triangle indices="2,1,3"/><triangle indices="0,1,9"/><triangle indices="1,2"/>
</Morpher>
<Morpher name="b" lifetime="none" flip_v="true"/>
<Morpher name="c" time_smoothing="1"/>
</Morphers>)";
    LogCapture log;
    Command("load", "a");
    // The checks below follow the odd values of "a". Lifetime 9 is cut to 5, and "yes" does not
    // count as true while "1" does. The vertex's index="7" is ignored, since position in the file
    // decides, so it becomes node 0.
    EXPECT_EQ(source().GetTextureId(), "#clear");
    EXPECT_EQ(source().ImageWidth(), 30);
    EXPECT_EQ(editor().GetLifetime(), 5.0f);
    EXPECT_TRUE(editor().GetSourceFading());
    EXPECT_FALSE(editor().GetTimeSmoothing());
    EXPECT_TRUE(Get<GUI::CheckButton>("SrcFading").GetState());
    EXPECT_FALSE(Get<GUI::CheckButton>("TimeSmoothing").GetState());
    ASSERT_EQ(source().Nodes().size(), 4u);
    EXPECT_EQ(source().Nodes()[0].x, 10.0f);
    EXPECT_EQ(source().Nodes()[0].y, 20.0f);
    // The third coordinate, 7, is dropped. A missing coordinate reads as 0, so dst="1" becomes (1,
    // 0).
    EXPECT_EQ(source().Nodes()[0].z, 0.0f);
    EXPECT_EQ(destination().Nodes()[0].x, 1.0f);
    EXPECT_EQ(destination().Nodes()[0].y, 0.0f);
    EXPECT_EQ(destination().Nodes()[1].q, 0.5f);
    for (MorphingGrid* grid : {&source(), &destination()}) {
        std::vector<std::pair<int, int>> edges;
        for (const auto& e : grid->Edges())
            edges.push_back({e.lo, e.hi});
        // Triangle 0,1,2 gives three edges; 2,1,3 shares edge 1-2 and adds two more. The index 9
        // does not exist and "1,2" is too short, so those two triangles add nothing and give the
        // two log lines.
        EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}}));
    }
    EXPECT_EQ(log.Count("it adds no edges"), 2);

    Command("load", "b");
    // "none" reads as 0 and is raised to 0.5. Attributes that are absent go back to their defaults
    // and do not keep the values of "a": smoothing on, fading off.
    EXPECT_EQ(editor().GetLifetime(), 0.5f);
    EXPECT_TRUE(editor().GetFlipV());
    EXPECT_TRUE(editor().GetTimeSmoothing());
    EXPECT_FALSE(editor().GetSourceFading());
    // A morpher without vertices leaves the grids empty, and an empty mesh cannot be played.
    EXPECT_TRUE(source().Nodes().empty());
    EXPECT_FALSE(editor().CanPlay());
    // The step moves the lifetime to 1, so the 2.5 after loading "c" is the default for a missing
    // attribute and not a leftover.
    Command("lifetime", "inc");
    Command("load", "c");
    EXPECT_EQ(editor().GetLifetime(), 2.5f);
    // An unknown name leaves the editor as it was.
    Command("load", "none");
    EXPECT_EQ(editor().GetLifetime(), 2.5f);
}

// A lifetime out of range is clamped to 0.5 .. 5 whatever its size: huge and
// infinite times load as 5, hugely negative ones as 0.5.
TEST_F(MorphingEditorTest, FarLifetimesClampToTheirRange)
{
    // 1e30 still fits a float, -1e40 does not, and the infinities are no finite numbers; each is
    // clamped by its sign. The last two cases show that 4.5 passes unchanged and 0.25 is raised.
    const std::pair<const char*, float> cases[] = {
        {"1e30", 5.0f}, {"inf", 5.0f}, {"-1e40", 0.5f}, {"-inf", 0.5f}, {"4.5", 4.5f}, {"0.25", 0.5f}};
    std::string storage = "<Morphers>";
    for (size_t i = 0; i < std::size(cases); ++i)
        storage += "<Morpher name=\"m" + std::to_string(i) + "\" lifetime=\"" + cases[i].first + "\"/>";
    std::ofstream(dir_ / "MorphersDB.xml", std::ios::binary) << storage << "</Morphers>";
    LogCapture log;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The step moves the lifetime away from the last result where it can, so a load that did
        // nothing would show: after "-1e40" it goes from 0.5 to 1 before "-inf" has to bring it
        // back.
        Command("lifetime", "inc");
        Command("load", "m" + std::to_string(i));
        EXPECT_EQ(editor().GetLifetime(), cases[i].second) << cases[i].first;
    }
    EXPECT_EQ(log.Count("not finite or out of range"), 0);
}

// Numbers that are not finite or far out of range read as 0 (a lifetime as
// 2.5), so they are neither drawn through int casts nor saved back.
TEST_F(MorphingEditorTest, FarNumbersInTheStorageReadAsZeroAndAreNotSavedBack)
{
    std::ofstream(dir_ / "MorphersDB.xml", std::ios::binary) << R"(<Morphers>
<Morpher name="a" src_texture_id="#clear" dst_texture_id="#opaque" lifetime="nan">
  <vertex src="inf,20" dst="1e30,nan" p="nan" q="inf"/><vertex src="0,0" dst="29,0" p="-1e39"/>
  <vertex src="5,5" dst="5,5" q="2"/><vertex src="9,1" dst="9,1"/>
  <triangle indices="0,1,2"/><triangle indices="2,1,3"/>
</Morpher>
</Morphers>)";
    LogCapture log;
    // Moves the lifetime off its starting 2.5, so that value below can only come from reading
    // "nan".
    Command("lifetime", "inc");
    Command("load", "a");
    // The morpher has several such numbers, but a load reports them in one line.
    EXPECT_EQ(log.Count("not finite or out of range"), 1);
    EXPECT_EQ(editor().GetLifetime(), 2.5f);
    ASSERT_EQ(source().Nodes().size(), 4u);
    EXPECT_EQ(source().Nodes()[0].x, 0.0f);
    // Each coordinate is judged on its own: "inf,20" loses its x and keeps its y.
    EXPECT_EQ(source().Nodes()[0].y, 20.0f);
    EXPECT_EQ(source().Nodes()[0].p, 0.0f);
    EXPECT_EQ(source().Nodes()[0].q, 0.0f);
    EXPECT_EQ(source().Nodes()[1].p, 0.0f);
    // An ordinary value among the bad ones is kept.
    EXPECT_EQ(source().Nodes()[2].q, 2.0f);
    EXPECT_EQ(destination().Nodes()[0].x, 0.0f);
    EXPECT_EQ(destination().Nodes()[0].y, 0.0f);
    source().Draw();
    destination().Draw();

    Command("save", "b");
    const std::string text = Read("MorphersDB.xml");
    ASSERT_NE(text.find("name=\"b\""), std::string::npos) << text;
    // The search begins at "b", because the file still holds "a" with its original "nan" and
    // "inf". "e+" would catch a huge number written with an exponent.
    for (const char* bad : {"nan", "inf", "e+"})
        EXPECT_EQ(text.find(bad, text.find("name=\"b\"")), std::string::npos) << bad << " in " << text;

    // NaN compares false with both limits, so clamping by comparison alone would let it through;
    // the setter has to catch it separately.
    editor().SetLifetime(NAN);
    EXPECT_EQ(editor().GetLifetime(), 2.5f);
}

TEST_F(MorphingEditorTest, TheLoadDialogListsTheStorage)
{
    MakeMeshes();
    Command("save", "first");
    Command("save", "second");
    Command("init load dlg");
    // The cast to a reference throws if the widget is not a text list, so a wrong type ends the
    // test here.
    const auto& list = dynamic_cast<GUI::TextList&>(*Core::gui.getLayer("MorphLoadDlgLayer")->getWidget("Morphers"));
    EXPECT_EQ(list.GetItems(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(editor().QueryState(Message("can play")).getIntegerParam(), 1);
    // Clearing goes back to the four corner nodes without a valid mesh, so playing is no longer
    // offered.
    Command("clear");
    EXPECT_EQ(source().Nodes().size(), 4u);
    EXPECT_FALSE(source().IsValid());
    EXPECT_EQ(editor().QueryState(Message("can play")).getIntegerParam(), 0);
}

TEST_F(MorphingEditorTest, ASaveIntoFewerDestinationNodesIsRefused)
{
    MakeMeshes();
    // Source node 4 has lost its partner, so its vertex would have no dst. The save must stop
    // before it touches the disk, which is why no storage file exists afterwards.
    destination().Nodes().pop_back();
    LogCapture log;
    Command("save", "A");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "MorphersDB.xml"));
    EXPECT_EQ(log.Count("fewer nodes"), 1);
}

TEST_F(MorphingEditorTest, StorageNamesFollowTheRule)
{
    LogCapture log;
    // In turn: a step to the parent folder, an absolute path, a wrong extension, an empty name, a
    // climb out through a subfolder, and a drive.
    for (const char* refused : {"../x.xml", "/tmp/x.xml", "x.txt", "", "a/../../x.xml", "C:x.xml"})
        EXPECT_EQ(ResolveEditorDatabasePath(refused), "") << refused;
    // The explicit length keeps the zero byte in the string; a plain literal would end at "a".
    // This is the seventh refusal.
    EXPECT_EQ(ResolveEditorDatabasePath(std::string("a\0.xml", 6)), "");
    EXPECT_EQ(log.Count("refused"), 7);
    // The extension is compared without regard to case, and the file need not exist.
    EXPECT_EQ(ResolveEditorDatabasePath("New.XML"), "New.XML");
    std::filesystem::create_directory(dir_ / "Sub");
    std::ofstream(dir_ / "Sub/Old.xml") << "<Morphers/>";
    // A backslash counts as a separator, and an existing file is returned in its spelling on disk.
    // For a new file only the folder can be matched, so "new.xml" stays as given.
    EXPECT_EQ(ResolveEditorDatabasePath("sub\\old.xml"), "Sub/Old.xml");
    EXPECT_EQ(ResolveEditorDatabasePath("sub/new.xml"), "Sub/new.xml");

    Command("set xmldb", "../x.xml");
    // A refused name leaves the current storage in use.
    EXPECT_EQ(editor().GetStorage(), "MorphersDB.xml");
    MakeMeshes();
    Command("save", "A");
    Command("set xmldb", "MorphersDB.xml");  // the current name keeps the flag
    EXPECT_TRUE(editor().IsStorageModified());
    // The flag belongs to the storage in use, so changing to another file resets it, even though
    // "A" was saved before.
    Command("set xmldb", "Sub/Other.xml");
    EXPECT_FALSE(editor().IsStorageModified());
    EXPECT_EQ(editor().QueryState(Message("current xmldb")).getData(), "Sub/Other.xml");
    Command("save", "B");
    ASSERT_TRUE(std::filesystem::exists(dir_ / "Sub/Other.xml"));
}

TEST_F(MorphingEditorTest, StorageIsReadFromDiskTheLocalisedCopyFirst)
{
    LogCapture log;
    std::filesystem::create_directory(dir_ / "de");
    std::ofstream(dir_ / "Db.xml") << "<Plain/>";
    std::ofstream(dir_ / "de/Db.xml") << "<German/>";
    std::ofstream(dir_ / "Bad.xml") << "<Plain";
    std::ofstream(dir_ / "Empty.xml");
    // Gives "-" both for no document and for a document without a root, so the checks can treat
    // the two alike.
    auto root = [](const std::unique_ptr<TiXmlDocument>& d) {
        return d && d->RootElement() ? std::string(d->RootElement()->Value()) : std::string("-");
    };
    EXPECT_EQ(root(LoadDocumentDiskFirst("db.XML")), "Plain");
    {
        // The language folder is set for this block only. The German copy wins where there is one;
        // "Bad.xml" has none, so the plain file is read, and it fails to parse.
        files_test::LanguageFolder german("de/");
        EXPECT_EQ(root(LoadDocumentDiskFirst("Db.xml")), "German");
        EXPECT_EQ(root(LoadDocumentDiskFirst("Bad.xml")), "-");
    }
    EXPECT_EQ(root(LoadDocumentDiskFirst("Empty.xml")), "-");
    EXPECT_EQ(root(LoadDocumentDiskFirst("None.xml")), "-");
    // Three loads gave no root, but only two of them count as parsing errors.
    EXPECT_EQ(log.Count("Error while parsing XML-file"), 2);
}

TEST_F(MorphingEditorTest, EscapeReloadsTheSavedMorphsPastAStaleTwin)
{
    MakeMeshes();
    std::ofstream(dir_ / "MorphersDB.xml", std::ios::binary)
        << "<Morphers><Morpher name=\"A\" src_texture_id=\"opaque\" dst_texture_id=\"clear\" position=\"0,0\" lifetime=\"1\">"
           "<vertex src=\"0,0\" dst=\"0,0\"/><vertex src=\"39,0\" dst=\"29,0\"/><vertex src=\"0,19\" dst=\"0,29\"/>"
           "<triangle indices=\"0,1,2\"/></Morpher></Morphers>";
    // Loading the XML also writes the ".bin" twin. It now holds the old "A" with one triangle, so
    // three vertices.
    MorphMap::Get().Load("MorphersDB.xml");
    ASSERT_TRUE(std::filesystem::exists(dir_ / "MorphersDB.bin"));
    ASSERT_NE(MorphMap::Get().Find("A"), nullptr);
    ASSERT_EQ(MorphMap::Get().Find("A")->GetVertexCount(), 3);

    // A failed write leaves the file and the twin.
    const std::string before = Read(dir_ / "MorphersDB.xml");
    // The hook fails the write at its "rename" step, when the new contents have not yet taken the
    // place of the file. Since the old XML stays, its twin is still correct and has to stay too.
    SetSafeWriteFaultHook([](const char* step) { return std::string(step) != "rename"; });
    Command("save", "A");
    SetSafeWriteFaultHook(nullptr);
    EXPECT_EQ(Read(dir_ / "MorphersDB.xml"), before);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "MorphersDB.bin"));

    // A successful save removes the twin; if it stayed, the next load could take the old morph
    // from it.
    Command("save", "A");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "MorphersDB.bin"));
    // Escape tells the layer's handler, reloads the map from the storage and clears the flag. The
    // change from 3 vertices to 12 shows that the new XML was read, and the reload writes a new
    // twin.
    Command("escape");
    EXPECT_EQ(handled_, (std::vector<std::string>{"exit morphing editor"}));
    EXPECT_FALSE(editor().IsStorageModified());
    ASSERT_NE(MorphMap::Get().Find("A"), nullptr);
    EXPECT_EQ(MorphMap::Get().Find("A")->GetVertexCount(), 12);  // four triangles of three vertices
    EXPECT_TRUE(std::filesystem::exists(dir_ / "MorphersDB.bin"));

    // Without a handler nothing happens, not even the reload.
    Command("save", "B");
    // The flag still set and "B" missing from the map show that the reload depends on a handler
    // being there.
    Core::gui.getLayer("L")->SetHandler(nullptr);
    Command("escape");
    EXPECT_TRUE(editor().IsStorageModified());
    EXPECT_EQ(MorphMap::Get().Find("B"), nullptr);
}

}  // namespace
