// A layer file of the editors' widgets as a developer or a mod may write it:
// every widget read from its element, handed presses, drags and the wheel,
// then each editor's commands, advanced and drawn. Each editor's type brings
// its block of commands; the others get them too, as a layer may mix them.
// The faerie editor hands the mouse on only while a faerie is edited, which
// this process has none of, so its timeline and bone sliders are also built
// bare from their elements and pressed, dragged and drawn.

#include <cmath>
#include <string>

#include <tinyxml.h>

#include "app/TypeRegistration.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "fuzz/DeviceFuzzing.h"
#include "fuzz/LayerFuzzing.h"
#include "game/faerie/model/FaerieSkeleton.h"
#include "game/widgets/WidgetKitOffers.h"
#include "gui/WidgetTypes.h"
#include "tools/editors/AnimationControl.h"
#include "tools/editors/EditorLayout.h"
#include "tools/editors/EditorOffers.h"
#include "tools/editors/FaerieEditorControls.h"

namespace {

// The editors' widget types and the commands each is sent, in order.
struct EditorCommands {
    // A label only: Exercise picks no block by it, and the widget types themselves are registered
    // from the offers in the entry point.
    const char* type;
    std::vector<Message> commands;
};

const std::vector<EditorCommands>& CommandTable()
{
    // Built on the first call and kept, so the messages are not made anew for each widget of each
    // input. The lowest int is spelled -2147483647 - 1 because 2147483648 does not fit an int
    // before the minus is applied.
    static const std::vector<EditorCommands> table = {
        {"MorphingGrid",
         {Message("add nodes"), Message("auto edges"), Message("del nodes"), Message("connect nodes"),
          Message("disconnect nodes"), Message("move nodes"), Message("auto edges"), Message("node click", 3),
          Message("node click", -2147483647 - 1), Message("zoom in"), Message("zoom in"), Message("cliprect left"),
          Message("cliprect up"), Message("zoom out"), Message("cliprect right"), Message("cliprect down"),
          Message("change texture", "#logo"), Message("change texture", ""), Message("change texture", "#none")}},
        {"MorphingEditor",
         {Message("Init"), Message("set focus", "MorphingGrid2"), Message("focus changed", "MorphingGrid1"),
          Message("node click", 1), Message("duplicate grid"), Message("node color", 0x123456),
          Message("grid add nodes"), Message("grid auto edges"), Message("gridx"), Message("grid"),
          Message("lifetime", "inc"), Message("lifetime", "dec"), Message("src fading state", "1"),
          Message("fliph state", "x"), Message("flipv state", "-1"), Message("timesmoothing state", "0"),
          Message("zoom in"), Message("cliprect left"), Message("move tex selector", "MorphingGrid1"),
          Message("set xmldb", "../x.xml"), Message("set xmldb", "fuzz_morphers.xml"), Message("init load dlg"),
          Message("load", "A"), Message("save", "A"), Message("load", "A"), Message("clear"),
          Message("switch test morpher"), Message("escape")}},
        // The developer widgets: the palette's tabs, in and out of range; the
        // render test and the empty widget take what any widget does.
        {"RyushkaSelect",
         {Message("SelectTab", 1), Message("SelectTab", 18), Message("SelectTab", 0), Message("SelectTab", 19),
          Message("SelectTab", -2147483647 - 1), Message("SelectTab", 2147483647), Message("SelectTab", 5)}},
        {"OrlekTestWidget", {}},
        {"TestWidget", {}},
        {"FloatImageWidget", {}},
        {"FaerieEditor",
         {Message("StartEditor"), Message("KeyPress", "-65"), Message("KeyPress", "-90"), Message("KeyPress", "97"),
          Message("AnimationControl", "AddMarker"), Message("AnimationControl", "DeleteMarker"),
          Message("ChangeAnimationLength"), Message("IncAnimLength"), Message("DecAnimLength"), Message("Pose2Frame"),
          Message("CopyFrame"), Message("PasteFrame"), Message("MimChk07"), Message("MimChk99"), Message("ContPlay", "1"),
          Message("Play"), Message("Faerie animation done"), Message("Stop"), Message("Mirrored"), Message("Magnification"),
          Message("NextFaerie"), Message("Switch guides"), Message("Switch rotcenter drawing"), Message("ReloadBackground"),
          Message("Exiting"), Message("EndEditor")}},
        // The level editor's dialogs.
        {"EditorFileList",
         {Message("SetDestLayer", "GameLayer"), Message("SetDestWidget", "GameField"), Message("AddItem", "t01"),
          Message("AddItem", ""), Message("KeyPress", "-40"), Message("KeyPress", "46"), Message("KeyPress", "8"),
          Message("KeyPress", "x"), Message("KeyPress", "-37"), Message("SetLevelName", "../t01"), Message("Save"),
          Message("SetLevelName", "t01"), Message("Save"), Message("Load"), Message("Clear"), Message("Load")}},
        {"ChipSelecter",
         {Message("AddItem", 3), Message("AddItem", -2147483647 - 1), Message("AddItem", 2147483647),
          Message("Clear"), Message("AddItem", 19)}},
        {"RecSelecter", {Message("Reset")}},
        {"RemoteBarriersSelecter", {Message("KeyPress", "-65")}},
        {"TubeSelecter", {Message("KeyPress", "-39")}},
        {"GameMapEditor",
         {Message("KeyPress", "-38"), Message("KeyPress", "-37"), Message("KeyPress", "-116"),
          Message("StopGameMapEditor")}},
    };
    return table;
}

// Handed to the layer fuzzer as its callback. Mouse input comes first, then commands, queries,
// time and one draw, so each stage meets whatever state the earlier ones left. Nothing is checked
// here; a run passes by getting through.
void Exercise(GUI::Widget& widget)
{
    // The last point lies left of the origin and far down, so presses that miss are covered too.
    for (const IPoint& p : {IPoint(0, 0), IPoint(100, 200), IPoint(300, 300), IPoint(-5, 9000)}) {
        widget.MouseDown(p);
        // Time passes while the button is down, so an update in the middle of a press is covered.
        widget.Update(0.3f);
        // The drag and the release share an end point: a press at (100, 200) ends at (107, 196).
        // The wheel turns once with the button held and once after it is let go.
        widget.MouseMove(IPoint(p.x + 7, p.y - 4));
        widget.MouseWheel(1);
        widget.MouseUp(IPoint(p.x + 7, p.y - 4));
        widget.MouseWheel(-1);
    }
    // Blocks go out in table order to the same widget, so moving a block or a command changes the
    // state in which the later ones arrive.
    for (const EditorCommands& block : CommandTable())
        for (const Message& command : block.commands)
            widget.AcceptMessage(command);
    for (const char* query : {"can play", "current xmldb", "DrawRotCenters", "CurrentFrame", "other"})
        widget.QueryState(Message(query));
    for (const char* query : {"GetNumItems", "GetRec", "GetBarrierElement", "GetTube"})
        widget.QueryState(Message(query));
    // Two ordinary indexes, one below the range and the largest int.
    for (const int i : {0, 1, -1, 2147483647})
        widget.QueryState(Message("GetItem", i));
    // The zero step comes first, for code that would divide by the time passed.
    for (float dt : {0.0f, 0.1f, 1.0f})
        widget.Update(dt);
    widget.DrawTree();
}

// Shared by the timeline and the offset map; the last point is far outside on both axes.
const IPoint kPresses[] = {IPoint(0, 0), IPoint(250, 260), IPoint(799, 599), IPoint(-65536, 65536)};

void ExerciseTimeline(const TiXmlElement* element)
{
    AnimationControl timeline(element);
    // Times are given out of order and include both ends, so a marker also has to go in before
    // those already there.
    for (float t : {0.5f, 0.25f, 0.0f, 1.0f})
        timeline.AddMarker(t, false);
    for (const IPoint& p : kPresses) {
        timeline.MouseDown(p);
        timeline.MouseMove(IPoint(p.x + 9, p.y));
        timeline.MouseUp(IPoint(p.x + 9, p.y));
        // The double click falls on the press point again, 9 to the left of where the drag ended.
        timeline.MouseDoubleClick(p);
        timeline.MouseWheel(1);
    }
    timeline.CanScale(2.0f);
    timeline.Draw();
}

void ExerciseSlider(const TiXmlElement* element)
{
    BoneAngleSlider slider(Xml::ReadString(element, "name"), EditorLayout::ReadCorner(element));
    FaerieSkeleton skeleton;
    FaerieBone bone;
    // The bone takes the name the slider reports, so the two agree even when the file gives an
    // empty or odd name.
    bone.name = slider.GetBoneName();
    skeleton.bones.push_back(bone);
    // NaN compares false with everything, so a clamp made of plain comparisons can let it through;
    // the huge and the infinite value try the ends.
    for (float angle : {0.0f, NAN, 1e30f, -INFINITY}) {
        // Set through the skeleton, since push_back stored a copy and changing the local bone
        // would no longer reach it.
        skeleton.bones[0].angle = angle;
        slider.SetFromBone(&skeleton);
        // Asked for after the angle is handed over, so the press is aimed at the knob's corner as
        // it stands for this angle.
        const IRect knob = slider.KnobRect();
        slider.MouseDown(IPoint(knob.x, knob.y));
        slider.MouseMove(IPoint(knob.x + 40, knob.y), &skeleton);
        slider.MouseUp();
        slider.Draw();
    }
}

void ExerciseOffsetMap(const TiXmlElement* element)
{
    PoseOffsetMap map;
    map.Rebase(EditorLayout::ReadCorner(element));
    for (const IPoint& p : kPresses) {
        // The grip is asked for in each round because the Rebase below has changed the map since
        // the last one.
        map.MouseDown(map.GripPoint());
        // Dragged with a null second argument, as there is no faerie here to pass.
        map.MouseMove(p, nullptr);
        map.MouseWheel(-2);
        map.MouseUp();
        // Sets the base for the next round: the second drag starts from a map based at (0, 0). The
        // last point is only set, not dragged from.
        map.Rebase(p);
    }
}

// Every element of the file, at any depth.
void ExerciseFaerieParts(const TiXmlElement* element, int depth)
{
    // Siblings are walked by the loop and children by recursion, so only nesting costs stack. With
    // the root at depth 0, elements down to depth 63 are handled and deeper ones skipped. A null
    // element ends the walk at once, which covers a document without a root and a leaf.
    for (; element && depth < 64; element = element->NextSiblingElement()) {
        const std::string name = element->ValueStr();
        if (name == "AnimationControl")
            ExerciseTimeline(element);
        else if (name == "Slider")
            ExerciseSlider(element);
        else if (name == "DefaultFaeriePos")
            ExerciseOffsetMap(element);
        // Runs for matched elements too, so a slider nested inside a timeline's element is also
        // built.
        ExerciseFaerieParts(element->FirstChildElement(), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The static's initializer runs once per process, so the device is opened and the types
    // registered before the first layer is read, and not again for later inputs.
    static const bool registered = [] {
        fuzz::OpenHiddenDevice();
        for (const auto& offer : GUI::WidgetTypeOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        for (const auto& offer : WidgetKitWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        for (const auto& offer : EditorWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        return true;
    }();
    (void)registered;
    fuzz::FuzzLayerFile(data, size, Exercise);
    ::TiXmlDocument document;
    // The same bytes are parsed a second time, apart from the layer reading, so the bare parts are
    // built even from a file whose root is no layer list. The document must outlive the walk,
    // which holds pointers into it.
    if (Xml::ParsePaddedText(document, fuzz::Bytes(data, size)))
        ExerciseFaerieParts(document.RootElement(), 0);
    return 0;
}
