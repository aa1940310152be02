#pragma once
// What the stock-widget tests share: pictures written as PNG files and
// registered as textures, layer files of the widgets, and records of the
// messages, samples and cursor calls the widgets make.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Input.h"
#include "app/SoundOutput.h"
#include "app/TypeRegistration.h"
#include "foundation/NumberText.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/Widget.h"
#include "gui/WidgetCursor.h"
#include "gui/WidgetTypes.h"
#include "gui_support.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "support/TempFolder.h"

namespace stocktest {

using Lines = std::vector<std::string>;

class SampleRecorder : public Core::SoundOutput {
public:
    void PlaySample(const std::string& name) override { played.push_back(name); }
    Lines played;
};

class CursorRecorder : public GUI::WidgetCursor {
public:
    void SetNormal() override { calls.push_back("normal"); }
    void SetActive() override { calls.push_back("active"); }
    void SetPressed() override { calls.push_back("pressed"); }
    Lines calls;
};

// ARGB of pixel (x, y), y from the bottom.
using Texel = std::function<uint32_t(int, int)>;

inline uint32_t Solid(int, int) { return 0xFFFFFFFFu; }
inline uint32_t Red(int, int) { return 0xFFFF0000u; }
inline uint32_t Green(int, int) { return 0xFF00FF00u; }
inline uint32_t Blue(int, int) { return 0xFF0000FFu; }
inline uint32_t Grey(int, int) { return 0xFF808080u; }

// The test fonts on the headless device, the stock widget types registered,
// a working folder of its own, and the message queue, samples and cursor recorded.
class StockTest : public guitest::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        ASSERT_TRUE(dir_.Made());
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        for (const auto& offer : GUI::WidgetTypeOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        sounds_ = std::make_shared<SampleRecorder>();
        Core::SetSoundOutput(sounds_);
        GUI::Widget::SetCursor(&cursor_);
        Core::messageManager.ClearAll();
    }

    void TearDown() override
    {
        Core::gui.Clear();
        Core::kernel.Clear();
        Core::resourceManager.ReleaseGroup("stock");
        Core::messageManager.ClearAll();
        Core::resourceManager.ClearTexts();
        GUI::Widget::SetCursor(nullptr);
        Core::SetSoundOutput(nullptr);
        if (Core::Input::IsRightButtonDown())
            Core::Input::State().OnRightUp();
        std::filesystem::current_path(saved_);
        FontTest::TearDown();
    }

    // A picture file under the id, with the bite mask that hit tests read.
    // An id names one picture for the whole test program: the first one added stays.
    void AddPicture(const std::string& id, int width, int height, const Texel& texel = Solid)
    {
        static testsupport::TempFolder pictures{"vantorel-stock-pictures-"};
        if (Core::resourceManager.HasTexture(id))
            return;
        std::vector<unsigned char> bytes(std::size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t argb = texel(x, y);
                std::memcpy(&bytes[(std::size_t(y) * width + x) * 4], &argb, 4);
            }
        ASSERT_TRUE(pictures.Made());
        const std::string path = pictures / (id + ".png");
        ASSERT_TRUE(Render::WritePngBgraBottomUp(path, width, height, bytes.data()));
        Core::resourceManager.AddTexture(path, id, "stock", false, true);
    }

    // One layer "L" whose controls are the given widget elements.
    Layer& LoadControls(const std::string& controls)
    {
        Core::resourceManager.UploadGroup("stock");
        std::ofstream(dir_ / "stock.xml", std::ios::binary)
            << "<Layers><Layer name=\"L\"><Controls>" << controls << "</Controls></Layer></Layers>";
        Core::gui.LoadLayers("stock.xml");
        Layer* layer = Core::gui.getLayer("L");
        EXPECT_NE(layer, nullptr);
        return *layer;
    }

    template <class T>
    T& Get(const std::string& name)
    {
        GUI::Widget* widget = Core::gui.getLayer("L")->getWidget(name);
        EXPECT_NE(widget, nullptr) << name;
        T* typed = dynamic_cast<T*>(widget);
        EXPECT_NE(typed, nullptr) << name;
        return *typed;
    }

    // "<publisher> <data>[ <integer>]" of every waiting message, taken off the queue.
    static Lines TakeMessages(bool withInteger = false)
    {
        Lines lines;
        Message m;
        while (Core::messageManager.TryPopMessage(m))
            lines.push_back(m.getPublisher() + " " + m.getData() +
                            (withInteger ? " " + IntToString(m.getIntegerParam()) : ""));
        return lines;
    }

    testsupport::TempFolder dir_{"vantorel-stock-"};
    std::filesystem::path saved_;
    std::shared_ptr<SampleRecorder> sounds_;
    CursorRecorder cursor_;
};

}  // namespace stocktest
