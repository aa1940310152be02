// The sample's four quest scenes played headless with the mouse: the pieces
// of both split items are clicked and fly into their slots, the slots light
// up green, the first split item is taken, the quest is saved and restored
// from its file at the next start of the scene, and the split item, taken
// again, is used on the region, whose timed action shows its picture and
// reports "RegionFound" to the script. For the Air scene the game is stopped
// and started again on the same data folder instead: the first run goes in a
// child process, since a process runs one game.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "field/harness/PlayHarness.h"
#include "support/SampleLog.h"
#include "game/app/MyApplication.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "game/quest/screen/QuestFoundController.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/quest/screen/QuestWidgetPlay.h"
#include "game/quest/water/QuestDust.h"
#include "game/quest/water/QuestRiver.h"
#include "game/quest/water/WaterMovers.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"
#include "support/TempFolder.h"

namespace {

using fieldharness::PlayHarness;

const char* const kElementNames[4] = {"air", "fire", "earth", "water"};

// The screen drawn as a frame draws it, read back before the present.
Render::FrameImage Screen()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.ResetViewport();
    device.BeginScene();
    device.ResetViewportToTarget();
    device.Begin2D();
    Core::screen.Draw();
    device.End2D();
    Render::FrameImage image = Render::ReadFrame(0, 0, PlayHarness::kWidth, PlayHarness::kHeight);
    device.EndScene();
    return image;
}

// Pixels of the 9 x 9 box around the point that differ between the frames.
int DifferAround(const Render::FrameImage& a, const Render::FrameImage& b, const FPoint& p)
{
    int differ = 0;
    for (int y = static_cast<int>(p.y) - 4; y <= static_cast<int>(p.y) + 4; ++y)
        for (int x = static_cast<int>(p.x) - 4; x <= static_cast<int>(p.x) + 4; ++x)
            if (x >= 0 && y >= 0 && x < PlayHarness::kWidth && y < PlayHarness::kHeight)
                differ += a.At(x, y) != b.At(x, y);
    return differ;
}

IPoint ToPoint(const FPoint& p) { return IPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))); }

void ExpectCleanLog(const std::string& text)
{
    const std::string log = testsupport::WithoutAwaitedMenuPieces(text);
    for (const char* bad : {"LUA: ", "ERROR", "not found", "QSaveError", "refused"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

class QuestGame : public ::testing::Test {
protected:
    QuestWidget& Screen_() { return *questWidget; }
    QuestSplitItem* Slot(int i) { return questWidget->SlotItem(i); }

    // Waits for the quest screen on screen with a level of the element.
    void WaitForScene(int element)
    {
        ASSERT_TRUE(game.RunUntil(
            [element] {
                return Core::screen.isLayerOnScreen("QuestLayer") && !Core::screen.isLayerOnScreen("SampleScreens") &&
                       questWidget && questWidget->loaded && questWidget->element == element;
            },
            6.0f))
            << game.LogText();
        // The top panel slides in.
        game.Frames(60);
    }

    // From the first screen's "Quest" button to the element's scene.
    void Open(int element)
    {
        const IPoint quest = game.WidgetCentre("SampleScreens", "Quest");
        ASSERT_NE(quest, IPoint(-1, -1));
        game.Click(quest);
        WaitForScene(0);
        if (element != 0) {
            questWidget->AcceptMessage(Message("Init", element));
            WaitForScene(element);
        }
    }

    // Clicks every piece of the split item; each is seen half-way to its slot.
    void FindPieces(QuestSplitItem& split)
    {
        for (const QuestSplitItem::Piece& piece : split.GetPieces()) {
            QuestItem& item = *piece.item;
            SCOPED_TRACE(item.GetObjectId());
            const FPoint start = item.GetDescriptor()->GetOpaqueCentreOnScreen();
            const FPoint target = PanelOf(split, item).Target();
            const Render::FrameImage before = Screen();
            game.Click(ToPoint(start));
            ASSERT_TRUE(item.IsTimerOn());
            ASSERT_FALSE(Screen_().flights.empty());
            if (item.IsByParts()) {
                // The sparks leave the bag; the piece itself stays hidden.
                game.Frames(60);
                EXPECT_FALSE(item.IsVisible());
                EXPECT_LT(Screen_().items->Find("bag1-down")->GetDescriptor()->GetAlpha(), 255);
                continue;
            }
            game.RunUntil([&] { return item.GetDescriptor()->GetPosition().GetDistanceTo(target) <
                                       start.GetDistanceTo(target) * 0.6f; },
                          // The rise and the flight take 2.7 s; the random waypoint
                          // decides when the piece passes the mark.
                          2.5f);
            const FPoint middle = item.GetDescriptor()->GetPosition();
            EXPECT_LT(middle.GetDistanceTo(target), start.GetDistanceTo(target) * 0.6f);
            EXPECT_GT(middle.GetDistanceTo(start), 20.0f);
            // The picture is drawn where it flies now, not where it was.
            const Render::FrameImage now = Screen();
            EXPECT_GT(DifferAround(before, now, middle), 10);
            EXPECT_GT(DifferAround(before, now, start), 10);
        }
    }

    // Both split items found, their slots green, the first one taken.
    void PlayToTheFirstSplitItem()
    {
        ASSERT_NE(Slot(0), nullptr);
        ASSERT_NE(Slot(1), nullptr);
        FindPieces(*Slot(0));
        FindPieces(*Slot(1));
        ASSERT_TRUE(game.RunUntil([this] { return Screen_().flights.empty(); }, 6.0f));
        game.Frames(90);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Slot(i)->IsComplete());
            EXPECT_EQ(Screen_().slotRed[i], 0.0f);
        }
        // The lights are green: the green light's picture shows around the tick.
        const Render::FrameImage frame = Screen();
        for (int i = 0; i < 2; ++i) {
            const IPoint c = Screen_().lightCentres[i];
            int green = 0, red = 0;
            for (int y = c.y - 12; y <= c.y + 12; ++y)
                for (int x = c.x - 12; x <= c.x + 12; ++x) {
                    const std::uint32_t pixel = frame.At(x, y);
                    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF;
                    green += g > r + 60;
                    red += r > g + 60;
                }
            EXPECT_GT(green, 20) << i;
            EXPECT_EQ(red, 0) << i;
        }
        TakeFirstSplitItem();
    }

    void TakeFirstSplitItem()
    {
        game.Click(Screen_().slotCentres[0]);
        ASSERT_EQ(Screen_().heldSplitItem, Slot(0));
    }

    void SaveAndExpectTheFile()
    {
        Screen_().AcceptMessage(Message("SaveQuest"));
        const std::string path = QuestPlay::SaveFilePath();
        ASSERT_FALSE(path.empty());
        const std::string name = std::filesystem::path(path).filename().string();
        EXPECT_EQ(name.substr(name.size() - 10), "_qsave.bin");
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_TRUE(game.Info().GetLocalBoolOrDef("QuestSaved", false));
    }

    // The scene as the file left it, not as the found sets would rebuild it.
    void ExpectRestored()
    {
        QuestWidget& q = Screen_();
        EXPECT_TRUE(q.restoredFromSave);
        EXPECT_FALSE(game.Info().GetLocalBoolOrDef("QuestSaved", true));
        EXPECT_EQ(q.heldSplitItem, nullptr);
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(Slot(i), nullptr);
            EXPECT_TRUE(Slot(i)->IsComplete());
            EXPECT_TRUE(Slot(i)->IsVisible());
            for (const auto& piece : Slot(i)->GetPieces())
                EXPECT_FALSE(piece.item->IsVisible()) << piece.item->GetObjectId();
        }
    }

    // The first split item used on its region: the action shows the glow
    // after 0.5 s, and the script hears of the region.
    void UseOnTheRegion(int element)
    {
        TakeFirstSplitItem();
        QuestRegion* region = nullptr;
        for (const auto& [id, r] : Screen_().regions->Regions())
            if (r->GetSplitItem() == Slot(0))
                region = r.get();
        ASSERT_NE(region, nullptr);
        const FPoint centre = region->GetDescriptor()->GetPosition();
        IPoint hit(-1, -1);
        for (int dx = 0; dx <= 120 && hit.x < 0; dx += 2)
            if (region->HitTest(ToPoint(centre) + IPoint(dx, 0)))
                hit = ToPoint(centre) + IPoint(dx, 0);
        ASSERT_NE(hit, IPoint(-1, -1));
        QuestItem* glow = Screen_().items->Find(std::string(kElementNames[element]) + "_glow");
        ASSERT_NE(glow, nullptr);
        game.Click(hit);
        EXPECT_TRUE(region->IsBusy());
        game.RunUntil([] { return false; }, 0.35f);
        EXPECT_FALSE(glow->IsActive());
        game.RunUntil([] { return false; }, 0.4f);
        EXPECT_TRUE(glow->IsActive());
        EXPECT_GT(glow->GetDescriptor()->GetAlpha(), 0);
        game.Frames(30);
        const std::string log = game.LogText();
        EXPECT_NE(log.find("QuestEvent: RegionFound " + region->GetRegionId()), std::string::npos) << log;
    }

    void PlayScene(int element)
    {
        ASSERT_TRUE(game.Start(3)) << game.LogText();
        Open(element);
        PlayToTheFirstSplitItem();
        SaveAndExpectTheFile();
        Screen_().AcceptMessage(Message("Clear"));
        Screen_().AcceptMessage(Message("Init", element));
        game.Frames(30);
        ExpectRestored();
        UseOnTheRegion(element);
        ExpectWaterObjectsStarted(element);
        ExpectCleanLog(game.LogText());
    }

    // The region's actions woke the dust patch and the Water quest's objects.
    void ExpectWaterObjectsStarted(int element)
    {
        if (element == 2) {
            auto* dust = dynamic_cast<Quest::QuestDust*>(Screen_().items->Find("earth_dust"));
            ASSERT_NE(dust, nullptr);
            EXPECT_FALSE(dust->IsBlocked());
            EXPECT_FALSE(dust->Flowers().empty());
        } else if (element == 3) {
            auto* river = dynamic_cast<Quest::QuestRiver*>(Screen_().items->Find("water_river"));
            auto* stones = dynamic_cast<Quest::QuestZaval*>(Screen_().items->Find("water_stones"));
            ASSERT_TRUE(river && stones);
            EXPECT_NE(river->GetState(), Quest::QuestRiver::kHidden);
            // The last stone breaks or is gone already; the others stand.
            EXPECT_NE(stones->Stones()[2].state, Quest::ZavalStone::kStanding);
            EXPECT_EQ(stones->Stones()[1].state, Quest::ZavalStone::kStanding);
        }
    }

    PlayHarness game;
};

TEST_F(QuestGame, FireScene) { PlayScene(1); }

TEST_F(QuestGame, EarthScene) { PlayScene(2); }

TEST_F(QuestGame, WaterScene) { PlayScene(3); }

TEST_F(QuestGame, AirSceneAcrossARestartOfTheGame)
{
    testsupport::TempFolder data("quest-play-data-");
    ASSERT_TRUE(data.Made());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            PlayHarness first;
            first.dataFolder = data.Path();
            // The first run: both split items found, the first one taken,
            // then stopped as the game stops, which saves the running quest.
            bool ok = first.Start(3);
            if (ok) {
                const IPoint quest = first.WidgetCentre("SampleScreens", "Quest");
                first.Click(quest);
                ok = first.RunUntil([] { return questWidget && questWidget->loaded && Core::screen.isLayerOnScreen("QuestLayer"); }, 6.0f);
            }
            if (ok) {
                first.Frames(60);
                for (int s = 0; s < 2 && ok; ++s) {
                    for (const auto& piece : questWidget->SlotItem(s)->GetPieces()) {
                        first.Click(ToPoint(piece.item->GetDescriptor()->GetOpaqueCentreOnScreen()));
                        ok = ok && piece.item->IsTimerOn();
                    }
                }
                first.RunUntil([] { return questWidget->flights.empty(); }, 6.0f);
                first.Frames(30);
                first.Click(questWidget->slotCentres[0]);
                ok = ok && questWidget->heldSplitItem == questWidget->SlotItem(0);
                first.Info().SetLocalBool("QuestAtStart", true);
                first.Application().SaveRunningScenes();
                ok = ok && first.Info().GetLocalBoolOrDef("QuestSaved", false) &&
                     std::filesystem::exists(QuestPlay::SaveFilePath());
                first.Info().Save();
            }
            if (!ok)
                std::fprintf(stderr, "the first run failed:\n%s\n", first.LogText().c_str());
            std::fflush(stderr);
            _exit(ok ? 0 : 1);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The second run: the start script opens the quest, which comes back
    // from its file.
    game.dataFolder = data.Path();
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    WaitForScene(0);
    ExpectRestored();
    UseOnTheRegion(0);
    ExpectCleanLog(game.LogText());
}

}  // namespace
