// The quest screen's save and restore on the sample's Air scene: a save
// taken in flight and in a minigame comes back once at the next start; a
// file of another element or a damaged one is refused and the scene starts
// fresh; a failed rename and a hostile unique name write nothing; a script
// that clears or restarts the level while an item is clicked.

#include "screen_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/SafeWrite.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestSaveFile.h"

namespace {

using questtest::ScreenTest;
using ScreenSave = ScreenTest;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Saved(GameInfo& info) { return info.GetLocalBoolOrDef("QuestSaved", false); }

TEST_F(ScreenSave, SaveInFlightComesBackOnceAtTheNextStart)
{
    Init();
    FindPieces("feather");
    ASSERT_FALSE(screen_->flights.empty());
    // The clicks took no time, so the pieces are in flight when the save is taken; saving empties
    // the flight list.
    screen_->AcceptMessage(Message("SaveQuest"));
    ASSERT_TRUE(Saved(*info_));
    EXPECT_TRUE(screen_->flights.empty());

    Init();
    EXPECT_TRUE(screen_->restoredFromSave);
    EXPECT_TRUE(screen_->playerActed);
    EXPECT_FALSE(Saved(*info_));
    // The flights are not resumed: each piece comes back hidden with its timer on, and the split
    // item completes once the next updates run the timers out, here two steps of 0.05 s.
    for (const auto& piece : Split("feather")->GetPieces()) {
        EXPECT_FALSE(piece.item->IsVisible());
        EXPECT_FALSE(piece.item->IsInFlight());
        EXPECT_TRUE(piece.item->IsTimerOn());
    }
    Run(0.1f);
    EXPECT_TRUE(Split("feather")->IsComplete());
    EXPECT_TRUE(Item("crystal_piece0")->IsVisible());

    // Restored once: the next start is fresh (the found sets are emptied as
    // a start from scratch does).
    info_->DoCommand("ResetISpyProgress");
    Init();
    EXPECT_FALSE(screen_->restoredFromSave);
    EXPECT_TRUE(Item("feather_piece0")->IsVisible());
}

TEST_F(ScreenSave, SaveInAMinigameRestoresTheMinigame)
{
    Init();
    screen_->MouseDown(IPoint(400, 300));
    screen_->AcceptMessage(Message("StartMiniGame"));
    screen_->AcceptMessage(Message("SaveQuest"));
    ASSERT_TRUE(Saved(*info_));
    Init();
    EXPECT_TRUE(screen_->restoredFromSave);
    EXPECT_TRUE(screen_->miniGameActive);
    // Twice the half second a slide takes, so a panel that wrongly came in would have arrived by
    // now.
    Run(1.0f);
    EXPECT_EQ(screen_->panelHide, 1.0f);  // the top panel stays away
}

TEST_F(ScreenSave, AnotherElementsFileIsIgnoredAndForgotten)
{
    Init();
    FindPieces("crystal");
    screen_->AcceptMessage(Message("SaveQuest"));
    ASSERT_TRUE(Saved(*info_));
    // The file holds element 0. Starting element 1 uses up the saved flag as well, so a later
    // start of element 0 does not bring the file back.
    Init(1);
    EXPECT_FALSE(screen_->restoredFromSave);
    EXPECT_FALSE(Saved(*info_));
}

TEST_F(ScreenSave, DamagedFilesStartTheSceneFresh)
{
    Init();
    FindPieces("crystal");
    // Set by hand so that the file carries a minigame: a loader that applied fields before finding
    // the damage would leave it true and fail the check below.
    screen_->miniGameActive = true;
    screen_->AcceptMessage(Message("SaveQuest"));
    ASSERT_TRUE(Saved(*info_));
    const std::string path = QuestPlay::SaveFilePath();
    const std::string good = ReadAll(path);
    const std::string name = std::filesystem::path(path).filename().string();

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string beginTag = good, objectId = good, cut = good.substr(0, good.size() / 2);
    beginTag[6] = 'x';
    // The p of piece1 becomes Q, giving crystal_Qiece1: the length is unchanged, so the layout
    // still reads and just the id is unknown.
    objectId[objectId.find("crystal_piece1") + 8] = 'Q';
    // Removes the three bytes before the last 96 (32 + 64) and keeps those 96: a file of 1000
    // bytes becomes its first 901 plus its last 96, 997 in all, with an intact end.
    std::string faerie = good.substr(0, good.size() - 32 - 64 - 3) + good.substr(good.size() - 32 - 64);
    for (const Case& c : {Case{"wrong begin tag", beginTag}, Case{"objectId changed", objectId}, Case{"cut", cut},
                          Case{"three bytes short in the faerie block", faerie}}) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        // This line and the next set the stage for each case: the reset makes the crystal pieces
        // findable again, and the flag, which the previous Init cleared, makes Init look at the
        // file.
        info_->DoCommand("ResetISpyProgress");
        info_->SetLocalBool("QuestSaved", true);
        const int before = log_.Count(name);
        Init();
        EXPECT_EQ(log_.Count(name) - before, 1);
        EXPECT_TRUE(screen_->loaded);
        EXPECT_FALSE(screen_->restoredFromSave);
        EXPECT_FALSE(screen_->playerActed);
        EXPECT_FALSE(screen_->miniGameActive);
        EXPECT_FALSE(Saved(*info_));
        // Nothing of the file stays: every piece is there to be found.
        for (const auto& entry : screen_->splitItems->Entries())
            for (const auto& piece : entry.item->GetPieces())
                EXPECT_TRUE(piece.item->IsVisible() && !piece.item->IsTimerOn()) << piece.item->GetObjectId();
    }
}

TEST_F(ScreenSave, FailedRenameKeepsThePreviousFileAndIsNotSaved)
{
    Init();
    screen_->MouseDown(IPoint(400, 300));
    screen_->AcceptMessage(Message("SaveQuest"));
    const std::string path = QuestPlay::SaveFilePath();
    const std::string before = ReadAll(path);
    ASSERT_FALSE(before.empty());
    // Changes the state after the first save, so that a second file, had it been written, would
    // differ from the first.
    FindPieces("crystal");
    SetSafeWriteFaultHook([](const char* step) { return std::strcmp(step, "rename") == 0; });
    screen_->AcceptMessage(Message("SaveQuest"));
    // The hook is global; it is taken off before the checks, so that no failure can leave it set
    // for later tests.
    SetSafeWriteFaultHook(nullptr);
    EXPECT_FALSE(Saved(*info_));
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(ScreenSave, HostileUniqueNameWritesNothing)
{
    info_->SetLocalString("UniqueName", "../../escaped");
    Init();
    screen_->MouseDown(IPoint(400, 300));
    screen_->AcceptMessage(Message("SaveQuest"));
    EXPECT_FALSE(Saved(*info_));
    EXPECT_EQ(QuestPlay::SaveFilePath(), "");
    // Where the name would lead from the save folder: two levels up. The checks after it cover one
    // level up and the folder itself.
    const std::filesystem::path outside = std::filesystem::path(save_.Path()).parent_path().parent_path();
    EXPECT_FALSE(std::filesystem::exists(outside / "escaped_qsave.bin"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(save_.Path()).parent_path() / "escaped_qsave.bin"));
    for (const auto& entry : std::filesystem::directory_iterator(save_.Path()))
        EXPECT_EQ(entry.path().string().find("_qsave"), std::string::npos) << entry.path();
}

TEST_F(ScreenSave, ScriptClearingOrRestartingDuringAClick)
{
    Init();
    // The answer arrives inside MouseDown: finding the piece raises ItemFound, the script sends
    // Clear, and the level is gone before the click handler returns.
    Answer("ItemFound", "Clear");
    QuestItem* piece = Split("crystal")->GetPieces()[0].item;
    const FPoint at = piece->GetDescriptor()->GetOpaqueCentreOnScreen();
    EXPECT_TRUE(screen_->MouseDown(IPoint(static_cast<int>(at.x), static_cast<int>(at.y))));
    EXPECT_FALSE(screen_->loaded);
    EXPECT_TRUE(screen_->flights.empty());
    EXPECT_TRUE(screen_->foundItems.empty());
    Run(0.5f);
    screen_->Draw();

    info_->DoCommand("ResetISpyProgress");
    Init();
    Answer("ItemFound", "Init", 0);
    // The earlier pointer belonged to the level that was cleared, so the piece is looked up anew;
    // the same is done after the restart below.
    piece = Split("crystal")->GetPieces()[0].item;
    const FPoint again = piece->GetDescriptor()->GetOpaqueCentreOnScreen();
    EXPECT_TRUE(screen_->MouseDown(IPoint(static_cast<int>(again.x), static_cast<int>(again.y))));
    // A new level, in which the piece found before the restart stays found.
    EXPECT_TRUE(screen_->loaded);
    EXPECT_TRUE(screen_->flights.empty());
    EXPECT_TRUE(screen_->foundItems.empty());
    piece = Split("crystal")->GetPieces()[0].item;
    EXPECT_FALSE(piece->IsVisible());
    EXPECT_FALSE(piece->IsInFlight());
    Run(0.5f);
    screen_->Draw();
}

}  // namespace
