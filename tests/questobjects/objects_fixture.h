#pragma once
// What the quest object tests share beside the quest objects' fixture: more
// pictures (a 40 x 100 and a 10 x 10 opaque one, a 4 x 4 glow, the lid and
// the bug trail), items made from descriptors in an item set of their own,
// records written and read back, a settings file, and played samples.

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/objects/QuestSend.h"
#include "game/quest/registration/RegisterItemClasses.h"
#include "quest/quest_fixture.h"
#include "render/ColorStack.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "sampledata/PictureWriters.h"

namespace objtest {

class ObjectsTest : public questtest::QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        Quest::RegisterItemClasses();
        AddPictures();
        previousSink_ = Quest::SetObjectSoundSink([this](const std::string& name) { samples.push_back(name); });
        ResetSaveStream();
    }

    void TearDown() override
    {
        ResetSaveStream();
        Quest::SetObjectSoundSink(previousSink_);
        items.reset();
        QuestTest::TearDown();
    }

    // A picture element whose "attributes" child holds the class and settings.
    static std::string Obj(const std::string& id, const std::string& texture, int x, int y,
                           const std::string& attributes, const std::string& more = "")
    {
        return Picture(id, texture, x, y, more, attributes);
    }

    // The item of the element's text, created in the test's item set.
    template <class Item = QuestItem>
    Item* Make(const std::string& xml)
    {
        if (!items)
            items = std::make_unique<QuestItemSet>();
        QuestItem* item = items->CreateItem(Parse(xml));
        Item* typed = dynamic_cast<Item*>(item);
        EXPECT_NE(typed, nullptr) << xml;
        return typed;
    }

    static void WriteSettings(const std::string& name, const std::string& text)
    {
        std::ofstream(Folder().Path() + "/QuestLevels/" + name, std::ios::binary) << text;
    }

    // The object's record as written.
    template <class Object>
    static std::string Saved(Object& object)
    {
        EXPECT_TRUE(OpenSaveStream(SaveStream::kWriting, Folder().Path() + "/record.bin"));
        EXPECT_TRUE(object.SaveState());
        const std::string bytes(SaveStreamBytes());
        ResetSaveStream();
        return bytes;
    }

    // Reads the bytes into the object; whether the load and every read held.
    template <class Object>
    static bool Loaded(Object& object, const std::string& bytes)
    {
        EXPECT_TRUE(OpenSaveStreamOnBytes(bytes));
        const bool loaded = object.LoadState();
        const bool whole = !SaveStreamFailed() && SaveStreamBytesLeft() == 0;
        ResetSaveStream();
        return loaded && whole;
    }

    static std::string Bytes(std::initializer_list<int> values)
    {
        std::string s;
        for (int v : values)
            s.push_back(static_cast<char>(v));
        return s;
    }
    static std::string Int(std::int32_t v)
    {
        char b[4];
        std::memcpy(b, &v, 4);
        return std::string(b, 4);
    }
    static std::string Float(float v)
    {
        char b[4];
        std::memcpy(b, &v, 4);
        return std::string(b, 4);
    }
    // The item record of an untouched item: active, byParts, timer,
    // fade-out, flight, enabled, timer on, fading, minigame, draw up,
    // visible, id.
    static std::string ItemRecord(const QuestItem& item, bool byParts = false)
    {
        return Bytes({item.IsActive(), byParts}) + Float(item.GetTimer()) + Float(item.GetFadeOutProgress()) +
               Bytes({item.IsInFlight(), item.IsEnabled(), item.IsTimerOn(), item.IsFadingOut(), item.IsMiniGame(),
                      item.IsDrawUp(), item.IsVisible()}) +
               Int(static_cast<std::int32_t>(item.GetObjectId().size())) + item.GetObjectId();
    }

    static void Run(QuestItem& item, float seconds, float step = 0.02f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            item.Update(step);
    }

    static void ExpectColor(uint32_t pixel, int r, int g, int b, const std::string& label, int slack = 4)
    {
        EXPECT_NEAR(int(pixel >> 16 & 0xFF), r, slack) << label << std::hex << " " << pixel;
        EXPECT_NEAR(int(pixel >> 8 & 0xFF), g, slack) << label << std::hex << " " << pixel;
        EXPECT_NEAR(int(pixel & 0xFF), b, slack) << label << std::hex << " " << pixel;
    }

    std::unique_ptr<QuestItemSet> items;
    std::vector<std::string> samples;

private:
    static void AddPicture(const std::string& id, int w, int h, uint32_t argb)
    {
        const std::string path = Folder().Path() + "/" + id + ".png";
        sampledata::SaveBytes(path, sampledata::EncodePng(sampledata::Picture(w, h, argb)));
        Core::resourceManager.AddTexture(path, id, "ObjectTests", false, true);
        Core::resourceManager.GetTexture(id)->ReadImageInfo(path);
    }

    static void AddPictures()
    {
        static bool added = false;
        if (added)
            return;
        added = true;
        AddPicture("auto_Air_q71tall", 40, 100, 0xFFFF0000u);
        AddPicture("auto_Air_q71tiny", 10, 10, 0xFF00FF00u);
        AddPicture("auto_Air_q71glow", 4, 4, 0xFF404040u);
        AddPicture("auto_Air_q71wide", 200, 400, 0xFF0000FFu);
        AddPicture("krishkaTexture", 20, 10, 0xFF00FF00u);
        AddPicture("EarthBug", 8, 8, 0xFF808080u);
        AddPicture("q71morphA", 40, 40, 0xFFFF0000u);
        AddPicture("q71morphB", 40, 40, 0xFF0000FFu);
    }

    Quest::ObjectSoundSink previousSink_;
};

}  // namespace objtest
