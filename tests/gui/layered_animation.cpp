// Layered animations: the scene of "mults.xml", its script "mult.lua", the
// player and the drawing in the viewport under the background.

#include "stock_support.h"
#include "widget_support.h"

#include <tinyxml.h>

#include <limits>

#include "gui/LayeredAnimation.h"
#include "gui/layered_animation_bindings.h"
#include "particles/EffectLibrary.h"
#include "render/Texture.h"

namespace {

using guitest::Events;
using stocktest::Lines;

// A solid colour whatever the pixel, so that any other colour found over the background was drawn
// by something else.
uint32_t Blue(int, int) { return 0xFF0000FFu; }

// Records what the layer does with it as "<what> <name>".
class Recorder : public LayerObject {
public:
    // The name is a member of the base class, so it is assigned in the body; an initialiser list
    // cannot name it.
    explicit Recorder(const std::string& objectName) { name = objectName; }
    void Draw() override { Events().Add("draw " + name); }
    void Update(float) override { Events().Add("update " + name); }
    void OnHide() override { Events().Add("hide " + name); }
    void OnShow() override { Events().Add("show " + name); }
};

// The statement outside the functions records when the file itself runs, which tells running the
// script apart from calling its functions.
const char* kRecordingScript =
    "Record('file')\n"
    "function AnimationReset() Record('reset') end\n"
    "function AnimationInit() Record('init') end\n"
    "function AnimationDo(dt) Record('do ' .. dt) end\n";

// Puts a scene and its script into the test's folder, lets a widget load them by the Upload
// message and drives the player through Core::kernel. Scripts and Recorder objects report to the
// same event list, so the expected lines show their order among each other.
class LayeredAnimations : public stocktest::StockTest {
protected:
    static void SetUpTestSuite()
    {
        // The state comes first, as both registrations work on Lua_MainState.
        guitest::EnsureLuaState();
        RegisterValueScriptClasses(Lua_MainState);
        RegisterLayeredAnimationScriptApi(Lua_MainState);
    }

    void SetUp() override
    {
        StockTest::SetUp();
        // Before any loading looks the id up.
        AddPicture("MultBackground", 256, 256, Blue);
        // The subtitle is a global that scripts change, so each test starts from a fresh one.
        sceneSubtitle = SceneSubtitle();
        // The script a test gets by default; one that needs another overwrites the file before its
        // Upload.
        Write("mult.lua", kRecordingScript);
        Events().Take();
    }

    void TearDown() override
    {
        // The library is a single instance for the whole program, so effects read by one test
        // would otherwise be there in the next.
        EffectLibrary::Instance().Clear();
        StockTest::TearDown();
    }

    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    // The set is called Scene, and that is also the Lua global through which the scripts reach the
    // layers and objects.
    void WriteScene(const std::string& layers) const
    {
        Write("mults.xml", "<Mults><LayerSet name='Scene'>" + layers + "</LayerSet></Mults>");
    }

    // Makes a new widget and sends the message that loads its scene. A widget from an earlier call
    // is destroyed only after the new one has been built, and references returned for it end
    // there.
    LayeredAnimation& Upload()
    {
        widget_ = std::make_unique<LayeredAnimation>("Mult");
        widget_->AcceptMessage(Message("Upload"));
        return *widget_;
    }

    // Needs an earlier Upload, since the set exists only once the scene is loaded.
    AnimLayer& SceneLayer(const std::string& name) const
    {
        AnimLayer* layer = widget_->GetSet()->getLayer(name);
        EXPECT_NE(layer, nullptr) << name;
        return *layer;
    }

    static void Lua(const std::string& chunk) { Lua_DoString(chunk); }

    // Runs the player for one frame, as the controller manager does.
    static void Frame(float dt)
    {
        // A new controller waits as pending until it is attached, so this has to come before
        // Update for a player made since the last frame to get its first step.
        Core::kernel.AttachPending();
        Core::kernel.Update(dt);
    }

    // Declared ahead of widget_ and so destroyed after it, which keeps the log open while the
    // widget goes.
    guitest::LogCapture log_;
    std::unique_ptr<LayeredAnimation> widget_;
};

TEST_F(LayeredAnimations, LoadingRunsTheScriptThenResetInitReset)
{
    WriteScene("<Layer name='back'/>");
    LayeredAnimation& w = Upload();
    // The file runs before any of its functions is called, and AnimationReset runs both before and
    // after AnimationInit.
    EXPECT_EQ(Events().Take(), (Lines{"file", "reset", "init", "reset"}));
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_TRUE(w.IsUploaded());
    ASSERT_NE(w.GetPlayer(), nullptr);
    // The player exists from loading on but stands still until the Play message.
    EXPECT_TRUE(w.GetPlayer()->paused);
    EXPECT_EQ(w.GetPlayer()->name, "LayeredAnimationPlayer");
    EXPECT_EQ(w.GetPosition(), IPoint(70, 520));

    // Once loaded, never read again.
    Write("mult.lua", "Record('again')");
    // Two layers now, where the loaded scene has one. The size of 1 below shows that the second
    // Upload used what was already in memory.
    WriteScene("<Layer name='a'/><Layer name='b'/>");
    w.AcceptMessage(Message("Release"));
    EXPECT_FALSE(w.IsUploaded());
    w.AcceptMessage(Message("Upload"));
    EXPECT_TRUE(w.IsUploaded());
    EXPECT_TRUE(Events().Take().empty());
    EXPECT_EQ(w.GetSet()->layers.size(), 1u);

    // Calls AnimationReset alone; neither the file nor AnimationInit runs again.
    w.AcceptMessage(Message("Reset"));
    EXPECT_EQ(Events().Take(), (Lines{"reset"}));
}

TEST_F(LayeredAnimations, BeforeTheFirstUploadNothingHappens)
{
    LayeredAnimation w("Mult");
    for (const char* message : {"Play", "Stop", "Reset", "Release"})
        w.AcceptMessage(Message(message));
    EXPECT_EQ(w.GetPlayer(), nullptr);
    // No player may have been handed to the controller manager either.
    EXPECT_FALSE(Core::kernel.HasPending());
    w.DrawTree();
    EXPECT_EQ(Pixel(400, 400) & 0xFFFFFFu, 0u);
    EXPECT_TRUE(Events().Take().empty());
    // The scene query is answered even before loading, while an unknown one gets a message with an
    // empty publisher.
    EXPECT_EQ(w.QueryState(Message("GetCurrentScene")).getPublisher(), "SceneNumber");
    EXPECT_EQ(w.QueryState(Message("Other")).getPublisher(), "");
}

TEST_F(LayeredAnimations, HiddenLayersAdvanceButDoNotDrawAndAreToldOnce)
{
    WriteScene("<Layer name='front'/><Layer name='back'/>");
    LayeredAnimation& w = Upload();
    SceneLayer("front").objects.push_back(std::make_unique<Recorder>("f"));
    SceneLayer("back").objects.push_back(std::make_unique<Recorder>("b"));
    // Drops the four lines that loading recorded.
    Events().Take();

    w.Draw();
    // An object hears that it is shown at the first draw of its visible layer, just ahead of being
    // drawn itself. The layers go in file order.
    EXPECT_EQ(Events().Take(), (Lines{"show f", "draw f", "show b", "draw b"}));
    Lua("Scene.back.layer.isVisible = false");
    w.Draw();
    w.Draw();
    // The script's change takes effect at the next draw. The hidden layer is told once, although
    // two draws follow.
    EXPECT_EQ(Events().Take(), (Lines{"draw f", "hide b", "draw f"}));

    Frame(0.25f);  // paused
    EXPECT_TRUE(Events().Take().empty());
    w.AcceptMessage(Message("Play"));
    Frame(0.25f);
    // The hidden layer's object advances too, and the objects come before the script's
    // AnimationDo. The step 0.25 is exact in binary, so it prints as written.
    EXPECT_EQ(Events().Take(), (Lines{"update f", "update b", "do 0.25"}));
    w.AcceptMessage(Message("Stop"));
    Frame(0.25f);
    EXPECT_TRUE(Events().Take().empty());

    Lua("Scene.back.layer.isVisible = true");
    w.Draw();
    EXPECT_EQ(Events().Take(), (Lines{"draw f", "show b", "draw b"}));
}

TEST_F(LayeredAnimations, PicturesCentreOnTheirSizeAndAPathPictureAtEachShow)
{
    AddPicture("laPicture", 16, 8);
    Core::resourceManager.UploadGroup("stock");
    // Four bytes for each of the 64 x 32 pixels, all opaque white.
    std::vector<unsigned char> pixels(64 * 32 * 4, 0xFF);
    ASSERT_TRUE(Render::WritePngBgraBottomUp(dir_ / "file.png", 64, 32, pixels.data()));
    // Three kinds of picture: one by resource id, marked by "#", one by file path, and one without
    // a texture that states its own size.
    WriteScene("<Layer name='back'><Texture name='id' texture='#laPicture'/><Texture name='file' texture='file.png'/>"
               "<Texture name='box' width='10' height='6'/></Layer>");
    LayeredAnimation& w = Upload();
    auto& id = dynamic_cast<LoTexture&>(*SceneLayer("back").getObject("id"));
    auto& file = dynamic_cast<LoTexture&>(*SceneLayer("back").getObject("file"));
    auto& box = *SceneLayer("back").getObject("box");
    EXPECT_TRUE(id.IsResourceId());
    // Half of 16 x 8 gives (8, 4), and half of the box's 10 x 6 gives (5, 3).
    EXPECT_EQ(std::make_pair(id.x, id.y), std::make_pair(8.0f, 4.0f));
    EXPECT_EQ(std::make_pair(box.x, box.y), std::make_pair(5.0f, 3.0f));
    EXPECT_EQ(file.GetTexture(), nullptr);  // loaded when its layer is shown

    // The first draw shows the layer, which loads the file; only then is its size of 64 x 32 known
    // and the centre (32, 16) set.
    w.Draw();
    ASSERT_NE(file.GetTexture(), nullptr);
    EXPECT_EQ(std::make_pair(file.x, file.y), std::make_pair(32.0f, 16.0f));
    // Moved by script so that the next show can be seen to centre the picture again: x ends at 32,
    // not at 1.
    Lua("Scene.back.file.x = 1");
    Lua("Scene.back.layer.isVisible = false");
    w.Draw();
    EXPECT_FALSE(file.IsShown());
    // Hiding releases the upload but keeps the texture object, which the next show uploads again.
    EXPECT_FALSE(file.GetTexture()->uploaded);
    Lua("Scene.back.layer.isVisible = true");
    w.Draw();
    EXPECT_TRUE(file.GetTexture()->uploaded);
    EXPECT_EQ(file.x, 32.0f);

    for (const char* command : {"WrapH", "WrapV", "Additive"})
        file.Command(command);
    EXPECT_TRUE(file.IsMirroredX() && file.IsMirroredY() && file.IsAdditive());
    // Puts the blending back to normal after Additive.
    file.Command("Alpha");
    EXPECT_FALSE(file.IsAdditive());
}

TEST_F(LayeredAnimations, SceneTableFromTheFile)
{
    Write("fx.xml", "<Effects version='2'><Effect name='Spark'><ParticleSystem name='s' texture='dot.png' "
                    "numOfParticles='5' lifeInitial='1'/></Effect></Effects>");
    // Read before the scene, so that the effect named Spark can be found when the scene asks for
    // it.
    ASSERT_TRUE(EffectLibrary::Instance().ReadXmlFile("fx.xml", "Common"));
    // The texture without a name and the unknown element are dropped. The effect whose name the
    // library does not know stays as an object with nothing to play. The second layer holds an
    // object called "layer", the very key under which a layer's table keeps the layer itself.
    WriteScene("<Layer name='back'><Texture name='box' width='10' height='6'/><Texture width='1'/>"
               "<Unknown name='u'/><Effect name='fx' effect='Spark'/><Effect name='none' effect='NoSuchEffect'/>"
               "<Symbol name='sym' startFrame='3'/></Layer>"
               "<Layer name='odd'><Texture name='layer' width='2' height='2'/></Layer>");
    Upload();
    EXPECT_EQ(widget_->GetSet()->name, "Scene");
    AnimLayer& back = SceneLayer("back");
    Lines names;
    for (const auto& object : back.objects)
        names.push_back(object->name);
    EXPECT_EQ(names, (Lines{"box", "fx", "none", "sym"}));
    EXPECT_NE(dynamic_cast<LoSymbol*>(back.getObject("sym")), nullptr);
    EXPECT_EQ(widget_->GetSet()->getLayer("nothing"), nullptr);

    // The colour is changed through a local variable, so the script must get a reference to the
    // object's colour and not a copy. Unknown names have to read as nil instead of raising an
    // error.
    Lua("Scene.odd.layer.angle = 45\n"
        "Scene.back.box.angle = 30\n"
        "local c = Scene.back.box.color\n"
        "c.r = 10\n"
        "Scene.back.layer.x = 7\n"
        "Scene.back.layer:getObject('sym').isVisible = false\n"
        "missing = Scene.back.nothing == nil and Scene.back.layer:getObject('nothing') == nil\n");
    // The object wins over the layer for the key "layer": the angle of 45 lands on the texture.
    EXPECT_FLOAT_EQ(SceneLayer("odd").getObject("layer")->angle, 45.0f);
    EXPECT_FLOAT_EQ(SceneLayer("odd").x, 0.0f);
    EXPECT_FLOAT_EQ(back.getObject("box")->angle, 30.0f);
    EXPECT_EQ(back.getObject("box")->color.r, 10);
    EXPECT_FLOAT_EQ(back.x, 7.0f);
    EXPECT_FALSE(back.getObject("sym")->isVisible);
    EXPECT_TRUE(Bind::cast<bool>(Bind::globals(Lua_MainState)["missing"]));

    auto& fx = dynamic_cast<LoEffect&>(*back.getObject("fx"));
    auto& none = dynamic_cast<LoEffect&>(*back.getObject("none"));
    EXPECT_NE(fx.GetEffect(), nullptr);
    EXPECT_EQ(none.GetEffect(), nullptr);
    // Finish drops the running effect and Reset makes a new one. For the object with the unknown
    // effect a Reset still leaves nothing.
    fx.Command("Finish");
    EXPECT_EQ(fx.GetEffect(), nullptr);
    fx.Command("Reset");
    EXPECT_NE(fx.GetEffect(), nullptr);
    none.Command("Reset");
    EXPECT_EQ(none.GetEffect(), nullptr);
}

TEST_F(LayeredAnimations, SymbolFramesAndTheirCells)
{
    TiXmlElement element("Symbol");
    element.SetAttribute("startFrame", 5);
    LoSymbol symbol(element);
    EXPECT_EQ(symbol.GetCurrentFrame(), 5);
    // A second is 0.7 of a cycle and a cycle has 40 frames, so 0.5 / 0.7 seconds add 20 to the
    // start frame 5.
    symbol.Update(0.5f / 0.7f);  // half a cycle: 20 frames on
    EXPECT_EQ(symbol.GetCurrentFrame(), 25);

    // Cells from the sheet's top row; v counts from the bottom of the texture.
    const float cellU = 52 / 1024.0f, cellV = 52 / 512.0f;
    // The sheet has 19 cells in a row. Frame 44 is 2 * 19 + 6, so column 6 of row 2, which lies
    // between 2 and 3 cells below the top edge. The middle case gives its cells as plain numbers:
    // 0.05078125 is 52 / 1024 and 0.1015625 is 52 / 512.
    const struct {
        int frame;
        FRect uv;
    } cases[] = {
        {5, FRect(5 * cellU, 6 * cellU, 1.0f - cellV, 1.0f)},            // column 5 of row 0
        {19, FRect(0.0f, 0.05078125f, 1.0f - 0.203125f, 1.0f - 0.1015625f)},  // column 0 of row 1
        {44, FRect(6 * cellU, 7 * cellU, 1.0f - 3 * cellV, 1.0f - 2 * cellV)},
    };
    for (const auto& c : cases) {
        const FRect uv = LoSymbol::CellUV(c.frame);
        EXPECT_FLOAT_EQ(uv.xStart, c.uv.xStart) << c.frame;
        EXPECT_FLOAT_EQ(uv.xEnd, c.uv.xEnd) << c.frame;
        EXPECT_FLOAT_EQ(uv.yStart, c.uv.yStart) << c.frame;
        EXPECT_FLOAT_EQ(uv.yEnd, c.uv.yEnd) << c.frame;
    }

    // A scene file's start frame at the int limit: off the sheet, but counted
    // without overflowing.
    element.SetAttribute("startFrame", std::numeric_limits<int>::max());
    LoSymbol far(element);
    // Would add 36 frames to the largest int; the sum has to stay at that value instead of
    // wrapping to a negative frame.
    far.Update(0.9f / 0.7f);
    EXPECT_EQ(far.GetCurrentFrame(), std::numeric_limits<int>::max());
    // Row 113025455 times 52 / 512 puts v near -11.5 million, well inside the bound.
    EXPECT_GT(LoSymbol::CellUV(far.GetCurrentFrame()).yStart, -1e9f);
}

TEST_F(LayeredAnimations, SubtitlesFollowTheScene)
{
    // The numbers do not simply become the id: 8 and 9 change places and 30 stands for "Scene_3a".
    // 0, 11 and -1 have no text and give an empty id.
    const struct {
        int scene;
        const char* id;
    } cases[] = {{1, "Scene_1"}, {7, "Scene_7"}, {8, "Scene_9"}, {9, "Scene_8"}, {10, "Scene_10"},
                 {30, "Scene_3a"}, {0, ""}, {11, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(SceneTextId(c.scene), c.id) << c.scene;

    WriteScene("<Layer name='back'/>");
    LayeredAnimation& w = Upload();
    Lua("SetIdTextScene(8, 10, 20)\nSetAlpha(0)\nSetSpeed(7)");
    EXPECT_EQ(sceneSubtitle.scene, 8);
    EXPECT_EQ(IPoint(sceneSubtitle.x, sceneSubtitle.y), IPoint(10, 20));
    EXPECT_EQ(sceneSubtitle.alpha, 0);
    EXPECT_EQ(sceneSubtitle.speed, 7);
    const Message answer = w.QueryState(Message("GetCurrentScene"));
    EXPECT_EQ(answer.getPublisher(), "SceneNumber");
    EXPECT_EQ(answer.getIntegerParam(), 8);

    w.Draw();
    // Scene 8 asks for the id "Scene_9". No text table is loaded here, so the log line shows which
    // id the draw looked up.
    EXPECT_EQ(log_.Count("Not found text: Scene_9"), 1);
    Lua("SetIdTextScene(0, 0, 0)");
    w.Draw();
    // The shorter search text would match any scene id, so a count still at 1 means that scene 0
    // looked nothing up.
    EXPECT_EQ(log_.Count("Not found text: Scene_"), 1);
}

TEST_F(LayeredAnimations, TheSubtitleDrawsAtItsPlaceUnderItsAlpha)
{
    // One text under "Scene_9", the id that scene 8 stands for, in the columns Id, Style and
    // English.
    Write("texts.xml",
          "<?xml version='1.0'?><Workbook xmlns='urn:schemas-microsoft-com:office:spreadsheet' "
          "xmlns:ss='urn:schemas-microsoft-com:office:spreadsheet'><Worksheet ss:Name='T'><Table>"
          "<Row><Cell><Data ss:Type='String'>Id</Data></Cell><Cell><Data ss:Type='String'>Style</Data></Cell>"
          "<Cell><Data ss:Type='String'>English</Data></Cell></Row>"
          "<Row><Cell><Data ss:Type='String'>Scene_9</Data></Cell><Cell><Data ss:Type='String'>font=default "
          "align=left</Data></Cell><Cell><Data ss:Type='String'>WWWW</Data></Cell></Row></Table></Worksheet>"
          "</Workbook>");
    ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("texts.xml"));
    Core::resourceManager.UploadGroup("stock");
    WriteScene("<Layer name='back'/>");
    LayeredAnimation& w = Upload();
    // Lit pixels of the text over the blue background near (10, 20).
    const auto litAt = [] {
        int lit = 0;
        // Looks at a box of 55 x 35 pixels around the text's place, all of it over the blue
        // background, so a pixel that is not blue belongs to the text.
        for (int y = 15; y < 50; ++y)
            for (int x = 5; x < 60; ++x)
                lit += (Pixel(x, y) & 0xFFFFFFu) != 0x0000FFu;
        return lit;
    };
    Lua("SetIdTextScene(8, 10, 20)\nSetAlpha(0)");
    w.Draw();
    EXPECT_EQ(litAt(), 0);
    Lua("SetAlpha(255)");
    w.Draw();
    // A loose bound: the text has to be visible, while the exact number of pixels is left open.
    EXPECT_GT(litAt(), 20);
    Lua("SetIdTextScene(9, 10, 20)");  // "Scene_8": not in the table, nothing drawn
    w.Draw();
    EXPECT_EQ(litAt(), 0);
}

TEST_F(LayeredAnimations, ScriptErrorsAreLoggedAndPlayGoesOn)
{
    // Lua globals outlive a test, so the two functions are set to nil; otherwise those of an
    // earlier script could still be called. The missing AnimationInit then fails during loading
    // and the missing AnimationDo at each frame.
    Write("mult.lua", "AnimationInit = nil\nAnimationDo = nil\nfunction AnimationReset() Record('reset') end\n");
    WriteScene("<Layer name='back'/>");
    LayeredAnimation& w = Upload();
    EXPECT_EQ(log_.Count("LUA Error calling [Mult]"), 1);
    Core::kernel.AttachPending();
    w.AcceptMessage(Message("Play"));
    for (int i = 0; i < 3; ++i)
        Core::kernel.Update(0.1f);
    // One error for each of the three updates: a failing script does not stop the player. During
    // loading the message carried the widget's name, here the brackets are empty.
    EXPECT_EQ(log_.Count("LUA Error calling []"), 3);
    // The second reset still follows the AnimationInit that failed between the two.
    EXPECT_EQ(Events().Take(), (Lines{"reset", "reset"}));
}

// The controller manager reaches the player by its name; the failures it
// reports after loading still carry its own empty name.
TEST_F(LayeredAnimations, ThePlayerIsNamedForTheControllerManager)
{
    WriteScene("<Layer name='back'/>");
    LayeredAnimation& w = Upload();
    w.AcceptMessage(Message("Play"));
    Frame(0.25f);
    EXPECT_EQ(Events().Take().back(), "do 0.25");

    // Works by the same name that the player was given at loading, and no AnimationDo may come
    // until it is resumed.
    Core::kernel.PauseController("LayeredAnimationPlayer");
    Frame(0.1f);
    EXPECT_TRUE(Events().Take().empty());
    Core::kernel.ResumeController("LayeredAnimationPlayer");
    Lua("AnimationDo = nil");
    Frame(0.1f);
    EXPECT_EQ(log_.Count("LUA Error calling []"), 1);

    Core::kernel.KillController("LayeredAnimationPlayer");
    Frame(0.1f);
    // The widget outlives its player and must see null after the kill, not a pointer to the
    // destroyed one.
    EXPECT_EQ(w.GetPlayer(), nullptr);
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);
}

TEST_F(LayeredAnimations, WidgetAndPlayerMayGoInEitherOrder)
{
    WriteScene("<Layer name='back'/>");
    Upload().AcceptMessage(Message("Play"));
    Frame(0.1f);
    ASSERT_EQ(Core::kernel.GetActiveCount(), 1u);
    widget_.reset();  // the player is left finished and never touches the set
    Frame(0.1f);
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);
    Events().Take();

    // Now the other order: the controllers go first and the widget stays.
    LayeredAnimation& w = Upload();
    Core::kernel.Clear();  // as at shutdown
    EXPECT_EQ(w.GetPlayer(), nullptr);
    // There is no player left to start, so the message must do no harm, and the widget still draws
    // its own set.
    w.AcceptMessage(Message("Play"));
    w.Draw();
}

// The scene table holds the objects themselves: once their widget is gone a
// script must not reach them through it.
TEST_F(LayeredAnimations, ADestroyedWidgetTakesItsSceneTableAlong)
{
    WriteScene("<Layer name='back'><Texture name='box' width='4' height='4'/></Layer>");
    const auto sceneSeen = [] {
        // The comparison comes first and stops the expression, so the table is indexed only when
        // Scene is not nil.
        Lua("Record(Scene == nil and 'none' or 'box at ' .. Scene.back.box.x)");
        return Events().Take();
    };
    Upload();
    auto second = std::make_unique<LayeredAnimation>("Mult2");
    second->AcceptMessage(Message("Upload"));  // its table replaces the first one's
    // A box of width 4 is centred at x 2, so 3 marks the second widget's table as the one that is
    // read.
    second->GetSet()->layers[0]->objects[0]->x = 3.0f;
    Events().Take();

    // Scene holds the second widget's table by now, so the first one must leave the global alone
    // when it goes.
    widget_.reset();
    EXPECT_EQ(sceneSeen(), (Lines{"box at 3"})) << "the table of the widget still there stays";
    second.reset();
    EXPECT_EQ(sceneSeen(), (Lines{"none"}));

    // A global the script has put there since is the script's.
    Upload();
    Lua("Scene = 'mine'");
    Events().Take();
    // The global no longer holds the widget's table, so the string has to survive.
    widget_.reset();
    Lua("Record(tostring(Scene))");
    EXPECT_EQ(Events().Take(), (Lines{"mine"}));
}

TEST_F(LayeredAnimations, TheSceneDrawsInItsViewportUnderTheBackground)
{
    Core::resourceManager.UploadGroup("stock");
    // Takes green and blue out of the box's white, which makes it red and tells it apart from the
    // blue background and the black screen.
    Write("mult.lua", "function AnimationReset() end\n"
                      "function AnimationInit() local c = Scene.back.box.color c.g = 0 c.b = 0 end\n");
    // As large as the viewport, and centred it fills it, so each point inside is red unless the
    // background covers it.
    WriteScene("<Layer name='back'><Texture name='box' width='500' height='340'/></Layer>");
    Upload().DrawTree();
    // The viewport is 500 x 340 at (150, 28) from the top: rows 232 .. 571 from the bottom.
    const uint32_t red = 0xFF0000u, blue = 0x0000FFu, black = 0u;
    // The point (200, 244) lies in the viewport and also within the 256 x 256 background, and it
    // is blue: the background is drawn over the scene. At (300, 244), past the background's right
    // edge, the box shows. The black points lie just outside the viewport, as (400, 580) above row
    // 571 and (400, 225) below row 232.
    const struct {
        int x, y;
        uint32_t rgb;
    } cases[] = {{400, 400, red}, {645, 240, red}, {100, 400, black}, {400, 580, black},
                 {400, 225, black}, {200, 244, blue}, {50, 50, blue}, {300, 244, red}};
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y) & 0xFFFFFFu, c.rgb) << c.x << "," << c.y;
}

}  // namespace
