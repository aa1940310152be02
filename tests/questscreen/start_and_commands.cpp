// Starting and clearing a quest level and the commands that enter and leave
// it, on the sample's scenes.

#include "questscreen_fixture.h"

#include "foundation/files_fixture.h"
#include "game/decorations/MorphMap.h"
#include "game/quest/QuestTooltip.h"
#include "game/quest/registration/RegisterItemClasses.h"
#include "particles/EffectLibrary.h"
#include "game/widgets/MessageReceiver.h"

namespace {

using questscreentest::Calls;
using questscreentest::Lines;
using questscreentest::QuestScreenTest;

class StartTest : public QuestScreenTest {};

TEST_F(StartTest, SplitItemsFoundBeforeShowAtOnceWithTheirLightsRedUntilTheDecay)
{
    for (const char* piece : {"feather_piece0", "feather_piece1", "feather_piece2"})
        game_->AddFoundItem(piece);
    QuestWidget& screen = OpenScreen();
    screen.StartQuest(0);
    QuestSplitItem* feather = screen.splitItems->Find("feather");
    ASSERT_TRUE(feather->IsComplete());
    EXPECT_FALSE(screen.splitItems->Find("crystal")->IsComplete());
    EXPECT_EQ(screen.slotAppear[0], 1.0f);
    EXPECT_EQ(screen.slotAppear[1], 0.0f);
    EXPECT_EQ(screen.slotRed[0], 1.0f);
    screen.Update(0.5f);
    EXPECT_NEAR(screen.slotRed[0], 0.5f, 1e-5);
    EXPECT_EQ(screen.slotRed[1], 1.0f);
    for (const auto& piece : feather->GetPieces())
        EXPECT_EQ(piece.item->GetDescriptor()->GetAlpha(), 255);
    screen.Update(0.6f);
    EXPECT_EQ(screen.slotRed[0], 0.0f);
}

TEST_F(StartTest, TheTopPanelStaysHiddenUntilShowPanels)
{
    QuestWidget& screen = OpenScreen();
    screen.StartQuest(0);
    for (int i = 0; i < 10; ++i)
        screen.Update(0.1f);
    EXPECT_EQ(screen.panelHide, 1.0f);
    EXPECT_EQ(screen.panelPos.y, -106.0f);
    Calls().clear();
    screen.ShowPanels();
    EXPECT_EQ(Calls(), Lines({"QuestPanelUp reset out 0", "QuestPanelUp move to in 20", "QuestPanelDown reset out 0",
                              "QuestPanelDown move to in 20", "QuestPanelSkip reset out 0"}));
    screen.Update(0.25f);
    EXPECT_NEAR(screen.panelPos.y, -53.0f, 1e-3);
    screen.Update(0.3f);
    EXPECT_EQ(screen.panelPos.y, 0.0f);
    screen.HidePanels();
    for (int i = 0; i < 10; ++i)
        screen.Update(0.1f);
    EXPECT_EQ(screen.panelHide, 1.0f);  // clamped: exactly hidden
}

TEST_F(StartTest, TheDrawListHoldsEachItemOnceAndOutlineRegionsInFileOrder)
{
    files_test::LogCapture log;
    WriteFile("list_level.xml",
              "<QuestLevel><objects>"
              "<picture objectId='a' textureId='glow' x='1' y='1' angle='0' xZoom='1' yZoom='1' alpha='255' "
              "color='#FFFFFF' enabled='true' visible='true'/>"
              "<picture objectId='r1' textureId='gate_outline' x='1' y='1' angle='0' xZoom='1' yZoom='1' alpha='255' "
              "color='#FFFFFF'><attributes regionId='gate' type='outline'/></picture>"
              "<picture objectId='r2' textureId='gate_outline' x='1' y='1' angle='0' xZoom='1' yZoom='1' alpha='255' "
              "color='#FFFFFF'><attributes regionId='plain'/></picture>"
              "<picture objectId='a' textureId='glow' x='2' y='2' angle='0' xZoom='1' yZoom='1' alpha='255' "
              "color='#FFFFFF' enabled='true' visible='true'/>"
              "<picture objectId='ghost' textureId='glow' x='1' y='1' angle='0' xZoom='1' yZoom='1' alpha='255' "
              "color='#FFFFFF'><attributes class='NoSuchClass'/></picture>"
              "<picture objectId='b' textureId='glow' x='1' y='1' angle='0' xZoom='1' yZoom='1' alpha='255' "
              "color='#FFFFFF' enabled='true' visible='true'/>"
              "</objects></QuestLevel>");
    WriteFile("list_actions.xml", "<QuestActions/>");
    QuestWidget& screen = OpenScreen();
    screen.LoadLevel("list_level.xml", "list_actions.xml", "auto_Air_");
    std::vector<std::string> ids;
    for (QuestObject* object : *screen.drawList)
        ids.push_back(object->GetObjectId());
    EXPECT_EQ(ids, Lines({"a", "r1", "b"}));
    EXPECT_GE(log.Count("ghost"), 1);
}

TEST_F(StartTest, AnElementOutsideTheFourLeavesTheScreenEmpty)
{
    files_test::LogCapture log;
    QuestWidget& screen = OpenScreen();
    screen.StartQuest(0);
    screen.StartQuest(7);
    EXPECT_FALSE(screen.loaded);
    EXPECT_EQ(screen.element, -1);
    EXPECT_EQ(screen.descriptors, nullptr);
    EXPECT_EQ(log.Count("no quest of element 7"), 1);
    screen.Update(0.1f);
    EXPECT_FALSE(screen.MouseDown(IPoint(120, 420)));
    screen.Draw();
}

TEST_F(StartTest, ClearingReleasesBothGroupsAndTheLevelsNames)
{
    QuestWidget& screen = OpenScreen();
    screen.StartQuest(0);
    EXPECT_GT(Core::resourceManager.GetTextureUploadCount("AirQuest"), 0);
    EXPECT_GT(Core::resourceManager.GetTextureUploadCount("QuestLayer"), 0);
    screen.AcceptMessage(Message("Clear"));
    EXPECT_FALSE(screen.loaded);
    EXPECT_EQ(Core::resourceManager.GetTextureUploadCount("AirQuest"), 0);
    EXPECT_EQ(Core::resourceManager.GetTextureUploadCount("QuestLayer"), 0);
    EXPECT_EQ(CallsStarting("QuestPanel"),
              Lines({"QuestPanelSkip reset out 0", "QuestPanelUp reset out 0", "QuestPanelDown reset out 0"}));
    // The regions' and the items' names went with them.
    MessageReceiver_Send("QuestRegions", "start actions #gate");
    MessageReceiver_Send("feather_piece0", "x");
}

TEST_F(StartTest, TheStartCommandsPickTheirElements)
{
    QuestWidget& screen = OpenScreen();
    // No "lastQuestLevel" yet: Earth.
    screen.AcceptMessage(Message("InitLastLevel"));
    EXPECT_EQ(screen.element, 2);
    EXPECT_EQ(game_->GetLocalInt("lastQuestLevel"), 2);
    EXPECT_TRUE(CallsStarting("AirFaerieQuestInit").empty());

    screen.AcceptMessage(Message("Init", 0));
    EXPECT_EQ(screen.element, 0);
    Calls().clear();
    screen.AcceptMessage(Message("InitLastLevel"));
    EXPECT_EQ(screen.element, 0);
    EXPECT_EQ(CallsStarting("AirFaerieQuestInit").size(), 1u);

    // Level 16 is the Fire quest's, whatever book the player is in.
    game_->SetLevel(16);
    Calls().clear();
    screen.AcceptMessage(Message("RestartQuest"));
    EXPECT_EQ(screen.element, 1);
    EXPECT_TRUE(screen.drawInterfaceAbove);
    EXPECT_EQ(CallsStarting("FireFaerieQuestInit").size(), 1u);
    EXPECT_EQ(CallsStarting("AirQuestEvent OnInitQuest").size(), 2u);
    EXPECT_FALSE(screen.panelsOut);
}

TEST_F(StartTest, EachSampleSceneLoadsWithoutAnErrorLine)
{
    // The game's item classes, morphs and effects, as its start-up has them:
    // the scenes' actions address the Earth minigames.
    Quest::RegisterItemClasses();
    for (int element = 0; element < 4; ++element) {
        files_test::LogCapture log;
        QuestWidget& screen = OpenScreen();
        if (element == 0) {
            MorphMap::Get().Load("Morphers.xml");
            EffectLibrary::Instance().Load("Effects.xml", "Common");
        }
        screen.AcceptMessage(Message("Init", element));
        ASSERT_TRUE(screen.loaded) << element;
        // The Fire scene's third is the book its book assembly frees.
        EXPECT_EQ(screen.splitItems->Size(), element == 1 ? 3u : 2u) << element;
        // The Earth scene has the bag its by-parts piece flies out of, and
        // the two minigames with their spots; the Fire scene its two book
        // games, their spots and the book's picture and piece; the Air scene
        // the cogs and the crystals with theirs, the Water scene the lever
        // with its; the scenes' smaller mechanisms add 5, 4, 11 and 1; the
        // Earth scene's dust patch, its eight flowers and the beetle add 10,
        // the Water scene's objects, the cart's parts and the river bed 13,
        // and the Air quest's own objects 27.
        const std::size_t drawn[4] = {46u, 20u, 36u, 26u};
        EXPECT_EQ(screen.drawList->size(), drawn[element]) << element;
        // The Air movie covers the scene while it plays: no plain object is drawn after it.
        if (element == 0) {
            std::string lastPlain;
            for (const QuestObject* object : *screen.drawList) {
                const auto* item = dynamic_cast<const QuestItem*>(object);
                if (!item || (!item->IsMiniGame() && !item->IsDrawUp()))
                    lastPlain = object->GetObjectId();
            }
            EXPECT_EQ(lastPlain, "earth_movie_bg");
        }
        // A slot's tooltip with no text keeps showing the one shown before it.
        for (const QuestSplitItemList::Entry& entry : screen.splitItems->Entries())
            EXPECT_TRUE(QuestTooltip::HasText("ToolTipSplit" + entry.item->GetName()))
                << element << " " << entry.item->GetName();
        screen.Update(0.1f);
        screen.Draw();
        const std::string text = log.Text();
        for (const char* bad : {"ERROR", "rror", "not found", "LUA"})
            EXPECT_EQ(text.find(bad), std::string::npos) << element << " " << bad << "\n" << text;
        Core::gui.Clear();
    }
}

TEST_F(StartTest, LeavingForTheMainMenuLeavesTheBookFramesAlone)
{
    QuestWidget& screen = OpenScreen();
    screen.AcceptMessage(Message("Init", 0));
    Calls().clear();
    screen.AcceptMessage(Message("ExitToBook", "toMainMenu"));
    EXPECT_FALSE(screen.bookFrames->IsRunning());
    EXPECT_EQ(screen.bookFrames->GetDirection(), QuestIntroFlight::kForward);
    EXPECT_TRUE(screen.faerieInScene);
    EXPECT_TRUE(screen.panelsOut);
    EXPECT_EQ(CallsStarting("FromQuestToMainMenu").size(), 1u);
    EXPECT_EQ(CallsStarting("QuestPanel"), Lines({"QuestPanelUp move to out 0", "QuestPanelDown move to out 0",
                                                  "QuestPanelSkip move to out 0"}));
}

TEST_F(StartTest, AfterLeavingForTheBookTheFaerieIsDrawnAboveTheFramesUntilTheNextLevel)
{
    QuestWidget::SetBookDrawing([] { Calls().push_back("book back"); }, [] { Calls().push_back("book front"); });
    QuestWidget& screen = OpenScreen();
    screen.AcceptMessage(Message("Init", 0));
    screen.Update(0.1f);
    screen.AcceptMessage(Message("ExitToBook"));
    EXPECT_TRUE(screen.bookFrames->IsRunning());
    EXPECT_EQ(screen.bookFrames->GetDirection(), QuestIntroFlight::kBackward);
    EXPECT_FALSE(screen.faerieInScene);
    Calls().clear();
    screen.Draw();
    EXPECT_EQ(Calls(), Lines({"QuestPanelUp draw", "QuestPanelDown draw", "QuestPanelSkip draw", "book back",
                              "book front", "faerie draw"}));
    // Through the whole flight back, and after it.
    for (int i = 0; i < 60; ++i)
        screen.Update(0.05f);
    EXPECT_FALSE(screen.bookFrames->IsRunning());
    EXPECT_FALSE(screen.faerieInScene);

    screen.AcceptMessage(Message("StartLevel"));
    EXPECT_TRUE(screen.faerieInScene);
    EXPECT_TRUE(screen.bookFrames->IsRunning());
    EXPECT_EQ(screen.bookFrames->GetDirection(), QuestIntroFlight::kForward);
    Calls().clear();
    screen.Draw();
    EXPECT_EQ(Calls(), Lines({"QuestPanelUp draw", "QuestPanelDown draw", "QuestPanelSkip draw", "faerie draw",
                              "book back", "book front"}));
    QuestWidget::SetBookDrawing(nullptr, nullptr);
}

}  // namespace
