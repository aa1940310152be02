/*
 * Builds the XML an editor and its partner layers are made from, and a fixture that runs the
 * editor on real files. SetUp makes the temporary folder the working directory, so relative paths
 * in the fixture and its tests resolve to the copy, not the sample. The editor is not made there:
 * a test calls MakeEditor first, and Send then works through the pointer it filled. The log, the
 * GUI, the current faerie and the key modifiers are shared by the whole process, so TearDown
 * resets them for the next test.
 */
#pragma once
// The faerie editor's tests: a copy of the sample's faerie files in a folder of
// the test's own, the four faeries made from them, the editor's partner
// widgets (check boxes, name field, load list) and the editor itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_keyboard.h>

#include "app/Input.h"
#include "app/TypeRegistration.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxSink.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetTypes.h"
#include "support/TempFolder.h"
#include "support/SilentFaerieCalls.h"
#include "tools/editors/FaerieEditor.h"

namespace faerieeditortest {

namespace fs = std::filesystem;

inline const char* const kDatabase = "Faeries/Air/AirAnimations.xml";

// Only AnimationControl, GuideColor, Background and DefaultFaeriePos can be left out, one per
// call; any other name, such as "Slider", gives the whole element.
inline std::string EditorElement(const std::string& without = "")
{
    std::string text = "<FaerieEditor name='Test'>";
    if (without != "AnimationControl")
        text += "<AnimationControl x='200' y='250' width='500' height='20' marker_width='10' step_count='10'>"
                "<ScaleColor/><InactiveMarkerColor/><ActiveMarkerColor/><MarkerOutlineColor/><PlaybackPinColor/>"
                "</AnimationControl>";
    if (without != "GuideColor")
        text += "<GuideColor r='0' g='200' b='255' a='255'/>";
    text += "<Slider name='Torso' x='560' y='560'/><Slider name='Head' x='560' y='530'/>";
    if (without != "Background")
        text += "<Background texture='#badge' x='700' y='540'/>";
    if (without != "DefaultFaeriePos")
        text += "<DefaultFaeriePos x='420' y='310'/>";
    return text + "</FaerieEditor>";
}

inline std::string PartnerLayers()
{
    // The boxes are MimChk00 to MimChk23, zero-padded; CheckBox() builds the same names, so both
    // formats must change together.
    std::string text = "<Layers><Layer name='FaerieEditor'><Controls>";
    for (int k = 0; k < 24; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "MimChk%02d", k);
        text += std::string("<CheckBox name='") + name + "'><position x='0' y='0'/></CheckBox>";
    }
    text += "</Controls></Layer>"
            "<Layer name='AnimName'><Controls><EditBox name='Name' limit='32'>"
            "<position x='0' y='0' width='100' height='20'/></EditBox></Controls></Layer>"
            "<Layer name='FaerieEditorSelectAnimation'><Controls>"
            "<ListBox name='AnimationsList' width='100' step='20' numOfItems='20'><position x='0' y='0'/></ListBox>"
            "</Controls></Layer></Layers>";
    return text;
}

class FaerieEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        saved_ = fs::current_path();
        // Copied before the working directory changes, so a relative sample path would still
        // resolve.
        fs::copy(fs::path(VANTOREL_SAMPLE_DIR) / "Faeries", dir_.Path() + "/Faeries", fs::copy_options::recursive);
        fs::current_path(dir_.Path());
        Log::Instance().Open(dir_.Path() + "/log.htm", true);

        testsupport::SetSilentFaerieCalls();

        // Earth stays first, because Earth() returns faeries_[0].
        const char* const elements[4][2] = {{"earth", "Faeries/Earth/EarthFaerie.xml"},
                                            {"fire", "Faeries/Fire/FireFaerie.xml"},
                                            {"air", "Faeries/Air/AirFaerie.xml"},
                                            {"water", "Faeries/Water/WaterFaerie.xml"}};
        for (const auto& e : elements) {
            faeries_.push_back(Faerie::Create(e[0]));
            faeries_.back()->Init(e[1]);
        }

        // The types are registered before LoadLayers needs them to make the partner widgets.
        for (const auto& offer : GUI::WidgetTypeOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        Write("partners.xml", PartnerLayers());
        Core::gui.LoadLayers("partners.xml");
    }

    void TearDown() override
    {
        // The editor goes first, while the layers and faeries it works with still exist.
        editor_.reset();
        SDL_SetModState(KMOD_NONE);
        SetSafeWriteFaultHook({});
        Core::gui.Clear();
        // Cleared before the faeries are released, so the current one never points at a destroyed
        // faerie.
        Faerie::SetCurrent(nullptr);
        faeries_.clear();
        Log::Instance().Close();
        // The folder is left before dir_ is destroyed with the fixture; Windows does not remove a
        // process's working directory.
        fs::current_path(saved_);
    }

    static void Write(const std::string& path, const std::string& text)
    {
        // A bare name such as "partners.xml" has an empty parent path, which cannot be created, so
        // "." stands in.
        fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A missing file reads as empty text, just like an empty one.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string LogText() const
    {
        // Closed so that the file is complete when read, then reopened with false, where SetUp
        // passed true, for the lines that follow.
        Log::Instance().Close();
        const std::string text = Read(dir_.Path() + "/log.htm");
        Log::Instance().Open(dir_.Path() + "/log.htm", false);
        return text;
    }

    // The document dies on return, so the element is valid only while the editor is constructed. A
    // second call replaces the editor, and references from the first then dangle.
    FaerieEditor& MakeEditor(const std::string& element = EditorElement())
    {
        ::TiXmlDocument document;
        Xml::ParsePaddedText(document, element);
        editor_ = std::make_unique<FaerieEditor>("Test", document.RootElement());
        editor_->AcceptMessage(Message("StartEditor"));
        return *editor_;
    }

    void Send(const std::string& publisher, const std::string& data = "") { editor_->AcceptMessage(Message(publisher, data)); }
    void SetName(const std::string& name)
    {
        Core::gui.getLayer("AnimName")->getWidget("Name")->AcceptMessage(Message("Set", name));
    }
    // Takes k from 0 to 23.
    GUI::Widget* CheckBox(int k)
    {
        char name[16];
        std::snprintf(name, sizeof name, "MimChk%02d", k);
        return Core::gui.getLayer("FaerieEditor")->getWidget(name);
    }
    Faerie& Earth() { return *faeries_[0]; }

    // Declared first and so destroyed last, after the editor and the faeries.
    testsupport::TempFolder dir_{"vantorel_faerie_editor_"};
    fs::path saved_;
    MessageBoxRecorder boxes_;
    std::vector<std::shared_ptr<Faerie>> faeries_;
    std::unique_ptr<FaerieEditor> editor_;
};

}  // namespace faerieeditortest
