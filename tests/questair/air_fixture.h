/*
 * Gives each Air test a small level to work on. The set-up registers the item classes, uploads the
 * textures once for the whole run and writes the settings file anew for each test. MakeItems then
 * turns descriptor texts into live items, and Item fetches one by id as its real class. Saved and
 * Load pass an object's record through the single shared save stream as bytes, so a test can
 * change them in between.
 */
#pragma once
// What the Air object tests share beside the quest fixture: the Air settings
// file (a tree with two branches, an altar "altar1" with two bolts and a
// strip), the pictures the objects look up by id, an item set made from
// descriptor texts, and a stand-in for the region container.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/registration/RegisterItemClasses.h"
#include "game/widgets/MessageReceiver.h"
#include "quest/quest_fixture.h"
#include "render/ResourceManagerImpl.h"

namespace airtest {

// Records the texts sent to its name.
class Receiver : public MessageReceiver {
public:
    explicit Receiver(const std::string& name) : MessageReceiver(name) {}
    void Receive(std::string message) override { texts.push_back(std::move(message)); }
    // Texts stay in order of arrival and are not cleared between checks, so tests count them from
    // the start.
    std::vector<std::string> texts;
};

// A derived fixture with its own SetUp has to call this one first, or its items would find neither
// classes, textures nor settings.
class AirTest : public questtest::QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        Quest::RegisterItemClasses();
        // SetUp runs for each test but the resource manager is shared, so the static flag limits
        // the upload to the first one.
        static bool loaded = false;
        const std::string folder = Folder().Path();
        if (!loaded) {
            loaded = true;
            std::ofstream(folder + "/AirTests_list.xml", std::ios::binary)
                << "<Resources><Textures2D group='AirTests' basePath='" << folder << "/'>"
                << "<texture2D id='Leaf1' path='small.png'/><texture2D id='Leaf2' path='small.png'/>"
                << "<texture2D id='Leaf3' path='small.png'/><texture2D id='Leaf4' path='small.png'/>"
                << "<texture2D id='#air_altar_flash' path='large.png'/>"
                << "<texture2D id='#air_altar_kristall1' path='small.png'/>"
                << "<texture2D id='air_branch' path='square.png'/>"
                << "</Textures2D></Resources>";
            Core::resourceManager.LoadResourceFile(folder + "/AirTests_list.xml");
            Core::resourceManager.UploadGroup("AirTests");
        }
        // Written again each time, so settings that one test puts in place do not reach the next.
        WriteSettings(kSettings);
    }

    void TearDown() override
    {
        // The items go first, while everything the base fixture set up still stands.
        items_.reset();
        QuestTest::TearDown();
    }

    static void WriteSettings(const std::string& text)
    {
        std::ofstream(Folder().Path() + "/QuestLevels/AirQuest_Settings.xml", std::ios::binary) << text;
    }

    // The descriptors' items, created in order by the class table, then
    // their Init, as the quest screen makes a level.
    void MakeItems(const std::vector<std::string>& elements)
    {
        // A new set replaces the old one, so references got from Item before this call are no
        // longer valid.
        items_ = std::make_unique<QuestItemSet>();
        std::vector<QuestItem*> made;
        for (const std::string& xml : elements)
            made.push_back(items_->CreateItem(Parse(xml)));
        // Init waits until the whole set exists, so an item can look up one that comes later in
        // the list. Entries for which no item was made are skipped.
        for (QuestItem* item : made)
            if (item)
                item->Init();
    }

    // The object's save record.
    static std::string Saved(QuestObject& object)
    {
        ResetSaveStream();
        EXPECT_TRUE(OpenSaveStream(SaveStream::kWriting, Folder().Path() + "/record.bin"));
        EXPECT_TRUE(object.SaveState());
        // The bytes are copied before the reset closes the stream they came from. An object that
        // saves nothing gives an empty string.
        std::string bytes(SaveStreamBytes());
        ResetSaveStream();
        return bytes;
    }

    static bool Load(QuestObject& object, const std::string& bytes)
    {
        ResetSaveStream();
        EXPECT_TRUE(OpenSaveStreamOnBytes(bytes));
        // The answer is held so that the stream can be reset before returning, whether the load
        // succeeded or not.
        const bool loaded = object.LoadState();
        ResetSaveStream();
        return loaded;
    }

    template <class T>
    T& Item(const std::string& id)
    {
        // The cast gives null both for an unknown id and for an item of another class. The id must
        // therefore name a T made by the last MakeItems.
        T* item = dynamic_cast<T*>(items_->Find(id));
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }

    // The second branch has no z in its Pos, so the reader has to manage without it. The bolts and
    // the strip are found by element name, "altar1".
    static constexpr const char* kSettings =
        "<AirQuest><Objects>"
        "<Object><LeafGenerator timeScaleGen='1' timeScaleLeaf='1' widthGen='0' heightGen='0'/></Object>"
        "<Object type='Tree' x='100' y='50' z='0.5'>"
        "<Branch texture='air_branch' amp='5' timeScale='1' dx='2' dy='1'><Pos x='200' y='300' z='1'/>"
        "<PosCenter x='32' y='0'/></Branch>"
        "<Branch texture='air_branch' amp='3' timeScale='0.5' dx='0' dy='0'><Pos x='150' y='250'/>"
        "<PosCenter x='0' y='32'/></Branch>"
        "</Object></Objects>"
        "<Lightnings><altar1>"
        "<lightning startX='100' startY='500' endX='300' endY='500' start='0.2' time='0.5'/>"
        "<lightning startX='300' startY='500' endX='500' endY='400' start='0' time='0.3'/>"
        "</altar1></Lightnings>"
        "<Strips><altar1 texScale='2' texSpeed='-8' stripLength='0.3' deltaX='10' deltaY='20'>"
        "<pos x='-40' y='0' size='12'/><pos x='0' y='10' size='16'/><pos x='40' y='0' size='12'/>"
        "</altar1></Strips></AirQuest>";

    std::unique_ptr<QuestItemSet> items_;
};

}  // namespace airtest
