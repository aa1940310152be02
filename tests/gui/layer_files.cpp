/*
 * Writes small layer files into the test's folder, loads them through the global Core::gui and
 * checks what came of them: registered layers, their widgets, log lines and message boxes. Scripts
 * and probe widgets report to one shared list, Events(), and Take hands over its entries and
 * empties it, so a test that cares for later events takes the earlier ones first. Normal and
 * alternative layers are registered apart under the same names, and the tests reach them through
 * GetLayer with a flag or through getLayer, which follows the switch. The last test loads a real
 * file from the sample folder instead.
 */
#include "widget_support.h"

#include "app/LuaHandlerFunc.h"
#include "foundation/MessageBoxSink.h"
#include "render/LoadStep.h"
#include "render/ResourceManagerImpl.h"

using guitest::Events;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LayerFiles : public guitest::LayerFileTest {
protected:
    // Included files and Script handlers run in Lua, so the state has to be there before the first
    // test loads a layer file.
    static void SetUpTestSuite() { guitest::EnsureLuaState(); }

    // Passes false for the alternative flag, so the result does not hang on the switch that
    // getLayer follows.
    Layer* Normal(const std::string& name) { return Core::gui.GetLayer(name, false); }
};

TEST_F(LayerFiles, IncludesRunBeforeAnyLayerInDocumentOrder)
{
    WriteFile("first.lua", "Record('include first')");
    WriteFile("second.lua", "Record('include second')");
    // The second include stands after the layer, yet its event must come before "made w": includes
    // are run in a pass of their own, ahead of the layers. The empty include between them adds no
    // event.
    WriteFile("layers.xml", "<Layers>"
                            "<include>first.lua</include>"
                            "<Layer name='Main'><Controls><Probe name='w'/></Controls></Layer>"
                            "<include/>"
                            "<include>second.lua</include>"
                            "</Layers>");
    Core::gui.LoadLayers("layers.xml");
    EXPECT_THAT(Events().Take(), ElementsAre("include first", "include second", "made w"));
    EXPECT_EQ(LogCount("Loading layers.xml"), 1);
    EXPECT_TRUE(Core::gui.IsLayerLoaded("Main"));
}

TEST_F(LayerFiles, LayerAttributesAndChildren)
{
    WriteFile("layers.xml", "<root><Layer name='Main' angle='12.5' inputTransparent='1' alternative='false'>"
                            "<position x='30' y='-4'/>"
                            "<Resource><other>skipped</other><group>Menu</group><group>Common</group>"
                            "<other>Extra</other><group/></Resource>"
                            "<Script>OnMain</Script>"
                            "<Unknown/>"
                            "</Layer></root>");
    Core::gui.LoadLayers("layers.xml");
    Layer* layer = Normal("Main");
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->angle, 12.5f);
    EXPECT_TRUE(layer->IsInputTransparent());
    EXPECT_FALSE(layer->IsAlternative());
    EXPECT_EQ(layer->position, math::Vector3(30, -4, 0));
    // The file sets no centre, so this is the value a new layer starts with; only the position was
    // read from the file.
    EXPECT_EQ(layer->centre, math::Vector3(400, 300, 0));
    // The walk starts at the first group and from there takes siblings of any tag. "skipped"
    // stands before that group and is left out, "Extra" stands after it and is kept although its
    // tag is other. The empty group at the end gives a log line in place of a name.
    EXPECT_THAT(layer->GetResourceGroups(), ElementsAre("Menu", "Common", "Extra"));
    EXPECT_EQ(LogCount("Layer Main: resource group without a name"), 1);
    // A Script element has to yield the Lua kind of handler, and the cast gives null for any other
    // kind. The check below must stop the test before the pointer is used.
    auto* handler = dynamic_cast<LuaHandlerFunc*>(layer->GetHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetFunctionName(), "OnMain");
    EXPECT_EQ(layer->GetBackground(), nullptr);
    EXPECT_TRUE(layer->IsAllowDeinit());
}

TEST_F(LayerFiles, HandlerElementsAndTheirAbsence)
{
    // Three cases: a Handler element gives a handler that is not a Lua one, a Script without text
    // gives none and is logged, and a layer with neither gives none.
    WriteFile("layers.xml", "<root>"
                            "<Layer name='Plain'><Handler/></Layer>"
                            "<Layer name='Empty'><Script></Script></Layer>"
                            "<Layer name='None'/>"
                            "</root>");
    Core::gui.LoadLayers("layers.xml");
    ASSERT_NE(Normal("Plain")->GetHandler(), nullptr);
    // The cast gives null for a null pointer too, so this line tells something only because the
    // one before has made sure that there is a handler.
    EXPECT_EQ(dynamic_cast<LuaHandlerFunc*>(Normal("Plain")->GetHandler()), nullptr);
    EXPECT_EQ(Normal("Empty")->GetHandler(), nullptr);
    EXPECT_EQ(LogCount("Layer Empty: Script without a function name"), 1);
    EXPECT_EQ(Normal("None")->GetHandler(), nullptr);
}

TEST_F(LayerFiles, DuplicateLayerIsShownAndTheFirstStays)
{
    // Has to exist before the load, since the boxes are shown while the file is being read.
    MessageBoxRecorder boxes;
    // A name may be used once among the normal layers and once among the alternative ones. Of the
    // four layers called Main the second and the fourth break that, which gives two boxes, while
    // the third loads beside the first.
    WriteFile("layers.xml", "<root>"
                            "<Layer name='Main'><Controls><Probe name='first'/></Controls></Layer>"
                            "<Layer name='Main'><Controls><Probe name='second'/></Controls></Layer>"
                            "<Layer name='Main' alternative='true'><Controls><Probe name='alt'/></Controls></Layer>"
                            "<Layer name='Main' alternative='true'/>"
                            "</root>");
    Core::gui.LoadLayers("layers.xml");
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Error!");
    EXPECT_EQ(boxes.Shown()[0].text, "Слой Main уже загружен!");
    EXPECT_EQ(boxes.Shown()[1].text, "Альтернативный слой Main уже загружен!");
    // The alternative's message spells "слой" with a small letter, so this search does not match
    // it and each text counts once.
    EXPECT_EQ(LogCount("Слой Main уже загружен!"), 1);
    EXPECT_EQ(LogCount("Альтернативный слой Main уже загружен!"), 1);
    EXPECT_NE(Normal("Main")->getWidget("first"), nullptr);
    // The refused layer's widgets must not end up in the layer that keeps the name.
    EXPECT_EQ(Normal("Main")->getWidget("second"), nullptr);
    EXPECT_NE(Core::gui.GetLayer("Main", true)->getWidget("alt"), nullptr);
}

// Damaged numbers far outside the screen: the trees' sums must stay in range
// however the mouse moves, and each number stops at the layout limit.
TEST_F(LayerFiles, HugeCoordinatesAreHeldAtTheLayoutLimit)
{
    // Most of these numbers do not fit an int, and -2147483648 is the lowest one that does, which
    // cannot be negated without overflow. Each number is held by its own sign: 99999999999 becomes
    // the limit and -99999999999 becomes minus the limit, for sizes as well as for positions.
    WriteFile("layers.xml", "<root><Layer name='Far' angle='90'><position x='99999999999' y='-99999999999'/>"
                            "<Controls><Probe name='w'><position x='777777777777705' y='-2147483648'"
                            " width='99999999999' height='-99999999999'/></Probe></Controls></Layer></root>");
    Core::gui.LoadLayers("layers.xml");
    Layer* layer = Normal("Far");
    ASSERT_NE(layer, nullptr);
    GUI::Widget* widget = layer->getWidget("w");
    ASSERT_NE(widget, nullptr);
    const int limit = GUI::Widget::kLayoutLimit;
    EXPECT_EQ(widget->GetRect(), IRect(limit, -limit, limit, -limit));
    EXPECT_EQ(layer->position, math::Vector3(float(limit), float(-limit), 0.0f));
    // The angle of 90 brings the rotation into the sums, and the two corner points add a further
    // limit to those of the layer and the widget. The calls carry no expectation of their own;
    // they have to come through without an overflow.
    for (const IPoint& p : {IPoint(-3, 0), IPoint(limit, -limit), IPoint(-limit, limit)}) {
        layer->MouseDown(p);
        layer->MouseMove(p);
        layer->MouseUp(p);
        layer->MouseDoubleClick(p);
    }
}

TEST_F(LayerFiles, AnAngleThatIsNoNumberReadsAsNone)
{
    // The third text looks like an ordinary number but exceeds the range of a double. A NaN or
    // infinite angle would spread through sine and cosine into the mapped mouse points.
    for (const char* angle : {"nan", "inf", "-1e999"}) {
        SCOPED_TRACE(angle);
        WriteFile("layers.xml", std::string("<root><Layer name='Turned' angle='") + angle
                                    + "'><Controls><Probe name='w'><position x='5' y='5' width='10' height='10'/>"
                                      "</Probe></Controls></Layer></root>");
        // From the second round on a layer named Turned is already registered. LoadLayers would
        // refuse it as a duplicate, while a reload puts the new one in its place.
        Core::gui.ReloadLayers("layers.xml");
        Layer* layer = Normal("Turned");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->angle, 0.0f);
        // With an angle of 0 and no position the mapping changes nothing, so (7, 8) stays as it is
        // and falls into the widget, which spans 5 to 15 both ways.
        EXPECT_EQ(layer->ToLayerPoint(IPoint(7, 8)), IPoint(7, 8));
        EXPECT_TRUE(layer->MouseDown(IPoint(7, 8)));
    }
    // One line for each of the three rounds.
    EXPECT_EQ(LogCount("Layer Turned: the angle is not a number"), 3);
}

TEST_F(LayerFiles, MissingLayerIsLoggedByGetLayerOnly)
{
    // Asked before getLayer, whose log line also contains the name and would spoil the count of 0.
    EXPECT_FALSE(Core::gui.IsLayerLoaded("Nope"));
    EXPECT_EQ(LogCount("Nope"), 0);
    EXPECT_EQ(Core::gui.getLayer("Nope"), nullptr);
    EXPECT_EQ(LogCount("Слой Nope не найден!"), 1);
}

TEST_F(LayerFiles, NestedControlsAndAnUnknownTypeSkippedWithItsSubtree)
{
    // Mystery is not a registered type, so it is lost together with lostChild, although that one
    // is a Probe. Its sibling mid2, which comes later, must still load with the right parent.
    WriteFile("layers.xml",
              "<root><Layer name='Main'><Controls>"
              "<Probe name='top'><position x='10' y='20' width='100' height='100'/>"
              "  <Controls><Probe name='mid'><Controls><Probe name='leaf'/></Controls></Probe>"
              "    <Mystery name='lost'><Controls><Probe name='lostChild'/></Controls></Mystery>"
              "    <Probe name='mid2'/></Controls></Probe>"
              "<Probe name='top'/>"
              "<Probe/>"
              "</Controls></Layer></root>");
    Core::gui.LoadLayers("layers.xml");
    Layer* layer = Normal("Main");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(LogCount("Unknown widget type: Mystery"), 1);
    EXPECT_EQ(layer->getWidget("lost"), nullptr);
    EXPECT_EQ(layer->getWidget("lostChild"), nullptr);

    // The layer's list is flat and in document order, each parent ahead of its children. Each
    // entry is written as name<parent>layer, so "leaf<mid>Main" is leaf under mid, and empty
    // brackets mark a top-level widget.
    std::vector<std::string> order;
    for (const auto& widget : layer->GetWidgets())
        order.push_back(widget->GetName() + "<" + widget->GetParentName() + ">" + widget->GetLayerName());
    EXPECT_THAT(order, ElementsAre("top<>Main", "mid<top>Main", "leaf<mid>Main", "mid2<top>Main", "top<>Main",
                                   "<>Main"));
    GUI::Widget* top = layer->getWidget("top");
    EXPECT_EQ(top, layer->GetWidgets()[0].get());  // the first of a name keeps it
    EXPECT_THAT(top->GetChildren(), ElementsAre(layer->getWidget("mid"), layer->getWidget("mid2")));
    EXPECT_EQ(layer->getWidget("leaf")->GetParent(), layer->getWidget("mid"));
    // A widget without a name is in the list, as the last entry above shows, but cannot be looked
    // up by the empty name.
    EXPECT_EQ(layer->getWidget(""), nullptr);
}

TEST_F(LayerFiles, BrokenFilesAndNamelessLayersRegisterNothing)
{
    MessageBoxRecorder boxes;
    WriteFile("ran.lua", "Record('ran')");
    // The Layer is never closed, so the document fails to parse as a whole. The include in front
    // of the fault must not run either, which the empty event list shows.
    WriteFile("broken.xml", "<root><include>ran.lua</include><Layer name='Broken'></root>");
    WriteFile("nameless.xml", "<root><Layer><Controls><Probe name='x'/></Controls></Layer><Layer name=''/></root>");
    Core::gui.LoadLayers("broken.xml");
    Core::gui.LoadLayers("missing.xml");
    Core::gui.LoadLayers("nameless.xml");
    EXPECT_THAT(Events().Take(), IsEmpty());
    EXPECT_FALSE(Core::gui.IsLayerLoaded("Broken"));
    EXPECT_FALSE(Core::gui.IsLayerLoaded(""));
    // A missing name attribute and an empty one count alike, hence two lines, and the probe inside
    // the first layer is never made.
    EXPECT_EQ(LogCount("nameless.xml: a Layer without a name is not loaded"), 2);
    // One box each for broken.xml and missing.xml; the nameless layers are logged without a box.
    EXPECT_EQ(boxes.Shown().size(), 2u);  // the file loader's own reports
}

TEST_F(LayerFiles, LoadStepAfterEachLayerElement)
{
    int steps = 0;
    Core::SetLoadStepHook([&steps] { ++steps; });
    WriteFile("layers.xml", "<root><Layer name='A'/><include/><Layer/><Layer name='B'/></root>");
    Core::gui.LoadLayers("layers.xml");
    // The hook holds a reference to the local counter, so it has to be taken off before the test
    // returns.
    Core::SetLoadStepHook(nullptr);
    // A, the nameless layer and B make three: a layer that is refused still counts as a step, an
    // include does not.
    EXPECT_EQ(steps, 3);
}

TEST_F(LayerFiles, LuaHandlerGetsInitDeinitAndLayerMessagesWhileWidgetsGetBroadcastsAndKeys)
{
    WriteFile("handler.lua", "function OnMain(m) Record('handler ' .. m:getPublisher() .. ' ' .. m:getData()) end");
    WriteFile("layers.xml", "<root><include>handler.lua</include><Layer name='Main'>"
                            "<Resource><group>LayerTestGroup</group></Resource><Script>OnMain</Script>"
                            "<Controls><Probe name='p'><Controls><Probe name='c'/></Controls></Probe></Controls>"
                            "</Layer></root>");
    Core::gui.LoadLayers("layers.xml");
    Layer* layer = Normal("Main");
    ASSERT_NE(layer, nullptr);
    // Drops what loading recorded, the "made" lines of the two probes, so that the list below
    // starts at Init.
    Events().Take();

    layer->Init();
    // Init raises the group's upload count and Deinit brings it back to 0, so the two calls have
    // to stay paired.
    EXPECT_EQ(Core::resourceManager.GetTextureUploadCount("LayerTestGroup"), 1);
    // A message the layer accepts goes to its handler, while broadcasts and keys go to the
    // widgets, parent before child. The handler's own lines are therefore Init, the button and
    // Deinit.
    layer->AcceptMessage(Message("Button", "press"));
    layer->BroadcastMessage(Message("Start", "now"));
    layer->KeyPress(27);
    layer->Deinit();
    EXPECT_EQ(Core::resourceManager.GetTextureUploadCount("LayerTestGroup"), 0);
    EXPECT_THAT(Events().Take(), ElementsAre("handler Layer Init", "handler Button press", "p got Start now",
                                             "c got Start now", "p got KeyPress 27", "c got KeyPress 27",
                                             "handler Layer Deinit"));
}

TEST_F(LayerFiles, InputMaskNamesATextureOfTheResourceManager)
{
    WriteFile("layers.xml", "<root><Layer name='Main'><Controls>"
                            "<Probe name='m'><input_mask><texture name='#maskpic'/></input_mask></Probe>"
                            "<Probe name='bare'><input_mask/></Probe>"
                            "</Controls></Layer></root>");
    Core::gui.LoadLayers("layers.xml");
    Layer* layer = Normal("Main");
    ASSERT_NE(layer, nullptr);
    // The leading "#" marks an id and is not part of it: the manager is asked for "maskpic", and
    // the widget must hold the very same pointer.
    EXPECT_EQ(layer->getWidget("m")->GetInputMask(), Core::resourceManager.GetTexture("maskpic"));
    EXPECT_EQ(layer->getWidget("bare")->GetInputMask(), nullptr);
}

TEST_F(LayerFiles, AlternativeLookupsFollowTheSwitch)
{
    // Menu exists in both kinds, Solo only as a normal layer and AltOnly only as an alternative
    // one, which covers the cases that getLayer has to decide between.
    WriteFile("layers.xml", "<root><Layer name='Menu'/><Layer name='Menu' alternative='1'/><Layer name='Solo'/>"
                            "<Layer name='AltOnly' alternative='true'/></root>");
    Core::gui.LoadLayers("layers.xml");
    Layer* normal = Core::gui.GetLayer("Menu", false);
    Layer* alternative = Core::gui.GetLayer("Menu", true);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(alternative, nullptr);
    EXPECT_NE(normal, alternative);
    EXPECT_TRUE(alternative->IsAlternative());

    EXPECT_EQ(Core::gui.getLayer("Menu"), normal);
    Core::gui.SetAlternativeLayersOn(true);
    EXPECT_EQ(Core::gui.getLayer("Menu"), alternative);
    // With the switch on, a name without an alternative falls back to its normal layer, and the
    // count below shows that this is not logged as a failure.
    EXPECT_EQ(Core::gui.getLayer("Solo"), Core::gui.GetLayer("Solo", false));
    EXPECT_EQ(LogCount("не найден"), 0);
    // An alternative layer alone does not count as loaded.
    EXPECT_FALSE(Core::gui.IsLayerLoaded("AltOnly"));
    EXPECT_NE(Core::gui.getLayer("AltOnly"), nullptr);
    // Core::gui is shared by the tests, so the switch goes back to off. There is no fallback the
    // other way: AltOnly is then not found.
    Core::gui.SetAlternativeLayersOn(false);
    EXPECT_EQ(Core::gui.getLayer("AltOnly"), nullptr);
}

TEST_F(LayerFiles, ReloadReplacesSilentlyAndKeepsTheReplacedLayer)
{
    MessageBoxRecorder boxes;
    WriteFile("layers.xml", "<root><Layer name='Main'><Controls><Probe name='old'/></Controls></Layer></root>");
    Core::gui.LoadLayers("layers.xml");
    // Kept over the reload on purpose: the pointer must stay good after another layer has taken
    // the name.
    Layer* before = Normal("Main");
    WriteFile("layers.xml", "<root><Layer name='Main'><Controls><Probe name='new'/></Controls></Layer></root>");
    Core::gui.ReloadLayers("layers.xml");
    Layer* after = Normal("Main");
    EXPECT_NE(before, after);
    EXPECT_NE(after->getWidget("new"), nullptr);
    EXPECT_THAT(boxes.Shown(), IsEmpty());
    // The single line comes from LoadLayers; the reload does not write one.
    EXPECT_EQ(LogCount("Loading layers.xml"), 1);

    // The replaced layer is still whole for whoever holds it.
    EXPECT_NE(before->getWidget("old"), nullptr);
    before->Update(0.0f);
    int visited = 0;
    Core::gui.ForEachLayer([&visited](Layer&) { ++visited; });
    // The walk meets the replaced layer as well as the one in its place, so two visits for one
    // name.
    EXPECT_EQ(visited, 2);
}

}  // namespace

namespace {

TEST_F(LayerFiles, SampleStartLayers)
{
    // The sample's paths are relative to its own folder, so the test steps in for the load. It
    // goes back to its own folder right after, before anything else uses a relative path.
    std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    Core::gui.LoadLayers("Layers/SampleScreens.xml");
    std::filesystem::current_path(dir_.Path());
    Layer* start = Core::gui.GetLayer("SampleScreens", false);
    Layer* alternative = Core::gui.GetLayer("SampleScreens", true);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(alternative, nullptr);
    EXPECT_NE(start, alternative);
    EXPECT_THAT(start->GetResourceGroups(), ElementsAre("Common"));
    EXPECT_NE(start->GetBackground(), nullptr);
    // This program registers only its probe: the stock types are unknown here.
    EXPECT_EQ(LogCount("Unknown widget type: Panel"), 1);  // its children go with it
    // The thirteen screen buttons beside the menu (the quest's, the 3D book's, the minigames' and the match-3
    // sample's among them), and the alternative's one.
    EXPECT_EQ(LogCount("Unknown widget type: Button"), 14);

    // Sent by hand rather than through Init, which would also upload the layer's resource groups.
    // The sample's script leaves the message's data in a global, which is read back here.
    start->AcceptMessage(Message("Layer", "Init"));
    EXPECT_EQ(Bind::cast<std::string>(Bind::globals(Lua_MainState)["sampleScreensState"]), "Init");
}

}  // namespace
