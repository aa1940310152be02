// A faerie animation database from the fuzzer's bytes, beside the sample's
// faerie files in a folder of the process's own: the editor lists it, loads
// every name it lists, plays each a little and saves it back. Whatever the
// file holds, the editor keeps its key poses in order between 0 and 1.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

#include "foundation/MessageBoxSink.h"
#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "support/SilentFaerieCalls.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "game/faerie/model/FaerieXml.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetTypes.h"
#include "app/TypeRegistration.h"
#include "tools/editors/FaerieEditor.h"

namespace {

const char* const kDatabase = "Faeries/Air/AirAnimations.xml";

// The load list the editor fills.
const char* const kLayers =
    "<Layers><Layer name='FaerieEditorSelectAnimation'><Controls>"
    "<ListBox name='AnimationsList' width='100' step='20' numOfItems='64'><position x='0' y='0'/></ListBox>"
    "</Controls></Layer></Layers>";

const char* const kEditor =
    "<FaerieEditor name='Test'><AnimationControl x='200' y='250' width='500' height='20' marker_width='10' "
    "step_count='10'><ScaleColor/><InactiveMarkerColor/><ActiveMarkerColor/><MarkerOutlineColor/>"
    "<PlaybackPinColor/></AnimationControl><GuideColor/><Slider name='Torso' x='560' y='560'/>"
    "<Background texture='#none' x='0' y='0'/><DefaultFaeriePos x='400' y='300'/></FaerieEditor>";

void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    fuzz::WriteWorkFile("layers.xml", kLayers);
    std::filesystem::create_directories("Faeries/Air");
    for (const char* name : {"AirSkeleton0.xml", "AirSkeleton1.xml", "AirSkeleton2.xml", "AirSkeleton3.xml",
                             "AirSkeletonMorphers.xml", "AirSplines.xml"})
        std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Faeries/Air/" + name,
                                   std::string("Faeries/Air/") + name,
                                   std::filesystem::copy_options::overwrite_existing);
    fuzz::WriteWorkFile("earth.xml",
                        "<Faerie name='earth' animations_xml_db='Faeries/Air/AirAnimations.xml' "
                        "animations_xml_spline_db='Faeries/Air/AirSplines.xml' "
                        "skeleton_xml_prefix='Faeries/Air/AirSkeleton'/>");
    testsupport::SetSilentFaerieCalls();
    for (const auto& offer : GUI::WidgetTypeOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    Core::gui.LoadLayers("layers.xml");
}

bool InOrder(const std::vector<FaerieAnimationKey>& keys)
{
    if (keys.size() < 2 || keys.front().time != 0.0f || keys.back().time != 1.0f)
        return false;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i - 1].time <= keys[i].time))
            return false;
    return true;
}

// Whether the animation database, when written, holds no "nan" or "inf",
// read in place as the faerie reads it.
bool WrittenNumbersAreFinite()
{
    std::ifstream in(kDatabase, std::ios::binary | std::ios::ate);
    if (!in)
        return true;
    // Read in one piece: a character at a time costs more than the parse.
    std::vector<char> text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)) + 1, '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size() - 1));
    if (in.gcount() != static_cast<std::streamsize>(text.size() - 1))
        return false;
    rapidxml::xml_document<> document;
    try {
        document.parse<0>(text.data());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    const rapidxml::xml_node<>* root = faeriexml::First(&document);
    if (!root)
        return false;
    auto finite = [](const rapidxml::xml_node<>* e, const char* name) {
        const char* value = faeriexml::Attr(e, name);
        return !value || std::isfinite(std::strtod(value, nullptr));
    };
    for (const auto* a = faeriexml::First(root, "Animation"); a; a = faeriexml::Next(a, "Animation")) {
        if (!finite(a, "length"))
            return false;
        for (const auto* p = faeriexml::First(a, "Pose"); p; p = faeriexml::Next(p, "Pose")) {
            if (!finite(p, "time") || !finite(p, "xOffset") || !finite(p, "yOffset"))
                return false;
            for (const auto* b = faeriexml::First(p, "bone"); b; b = faeriexml::Next(b, "bone"))
                if (!finite(b, "angle"))
                    return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Recorded for this input only.
    MessageBoxRecorder boxes;
    Prepare();
    fuzz::WriteWorkFile(kDatabase, fuzz::Bytes(data, size));

    auto earth = Faerie::Create("earth");
    earth->Init("earth.xml");
    {
        ::TiXmlDocument element;
        Xml::ParsePaddedText(element, std::string(kEditor));
        FaerieEditor editor("Test", element.RootElement());
        editor.AcceptMessage(Message("StartEditor"));
        editor.AcceptMessage(Message("InitLoadDlg"));
        // The names the faerie read from the same file are the ones listed.
        std::vector<std::string> names;
        for (const auto& entry : earth->animations)
            if (names.size() < 16)
                names.push_back(entry.first);
        if (names.empty())
            names.push_back("Missing");
        for (const std::string& name : names) {
            editor.LoadAnimation(name, names.size() % 2 == 0);
            FUZZ_CHECK(InOrder(editor.GetKeyPoses()));
            editor.AcceptMessage(Message("Play"));
            for (int frame = 0; frame < 5; ++frame)
                editor.Update(0.1f);
            editor.AcceptMessage(Message("Stop"));
            editor.AcceptMessage(Message("IncAnimLength"));
            FUZZ_CHECK(InOrder(editor.GetKeyPoses()));
            editor.SaveAnimation(name);
        }
        // Add and Delete write every animation through the editor's save all,
        // also those never loaded above; none may bring a number back the
        // file cannot read. What is there after this was written by the
        // editor; the added name is one the file does not hold, so Add writes.
        std::string fresh = "FuzzFresh";
        while (earth->animations.count(fresh))
            fresh += '+';
        std::filesystem::remove(kDatabase);
        editor.AddAnimation(fresh);
        FUZZ_CHECK(WrittenNumbersAreFinite());
        editor.DeleteAnimation(names.front());
        FUZZ_CHECK(WrittenNumbersAreFinite());
        editor.AcceptMessage(Message("EndEditor"));
    }
    // The load list belongs to the layer, which outlives the input: emptied as
    // it was before the first one, the names' text goes with this input.
    if (GUI::Widget* list = Core::gui.getLayer("FaerieEditorSelectAnimation")->getWidget("AnimationsList"))
        list->AcceptMessage(Message("Clear"));
    Faerie::SetCurrent(nullptr);
    return 0;
}
