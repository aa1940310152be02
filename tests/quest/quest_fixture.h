/*
 * Gives each quest test a ready device, a working folder and builders for its XML. SetUp moves
 * into one temporary folder kept for the whole run and loads the pictures for the first test only.
 * Picture builds an element's text, and Parse turns such text into a descriptor that the fixture
 * owns until the test ends. OpenQuestLayer puts a RecordingScreen into the GUI that writes to the
 * running test's screenLog_, so TearDown clears the GUI while that vector still exists.
 */
#pragma once
// What the quest object tests share: the headless device, the log, three
// pictures loaded with their masks (64 x 64 with an opaque 32 x 32 centre,
// 7 x 5 and 100 x 100, both opaque), a working folder with the quest settings
// file, descriptors parsed from texts, and a quest screen stand-in in
// "QuestLayer" that records what it receives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/XmlDocument.h"
#include "foundation/files_fixture.h"
#include "game/quest/QuestItemDescriptor.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

namespace questtest {

// The quest screen's widget, recording "publisher:data" of every message.
class RecordingScreen : public GUI::Widget {
public:
    explicit RecordingScreen(std::vector<std::string>& log) : GUI::Widget("QuestWidgetName"), log_(log) {}
    void AcceptMessage(const Message& message) override
    {
        log_.push_back(message.getPublisher() + ":" + message.getData());
    }

private:
    // A reference, so the vector has to outlive the widget. A message from ShowFaerie with the
    // data water arrives as "ShowFaerie:water".
    std::vector<std::string>& log_;
};

class QuestTest : public DeviceTest {
protected:
    // The device comes first because LoadPictures uploads textures. The folder change lets tests
    // open files by relative names such as QuestLevels/Actions.xml.
    void SetUp() override
    {
        DeviceTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(Folder().Path());
        LoadPictures();
    }

    void TearDown() override
    {
        Core::gui.Clear();
        std::filesystem::current_path(previous_);
        DeviceTest::TearDown();
    }

    static void ClearScreen()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, Width, Height, 0xFF000000u);
    }

    // One descriptor from the element's text, with the prefix "auto_Air_".
    QuestItemDescriptor& Parse(const std::string& xml)
    {
        TiXmlDocument document;
        // EXPECT, because ASSERT needs a function returning void; after a text that fails to parse
        // the code still goes on to the constructor.
        EXPECT_TRUE(Xml::ParsePaddedText(document, xml)) << xml;
        // Each descriptor has its own heap block, so references handed out earlier stay valid when
        // the vector grows; tests hold several at once.
        descriptors_.push_back(std::make_unique<QuestItemDescriptor>(document.RootElement(), "auto_Air_"));
        return *descriptors_.back();
    }

    // A picture element of the fixture's pictures ("q66square", "q66small",
    // "q66large"), enabled and visible, untransformed; `more` adds or
    // replaces attributes (name='value' pairs), `attributes` fills the
    // "attributes" child.
    static std::string Picture(const std::string& id, const std::string& texture, int x, int y,
                               const std::string& more = "", const std::string& attributes = "")
    {
        // Keyed by name, so a pair in more replaces a default instead of repeating the attribute,
        // which XML forbids: alpha='200' overwrites 255, while tip_x='50' is added.
        std::map<std::string, std::string> values = {
            {"objectId", id}, {"textureId", texture}, {"x", std::to_string(x)}, {"y", std::to_string(y)},
            {"angle", "0"}, {"xZoom", "1"}, {"yZoom", "1"}, {"alpha", "255"}, {"color", "#FFFFFF"},
            {"enabled", "true"}, {"visible", "true"}};
        const std::regex pair("(\\w+)='([^']*)'");
        for (std::sregex_iterator it(more.begin(), more.end(), pair), end; it != end; ++it)
            values[(*it)[1]] = (*it)[2];
        std::string xml = "<picture";
        for (const auto& [name, value] : values)
            xml += " " + name + "='" + value + "'";
        return xml + ">" + (attributes.empty() ? "" : "<attributes " + attributes + "/>") + "</picture>";
    }

    // "QuestLayer" with the recording screen widget in it.
    void OpenQuestLayer()
    {
        std::ofstream(Folder().Path() + "/quest_layer.xml", std::ios::binary)
            << "<Layers><Layer name='QuestLayer'><Controls/></Layer></Layers>";
        Core::gui.LoadLayers("quest_layer.xml");
        Layer* layer = Core::gui.getLayer("QuestLayer");
        ASSERT_NE(layer, nullptr);
        layer->AddWidget(std::make_unique<RecordingScreen>(screenLog_));
    }

    static const testsupport::TempFolder& Folder()
    {
        // Created on the first call and shared by every test in the process, so files written by
        // one test are still there for later ones.
        static testsupport::TempFolder folder("quest-objects-");
        return folder;
    }

    files_test::LogCapture log_;
    std::vector<std::string> screenLog_;
    std::vector<std::unique_ptr<QuestItemDescriptor>> descriptors_;

private:
    static void WritePicture(const std::string& name, int w, int h, bool (*opaque)(int x, int y, int w, int h))
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Row y, column x, four bytes a pixel: in the 7 x 5 picture (2, 1) starts at (7 +
                // 2) * 4 = 36. Row and channel order make no difference, because the shapes are
                // symmetric and the colour channels equal.
                unsigned char* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                const bool on = opaque(x, y, w, h);
                p[0] = p[1] = p[2] = on ? 255 : 0;
                p[3] = on ? 255 : 0;
            }
        ASSERT_TRUE(Render::WritePngBgraBottomUp(Folder().Path() + "/" + name, w, h, pixels.data()));
    }

    static void LoadPictures()
    {
        static bool loaded = false;
        if (loaded)
            return;
        // Set before the work, so a load that fails is not tried again by later tests, which rely
        // on the resource manager keeping the textures.
        loaded = true;
        // 16 to 47 inclusive is 32 pixels on each axis, leaving a transparent border of 16 all
        // round.
        const auto centre = [](int x, int y, int, int) { return x >= 16 && x < 48 && y >= 16 && y < 48; };
        const auto all = [](int, int, int, int) { return true; };
        WritePicture("square.png", 64, 64, centre);
        WritePicture("small.png", 7, 5, all);
        WritePicture("large.png", 100, 100, all);
        // The ids carry the prefix that Parse hands to the descriptor, while tests name the
        // textures without it, as in "q66small".
        std::ofstream(Folder().Path() + "/QuestLevels_list.xml", std::ios::binary)
            << "<Resources><Textures2D group='QuestTests' basePath='" << Folder().Path() << "/'>"
            << "<texture2D id='auto_Air_q66square' path='square.png' biteMask='true'/>"
            << "<texture2D id='auto_Air_q66small' path='small.png' biteMask='true'/>"
            << "<texture2D id='auto_Air_q66large' path='large.png' biteMask='true'/>"
            << "</Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(Folder().Path() + "/QuestLevels_list.xml");
        Core::resourceManager.UploadGroup("QuestTests");
        std::filesystem::create_directories(Folder().Path() + "/QuestLevels");
        std::ofstream(Folder().Path() + "/QuestLevels/WaterQuest_Settings.xml", std::ios::binary)
            << "<WaterQuest><ButterFlys><butterfly>"
            << "<Points x='10.5' y='20' zoom='0.5'/><Points x='30' y='40' zoom='1'/><Other x='50' zoom='x'/>"
            << "</butterfly></ButterFlys></WaterQuest>";
    }

    std::filesystem::path previous_;
};

}  // namespace questtest
