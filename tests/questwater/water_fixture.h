/*
 * Carries a test from raw inputs to live quest objects. Pictures are generated and registered once
 * per process, while the class table and the random seed are set again for each test. A test then
 * passes XML elements to Build, fetches objects by id with Get, steps them with Run, and sends
 * their state through one save file with Save, Load or LoadWithLastValue. Effects are separate: a
 * test that needs them calls LoadWaterEffects itself, and TearDown empties the library again.
 */
#pragma once
// What the Water quest object tests share beside the quest objects' fixture:
// the water classes in the class table, pictures of the tests' own sizes and
// shapes, settings files written per test, and a level built from elements.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemClasses.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/water/RegisterWaterObjects.h"
#include "particles/EffectLibrary.h"
#include "quest/quest_fixture.h"
#include "render/PngWriter.h"
#include "render/Texture.h"

namespace watertest {

class WaterTest : public questtest::QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        // The class table outlives a single test, so it is emptied before the water classes go in
        // and again in TearDown.
        Quest::ClearItemClasses();
        Quest::RegisterWaterObjects();
        // A fixed seed gives every test the same sequence of random numbers, whichever tests ran
        // before it.
        math::SeedRand(73);
        LoadWaterPictures();
        // Each test has a device of its own: the pictures go up to it again.
        Core::resourceManager.ReleaseGroup("WaterTests");
        Core::resourceManager.UploadGroup("WaterTests");
        OpenQuestLayer();
    }

    void TearDown() override
    {
        // Save leaves the stream open when SaveState fails, so the reset here keeps that from
        // reaching the next test.
        ResetSaveStream();
        // The set was built from the list, so it goes first, and both go before the class table is
        // emptied.
        set_.reset();
        list_.reset();
        Quest::ClearItemClasses();
        EffectLibrary::Instance().Clear();
        std::filesystem::remove(Path("QuestLevels/WaterQuest_settings.xml"));
        std::filesystem::remove(Path("QuestLevels/WaterQuest_Stones.xml"));
        // Written after the removals: where the file system ignores case, this name and
        // WaterQuest_settings.xml are one file, and a later removal would delete it.
        WriteFile("QuestLevels/WaterQuest_Settings.xml", "<WaterQuest/>");
        QuestTest::TearDown();
    }

    // Effects of the water objects' names: endless glows, and finite bursts
    // for the splash "q73Burst" and the stones' "Water_Quest_Stone_Destroy".
    static void LoadWaterEffects()
    {
        const std::string glow =
            "<ParticleSystem name='glow' numOfParticles='30' lifeInitial='1.5' lifeVariation='0.5' startTime='1.5' "
            "emitterType='ellipse' ellipseRHor='60' ellipseRVert='20' ellipseThickness='6'>"
            "<Param name='size'><Key time='0' valueLower='6' valueUpper='10'/><Key time='1' valueLower='2' "
            "valueUpper='3'/></Param></ParticleSystem>";
        const std::string burst =
            "<ParticleSystem name='sparks' numOfParticles='40' lifeInitial='0.6' lifeVariation='0.2' "
            "startTime='0.05' needStartDeadCounter='true' deadCountTime='0.1' emitterType='point' "
            "emitterAngle='0' emitterRange='360' isVelocity='true'>"
            "<Param name='v'><Key time='0' valueLower='120' valueUpper='220'/><Key time='1' valueLower='20' "
            "valueUpper='40'/></Param></ParticleSystem>";
        std::string text = "<Effects version='2'>";
        for (const char* name : {"Water_Quest_VodoBrizdy_Move", "WaterfallBottom", "WaterfallStream1",
                                 "WaterfallStream2", "q73Edge", "q73Splash", "q73Track"})
            text += std::string("<Effect name='") + name + "'>" + glow + "</Effect>";
        for (const char* name : {"q73Burst", "Water_Quest_Stone_Destroy"})
            text += std::string("<Effect name='") + name + "'>" + burst + "</Effect>";
        WriteFile("water_effects.xml", text + "</Effects>");
        // The library is a single shared instance; clearing it leaves just the effects of this
        // file.
        EffectLibrary::Instance().Clear();
        EXPECT_TRUE(EffectLibrary::Instance().Load(Path("water_effects.xml"), "Common"));
    }

    static std::string Path(const std::string& name) { return Folder().Path() + "/" + name; }

    static void WriteFile(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk when the
        // function returns.
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    // The level of the elements, built by the class table; its items by id.
    QuestItemSet& Build(const std::string& elements)
    {
        // The old set goes before the list it was built from is replaced. References from an
        // earlier Build or Get end here, so a test that builds twice must fetch its items again.
        set_.reset();
        TiXmlDocument document;
        EXPECT_TRUE(Xml::ParsePaddedText(document, "<objects>" + elements + "</objects>"));
        list_ = std::make_unique<QuestItemDescriptorList>();
        list_->Build(document.RootElement(), "auto_Air_");
        set_ = std::make_unique<QuestItemSet>(*list_);
        return *set_;
    }

    template <class Item>
    Item& Get(const std::string& id)
    {
        // The cast is checked: an id built as another class fails the expectation just as an
        // absent id does.
        Item* item = set_ ? dynamic_cast<Item*>(set_->Find(id)) : nullptr;
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }

    template <class Item>
    static void Run(Item& item, float seconds, float step = 0.01f)
    {
        // The half rounds to the nearest count, as a quotient such as 1.8 / 0.01 may fall just
        // below 180 and would be cut to 179. Time short of half a step is dropped: 0.014 s at 0.01
        // gives one update.
        const int steps = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < steps; ++i)
            item.Update(step);
    }

    // The item's record alone in a save file, and read back into it.
    template <class Item>
    static bool Save(Item& item)
    {
        // All items share this one file, so Load reads whatever was saved last.
        return OpenSaveStream(0, Path("water_save.bin")) && item.SaveState() && CloseSaveStream();
    }

    template <class Item>
    static bool Load(Item& item)
    {
        if (!OpenSaveStream(1, Path("water_save.bin")))
            return false;
        const bool loaded = item.LoadState();
        // Reset whether or not LoadState succeeded, so that the next open starts from a clean
        // stream.
        ResetSaveStream();
        return loaded;
    }

    // The item's record with its last 4-byte value replaced, read back.
    template <class Item>
    static bool LoadWithLastValue(Item& item, std::int32_t value)
    {
        std::string bytes;
        {
            std::ifstream in(Path("water_save.bin"), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (bytes.size() < 4)
            return false;
        // Stores the value lowest byte first: 4 becomes 04 00 00 00. The shift is done unsigned so
        // that negative values work too. Just the copy in memory changes; the saved file stays as
        // it was.
        for (int i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
        if (!OpenSaveStreamOnBytes(bytes))
            return false;
        const bool loaded = item.LoadState();
        ResetSaveStream();
        return loaded;
    }

    // A picture of the size with its mask, registered as "auto_Air_" + id;
    // argb gives each pixel, rows counted from the bottom.
    static void AddPicture(const std::string& id, int w, int h, const std::function<std::uint32_t(int x, int y)>& argb)
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                const std::uint32_t c = argb(x, y);
                // Bytes go in the order blue, green, red, alpha: 0xFFFF0000, opaque red, becomes
                // 00 00 FF FF.
                p[0] = static_cast<unsigned char>(c & 0xFF);
                p[1] = static_cast<unsigned char>((c >> 8) & 0xFF);
                p[2] = static_cast<unsigned char>((c >> 16) & 0xFF);
                p[3] = static_cast<unsigned char>(c >> 24);
            }
        // A failed write returns here, before the picture gets its entry in the resource list.
        ASSERT_TRUE(Render::WritePngBgraBottomUp(Path(id + ".png"), w, h, pixels.data()));
        pictures_ += "<texture2D id='auto_Air_" + id + "' path='" + id + ".png' biteMask='true'/>";
    }

    static Render::Texture* Texture(const std::string& id) { return Core::resourceManager.GetTexture("auto_Air_" + id); }

private:
    static void LoadWaterPictures()
    {
        static bool loaded = false;
        if (loaded)
            return;
        // Set before the work, so a failed first load is not repeated. A second run would append
        // every entry to pictures_ again.
        loaded = true;
        const auto white = [](int, int) { return 0xFFFFFFFFu; };
        AddPicture("q73river", 95, 37, white);
        AddPicture("q73narrow", 9, 20, white);
        AddPicture("q73ten", 40, 100, [](int, int) { return 0xFF00FF00u; });
        AddPicture("q73red", 40, 40, [](int, int) { return 0xFFFF0000u; });
        AddPicture("q73flower", 20, 20, white);
        AddPicture("q73none", 40, 40, [](int, int) { return 0u; });
        // Four slices 10 x 8: red, green, blue and white.
        AddPicture("q73slices", 40, 8, [](int x, int) {
            static const std::uint32_t colors[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
            // Columns 0..9 give index 0 and 30..39 give index 3, so the width of 40 keeps the
            // index inside the table.
            return colors[x / 10];
        });
        // A clear border surrounds an opaque block of 40 x 50. Placed at (100, 100), the block
        // covers x 110..149 and y 105..154.
        AddPicture("q73sheet", 60, 60,
                   [](int x, int y) { return x >= 10 && x < 50 && y >= 5 && y < 55 ? 0xFFFFFFFFu : 0u; });
        // Must follow the last AddPicture, since the list is made from the entries gathered so
        // far.
        std::ofstream(Path("WaterTests_list.xml"), std::ios::binary)
            << "<Resources><Textures2D group='WaterTests' basePath='" << Folder().Path() << "/'>" << pictures_
            << "</Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(Path("WaterTests_list.xml"));
        Core::resourceManager.UploadGroup("WaterTests");
    }

    static inline std::string pictures_;

protected:
    // Declared before set_ so that it is destroyed after it, even if TearDown did not reset them.
    std::unique_ptr<QuestItemDescriptorList> list_;
    std::unique_ptr<QuestItemSet> set_;
};

}  // namespace watertest
