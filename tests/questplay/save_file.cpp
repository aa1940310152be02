// The quest save file over the sample's Air scene: the bytes it starts with,
// a full round trip into a freshly built level, another element's file, and
// a table of damaged files that are all refused before the screen's fields
// change.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/SafeWrite.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestAction.h"
#include "game/quest/screen/QuestFoundController.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSaveFile.h"
#include "game/quest/QuestSplitItem.h"
#include "quest/quest_fixture.h"

namespace {

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty string, not an error, so callers notice it by the content.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The string goes out with its full length, zero bytes included, and the
// temporary stream has closed the file by the time the function returns.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A level built as the quest screen builds it, from the level text.
struct Level {
    // The order is fixed by what each part is built from: the items need the descriptors, the
    // split items need both, and the regions need all three. The actions can be read only once the
    // regions exist. EXPECT is used because a constructor cannot hold the return inside ASSERT.
    // The actions path is relative, so the sample folder must be current.
    explicit Level(const std::string& text)
    {
        document = std::make_unique<TiXmlDocument>();
        EXPECT_TRUE(Xml::ParsePaddedText(*document, text));
        const TiXmlElement* root = document->RootElement();
        descriptors.Build(root->FirstChildElement("objects"), "auto_Air_");
        items = std::make_unique<QuestItemSet>(descriptors);
        splits = std::make_unique<QuestSplitItemList>(descriptors, *items);
        regions = std::make_unique<QuestRegions>(descriptors, *items, *splits);
        for (std::size_t i = 0; i < descriptors.Size(); ++i) {
            QuestItemDescriptor* d = descriptors.At(i);
            // The draw list follows the order of the descriptors. One with a regionId adds its
            // region if its type is "outline" and adds nothing otherwise; one without adds its
            // item, if there is one.
            if (d->HasAttribute("regionId")) {
                if (d->GetAttribute("type") == "outline")
                    if (QuestRegion* r = regions->GetRegion(d->GetAttribute("regionId")))
                        drawList.push_back(r);
            } else if (QuestItem* item = items->Find(d->GetAttribute("objectId"))) {
                drawList.push_back(item);
            }
        }
        EXPECT_TRUE(regions->ReadActionsFile("QuestLevels/QuestAirActions.xml"));
        splits->InitAll();
    }
    // Runs against the build order, so the regions go before the split items and items they were
    // built from. The descriptors and the document are still alive at that point.
    ~Level()
    {
        regions.reset();
        splits.reset();
        items.reset();
    }
    QuestSaveLevel View() { return QuestSaveLevel{drawList, *regions, *splits, descriptors}; }

    std::unique_ptr<TiXmlDocument> document;
    QuestItemDescriptorList descriptors;
    std::unique_ptr<QuestItemSet> items;
    std::unique_ptr<QuestSplitItemList> splits;
    std::unique_ptr<QuestRegions> regions;
    // Plain pointers to items and regions owned by the members above. Their order is also the
    // order of their records in the save.
    QuestDrawList drawList;
};

// Holds what the tests share: the level text, the save path in a folder of its own, and fields_,
// the values that Save writes. Load fills fields passed by the caller instead, so a test can
// compare what was read with what was written.
class QuestSaveFileTest : public questtest::QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        OpenQuestLayer();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("QuestResources.xml");
        Core::resourceManager.UploadGroup("AirQuest");
        airText_ = ReadAll("QuestLevels/QuestAir.xml");
        path_ = save_.Path() + "/Anna_qsave.bin";
        fields_.element = 0;
    }

    void TearDown() override
    {
        // Done here as well as in the test that sets the hook, because a failed ASSERT would leave
        // that test early and the fault would carry over into later saves.
        SetSafeWriteFaultHook(nullptr);
        QuestTest::TearDown();
    }

    // A played level: the feather found whole, a crystal piece found, the
    // gate used, one flight still in the air; and slots with values.
    void Play(Level& level)
    {
        for (const auto& piece : level.splits->Find("feather")->GetPieces())
            piece.item->HideAndStartTimer();
        level.items->Find("crystal_piece0")->StartTimer();
        // No time passes; the call only lets the split items take notice of their found pieces,
        // since the click on the gate needs the complete feather.
        level.splits->UpdateAll(0.0f);
        ASSERT_TRUE(level.regions->Click(IPoint(650, 300), level.splits->Find("feather")));
        // Leaves the gate in the middle of its actions, so that the save holds a busy region.
        level.regions->Update(0.25f);
        fields_.miniGameActive = true;
        for (int i = 0; i < 4; ++i) {
            // The solved and phase values differ from slot to slot, so slots read in the wrong
            // order would show. All the numbers are exact in binary, which lets the tests compare
            // them with EXPECT_EQ.
            fields_.slotSolved[i] = 0.25f * static_cast<float>(i);
            fields_.slotPhase[i] = 0.5f + 0.5f * static_cast<float>(i);
            fields_.slotAppear[i] = i == 0 ? 1.0f : 0.0f;
            fields_.slotHover[i] = 0.125f;
        }
    }

    // Dereferencing the unique_ptr turns the temporary view into an lvalue to pass to Write; it
    // lives until the return statement is done.
    bool Save(Level& level) { return QuestSave::Write(path_, fields_, *std::make_unique<QuestSaveLevel>(level.View())); }

    QuestSave::Restore Load(Level& level, QuestSaveFields& fields)
    {
        QuestSaveLevel view = level.View();
        return QuestSave::Read(path_, fields, view);
    }

    testsupport::TempFolder save_{"quest-save-"};
    std::string airText_;
    std::string path_;
    QuestSaveFields fields_;
};

TEST_F(QuestSaveFileTest, FileStartsWithTheTagElementMinigameAndFadeSpeed)
{
    Level level(airText_);
    fields_.element = 0;
    fields_.miniGameActive = true;
    ASSERT_TRUE(Save(level));
    const std::string bytes = ReadAll(path_);
    // Little-endian numbers: 0x1E is 30, the length of the tag that follows, then come the element
    // as four zero bytes, the minigame flag as a single byte 1, and 0x3FC00000, the float 1.5. The
    // pieces with zero bytes are given their lengths, since a plain literal would end at the first
    // zero.
    const std::string start = std::string("\x1E\0\0\0", 4) + "Control point StoreQuest begin" +
                              std::string("\0\0\0\0", 4) + "\x01" + std::string("\0\0\xC0\x3F", 4);
    ASSERT_GE(bytes.size(), start.size());
    EXPECT_EQ(bytes.substr(0, start.size()), start);
    // The end tag takes 32 bytes: a 4-byte length of 0x1C, which is 28, and 28 characters.
    EXPECT_EQ(bytes.substr(bytes.size() - 32), std::string("\x1C\0\0\0", 4) + "Control point StoreQuest end");
    EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
}

TEST_F(QuestSaveFileTest, RoundTripRestoresEveryRecordIntoAFreshLevel)
{
    {
        Level played(airText_);
        Play(played);
        // A position set by hand, so the one found in the fresh level can only come from the save.
        played.descriptors.At(1)->SetPosition(FPoint(321.5f, 12.25f));
        ASSERT_TRUE(Save(played));
    }
    Level fresh(airText_);
    QuestSaveFields fields;
    fields.element = 0;
    ASSERT_EQ(Load(fresh, fields), QuestSave::Restore::Restored);
    EXPECT_TRUE(fields.miniGameActive);
    EXPECT_EQ(fields.slotFadeSpeed, 1.5f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fields.slotSolved[i], fields_.slotSolved[i]);
        EXPECT_EQ(fields.slotPhase[i], fields_.slotPhase[i]);
        EXPECT_EQ(fields.slotAppear[i], fields_.slotAppear[i]);
        EXPECT_EQ(fields.slotHover[i], fields_.slotHover[i]);
    }
    for (const auto& piece : fresh.splits->Find("feather")->GetPieces()) {
        EXPECT_FALSE(piece.item->IsVisible());
        EXPECT_TRUE(piece.item->IsTimerOn());
    }
    EXPECT_TRUE(fresh.items->Find("crystal_piece0")->IsTimerOn());
    // This piece was not found before the save. It guards against a restore that marks all pieces
    // alike.
    EXPECT_FALSE(fresh.items->Find("crystal_piece1")->IsTimerOn());
    EXPECT_EQ(fresh.descriptors.At(1)->GetPosition(), FPoint(321.5f, 12.25f));
    EXPECT_TRUE(fresh.regions->FindRegion("gate")->IsBusy());
    EXPECT_TRUE(fresh.splits->Find("feather")->IsComplete());
    EXPECT_EQ(fresh.descriptors.At(3)->GetAlpha(), 0);
}

TEST_F(QuestSaveFileTest, SaveDuringAFlightStoresTheItemAsArrived)
{
    Level played(airText_);
    QuestItem& piece = *played.items->Find("crystal_piece1");
    QuestSplitItem& crystal = *played.splits->Find("crystal");
    piece.StartTimer();
    QuestFoundController flight(nullptr, piece, PanelOf(crystal, piece));
    // Past the 0.6 s rise and before the landing, so the item is between its place and its slot
    // when Complete is called.
    flight.Update(0.7f);
    ASSERT_TRUE(piece.IsInFlight());
    // The screen completes its flights before it writes.
    flight.Complete();
    ASSERT_TRUE(Save(played));

    Level fresh(airText_);
    QuestSaveFields fields;
    fields.element = 0;
    ASSERT_EQ(Load(fresh, fields), QuestSave::Restore::Restored);
    QuestItem& restored = *fresh.items->Find("crystal_piece1");
    EXPECT_FALSE(restored.IsInFlight());
    EXPECT_FALSE(restored.IsVisible());
    EXPECT_EQ(restored.GetDescriptor()->GetAlpha(), 0);
    // The target is worked out from the split item and the slot, so it can be computed from the
    // played level after the flight.
    EXPECT_EQ(restored.GetDescriptor()->GetPosition(), PanelOf(crystal, piece).Target());
}

TEST_F(QuestSaveFileTest, AnotherElementsFileReadsNothingIntoTheLevel)
{
    Level played(airText_);
    Play(played);
    // The file is sound but belongs to element 1, while the reader asks for element 0. That has
    // its own answer, distinct from Refused, and the feather piece hidden by Play stays visible in
    // the fresh level.
    fields_.element = 1;
    ASSERT_TRUE(Save(played));
    Level fresh(airText_);
    QuestSaveFields fields;
    fields.element = 0;
    EXPECT_EQ(Load(fresh, fields), QuestSave::Restore::OtherElement);
    EXPECT_FALSE(fields.miniGameActive);
    EXPECT_TRUE(fresh.items->Find("feather_piece0")->IsVisible());
    EXPECT_EQ(SaveStream::Instance().mode, SaveStream::kClosed);
}

TEST_F(QuestSaveFileTest, MissingFileIsNoFile)
{
    Level fresh(airText_);
    QuestSaveFields fields;
    fields.element = 0;
    EXPECT_EQ(Load(fresh, fields), QuestSave::Restore::NoFile);
}

TEST_F(QuestSaveFileTest, FailedRenameKeepsThePreviousFileAndReportsFailure)
{
    Level played(airText_);
    ASSERT_TRUE(Save(played));
    const std::string before = ReadAll(path_);
    Play(played);
    // The hook returns true for the step named "rename" alone, so the steps before it run normally
    // and the old file is at risk only at the very end.
    SetSafeWriteFaultHook([](const char* step) { return std::strcmp(step, "rename") == 0; });
    EXPECT_FALSE(Save(played));
    SetSafeWriteFaultHook(nullptr);
    EXPECT_EQ(ReadAll(path_), before);
}

// Where each row of a save ends, found by writing the rows one by one.
std::vector<std::pair<std::string, std::size_t>> RowEnds(Level& level, const QuestSaveFields& fields)
{
    // Repeats the row order of the save by hand, so it has to change together with it. It stops
    // after the descriptors; the faerie block, the slots and the end tag are not measured. The
    // level must be in the same state as when the file was written, or the offsets will not fit
    // it.
    std::vector<std::pair<std::string, std::size_t>> ends;
    EXPECT_TRUE(OpenSaveStream(SaveStream::kWriting, "unused"));
    // Works on copies because the Serialize calls take variables they could also read into.
    QuestSaveFields f = fields;
    std::string tag = QuestSave::kBeginTag;
    const auto mark = [&](const char* row) { ends.emplace_back(row, SaveStreamBytes().size()); };
    SerializeString(tag);
    mark("begin tag");
    SerializeInt(f.element);
    mark("element");
    SerializeBool(f.miniGameActive);
    mark("minigame");
    SerializeInt(f.slotFadeSpeed);
    mark("fade speed");
    for (QuestObject* object : level.drawList) {
        object->SaveState();
        mark(("draw list " + object->GetObjectId()).c_str());
    }
    level.regions->SaveState();
    mark("regions");
    level.splits->SaveAll();
    mark("split items");
    level.descriptors.SaveAll();
    mark("descriptors");
    // Drops the bytes and closes the stream, so the next save or load does not find it open.
    ResetSaveStream();
    return ends;
}

TEST_F(QuestSaveFileTest, DamagedFilesAreRefusedWhole)
{
    std::string good;
    std::vector<std::pair<std::string, std::size_t>> ends;
    {
        Level played(airText_);
        Play(played);
        ASSERT_TRUE(Save(played));
        good = ReadAll(path_);
        ends = RowEnds(played, fields_);
    }
    const std::string endTag = good.substr(good.size() - 32);
    const std::size_t faerieStart = ends.back().second;
    // The slots lie just before the 32-byte end tag: 4 slots with 4 floats of 4 bytes make 64
    // bytes.
    const std::size_t slotsStart = good.size() - 32 - 64;

    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (const auto& [row, end] : ends) {
        cases.push_back({"cut after " + row, good.substr(0, end)});
        // With the end tag put back, a check of the file's last bytes alone would accept the cut,
        // so the rows themselves have to be checked.
        cases.push_back({"cut after " + row + ", end tag kept", good.substr(0, end) + endTag});
    }
    cases.push_back({"cut inside the faerie block", good.substr(0, faerieStart + 3) + endTag});
    cases.push_back({"cut after the faerie block", good.substr(0, slotsStart) + endTag});
    // 30 bytes are seven whole floats and half of the eighth.
    cases.push_back({"cut inside the slots", good.substr(0, slotsStart + 30) + endTag});
    cases.push_back({"a byte more before the end tag", good.substr(0, good.size() - 32) + "x" + endTag});
    {
        std::string b = good;
        // Index 10 is past the 4 length bytes and inside the tag's text, so the length stays right
        // and just the text is wrong.
        b[10] = 'X';
        cases.push_back({"wrong begin tag", b});
        b = good;
        b[b.size() - 3] = 'X';
        cases.push_back({"wrong end tag", b});
    }
    {
        // The first object's id: its length raised to 256.
        std::string b = good;
        // Steps back over the 4-byte length in front of the id. Setting its two low bytes to 0 and
        // 1 turns 6 into 0x0100, which is 256.
        const std::size_t at = b.find("air_bg") - 4;
        b[at] = 0;
        b[at + 1] = 1;
        cases.push_back({"a 256-byte string", b});
        b = good;
        // Offset 13 is the digit at the end, so the id becomes feather_piece7 and keeps its
        // length.
        b[b.find("feather_piece1") + 13] = '7';
        cases.push_back({"an objectId changed", b});
    }
    {
        // The gate's first action: its state, then its type, out of range.
        Level level(airText_);
        QuestAction& action = *level.regions->FindRegion("gate")->GetActions()->Actions().front();
        ASSERT_TRUE(OpenSaveStream(SaveStream::kWriting, "unused"));
        action.SaveState();
        const std::string record(SaveStreamBytes());
        ResetSaveStream();
        Level played(airText_);
        Play(played);
        QuestAction& playedAction = *played.regions->FindRegion("gate")->GetActions()->Actions().front();
        ASSERT_TRUE(OpenSaveStream(SaveStream::kWriting, "unused"));
        playedAction.SaveState();
        const std::string playedRecord(SaveStreamBytes());
        ResetSaveStream();
        // Finds the gate's action in the good file by its own bytes. This works because Play
        // brings a new level to the same state as the one that was saved.
        const std::size_t at = good.find(playedRecord);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(record.size(), playedRecord.size());
        std::string b = good;
        // The last 8 bytes of the record are the state and the type, 4 bytes each, lowest byte
        // first. Offset -8 is the low byte of the state, which becomes 3; offset -1 is the high
        // byte of the type, where 0x40 makes a huge number.
        b[at + playedRecord.size() - 8] = 3;
        cases.push_back({"an action's state out of range", b});
        b = good;
        b[at + playedRecord.size() - 1] = '\x40';
        cases.push_back({"an action's type out of range", b});
    }
    {
        // Another level of the same size: two pieces trade their ids.
        std::string other = airText_;
        const auto swap = [&](const std::string& a, const std::string& z) {
            // Both places are looked up before either is changed, or the second search could hit
            // the text just written. The 11 extra characters are objectId=" and the closing quote.
            // The position j stays right after the first replacement because the two ids have the
            // same length.
            const std::size_t i = other.find("objectId=\"" + a + "\"");
            const std::size_t j = other.find("objectId=\"" + z + "\"");
            ASSERT_NE(i, std::string::npos);
            ASSERT_NE(j, std::string::npos);
            other.replace(i, a.size() + 11, "objectId=\"" + z + "\"");
            other.replace(j, z.size() + 11, "objectId=\"" + a + "\"");
        };
        swap("crystal_piece0", "crystal_piece1");
        Level level(other);
        QuestSaveFields f = fields_;
        const std::string keep = path_;
        path_ = save_.Path() + "/other_qsave.bin";
        ASSERT_TRUE(QuestSave::Write(path_, f, *std::make_unique<QuestSaveLevel>(level.View())));
        cases.push_back({"a file of the right size from another level", ReadAll(path_)});
        path_ = keep;
        // Equal size is the point of this case: the length cannot give the file away, so its
        // content has to.
        ASSERT_EQ(cases.back().bytes.size(), good.size());
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path_, c.bytes);
        // A new level for each case, because a refused read may already have changed part of the
        // one it was given.
        Level fresh(airText_);
        QuestSaveFields fields;
        fields.element = 0;
        const int before = log_.Count("Anna_qsave.bin");
        EXPECT_EQ(Load(fresh, fields), QuestSave::Restore::Refused);
        // One refusal logs the file's name exactly once.
        EXPECT_EQ(log_.Count("Anna_qsave.bin") - before, 1);
        // The screen's fields stay; the level is the screen's to rebuild.
        EXPECT_FALSE(fields.miniGameActive);
        EXPECT_EQ(fields.slotHover[0], 0.0f);
        EXPECT_EQ(SaveStream::Instance().mode, SaveStream::kClosed);
    }
    // The good file still loads.
    WriteAll(path_, good);
    // Loaded after all the refusals, so this also shows that none of them left something behind
    // that blocks a later read.
    Level fresh(airText_);
    QuestSaveFields fields;
    fields.element = 0;
    EXPECT_EQ(Load(fresh, fields), QuestSave::Restore::Restored);
}

}  // namespace
