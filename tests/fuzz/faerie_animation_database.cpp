// A faerie animation database from the fuzzer's bytes, beside the sample's
// faerie files in a folder of the process's own: the editor lists it, loads
// every name it lists, plays each a little and saves it back. Whatever the
// file holds, the editor keeps its key poses in order between 0 and 1.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "foundation/MessageBoxSink.h"
#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "support/SilentFaerieCalls.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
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

// Whether the animation database, when written, holds no "nan" or "inf".
bool WrittenNumbersAreFinite()
{
    std::ifstream in(kDatabase, std::ios::binary);
    if (!in)
        return true;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ::TiXmlDocument document;
    if (!Xml::ParsePaddedText(document, text) || !document.RootElement())
        return false;
    auto finite = [](const TiXmlElement* e, const char* name) {
        const char* value = e->Attribute(name);
        return !value || std::isfinite(std::strtod(value, nullptr));
    };
    for (const TiXmlElement* a = document.RootElement()->FirstChildElement("Animation"); a;
         a = a->NextSiblingElement("Animation")) {
        if (!finite(a, "length"))
            return false;
        for (const TiXmlElement* p = a->FirstChildElement("Pose"); p; p = p->NextSiblingElement("Pose")) {
            if (!finite(p, "time") || !finite(p, "xOffset") || !finite(p, "yOffset"))
                return false;
            for (const TiXmlElement* b = p->FirstChildElement("bone"); b; b = b->NextSiblingElement("bone"))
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
        // Save all, Add and Delete write every animation, also those never
        // loaded above; none may bring a number back the file cannot read.
        // What is there after this was written by the editor.
        std::filesystem::remove(kDatabase);
        editor.AcceptMessage(Message("SaveAll"));
        FUZZ_CHECK(WrittenNumbersAreFinite());
        editor.AddAnimation("FuzzFresh");
        FUZZ_CHECK(WrittenNumbersAreFinite());
        editor.DeleteAnimation(names.front());
        FUZZ_CHECK(WrittenNumbersAreFinite());
        editor.AcceptMessage(Message("EndEditor"));
    }
    Faerie::SetCurrent(nullptr);
    return 0;
}
