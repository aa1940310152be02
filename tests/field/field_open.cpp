// Opening a level by name and the distance maps from its first receiver.

#include <cmath>
#include <filesystem>

#include "foundation/MessageBoxSink.h"
#include "foundation/XmlAttributes.h"
#include "play_support.h"
#include "render/ResourceManagerImpl.h"

namespace {

using playtest::PlainReceiver;
using playtest::PlayTest;

// A receiver that reads its position and timer from the level file.
class ReadingReceiver : public PlainReceiver {
public:
    // The position is only a placeholder that LoadFromXml overwrites, while the 3 x 3 size is
    // fixed here and never read from the file.
    ReadingReceiver() : PlainReceiver(0, 0, 3, 3) {}
    void LoadFromXml(const rapidxml::xml_node<char>& node) override
    {
        // Each node is optional: without a "Position" the receiver stays at (0, 0), and without a
        // "Timer" both times keep the values they had.
        if (const auto* position = node.first_node("Position")) {
            x = Xml::RapidReadInt(position, "x");
            y = Xml::RapidReadInt(position, "y");
        }
        // One whole number from the file sets both times, so the receiver starts with its full
        // limit.
        if (const auto* timer = node.first_node("Timer"))
            initTime = timeLimit = static_cast<float>(Xml::RapidReadInt(timer, "initTime"));
    }
};

class OpenTest : public PlayTest {};

TEST_F(OpenTest, ThreeByThreeReceiverSeedsItsCentreWith8AndItsCornersWith10)
{
    // Only the corners and the centre hold squares: no wave reaches a corner
    // from the centre, so the seeds stay.
    Lay({"x.x", ".x.", "x.x"});
    field->receivers.push_back(std::make_unique<PlainReceiver>(0, 0, 3, 3));
    field->ComputeDistanceMaps();
    // The receiver seeds nine cells by their place: 8 in the centre, 9 beside it and 10 at the
    // corners.
    EXPECT_FLOAT_EQ(field->PathLengthAt(1, 1), 8.0f);
    for (const IPoint corner : {IPoint(0, 0), IPoint(2, 0), IPoint(0, 2), IPoint(2, 2)})
        EXPECT_FLOAT_EQ(field->PathLengthAt(corner.x, corner.y), 10.0f);
    // There is no square at (1, 0), yet it holds 9: the seeds are written for the receiver's whole
    // area, whether or not a square lies there.
    EXPECT_FLOAT_EQ(field->PathLengthAt(1, 0), 9.0f);
}

TEST_F(OpenTest, StepCostsAndADiagonalOnlySquare)
{
    // A 5 x 5 block with the receiver in its lower left corner, and one
    // square at (5, 5) touching the block only at its corner.
    std::vector<std::string> rows = {".....x"};
    // Rows are given from the top down, so the string above these five is row 5 and its "x" in
    // column 5 is the square (5, 5).
    for (int i = 0; i < 5; ++i)
        rows.push_back("xxxxx");
    Lay(rows);
    field->receivers.push_back(std::make_unique<PlainReceiver>(0, 0, 3, 3));
    field->ComputeDistanceMaps();
    // A corner's seed of 10 is lowered once by the centre's diagonal step.
    EXPECT_NEAR(field->PathLengthAt(0, 0), 8.0f + 1.5275f, 1e-4);
    // The path's step cost depends on direction: 1 along a row, 1.1547 along a column and 1.5275
    // diagonally. For example (2, 1) keeps its seed of 9, so (3, 1) gets 10, while (2, 2) is
    // lowered to 9.5275 and (3, 3) gets 11.055.
    EXPECT_FLOAT_EQ(field->PathLengthAt(3, 1) - field->PathLengthAt(2, 1), 1.0f);
    EXPECT_NEAR(field->PathLengthAt(1, 3) - field->PathLengthAt(1, 2), 1.1547f, 1e-4);
    EXPECT_NEAR(field->PathLengthAt(3, 3) - field->PathLengthAt(2, 2), 1.5275f, 1e-4);
    // A cell the wave never reaches holds -1. Touching (4, 4) by a corner is not enough, as
    // neither (4, 5) nor (5, 4) has a square.
    EXPECT_FLOAT_EQ(field->PathLengthAt(5, 5), -1.0f);
    // The receiver map steps by the mask, 1 or the square root of 2.
    EXPECT_FLOAT_EQ(field->ReceiverDistanceAt(3, 1) - field->ReceiverDistanceAt(2, 1), 1.0f);
    EXPECT_NEAR(field->ReceiverDistanceAt(3, 3) - field->ReceiverDistanceAt(2, 2), std::sqrt(2.0f), 1e-4);
    EXPECT_FLOAT_EQ(field->ReceiverDistanceAt(5, 5), -1.0f);
    // An arrow cell of the mask carries the receiver map but not the path.
    field->SetMask(5, 4, 1);
    // The maps are stored values, so they are computed again once the mask has changed.
    field->ComputeDistanceMaps();
    EXPECT_FLOAT_EQ(field->PathLengthAt(5, 5), -1.0f);
    EXPECT_GT(field->ReceiverDistanceAt(5, 5), 0.0f);
}

TEST_F(OpenTest, LevelWithoutReceiverLeavesTheMaps)
{
    Lay({"xx"});
    // 42 is a marker that no seed or step gives here: if the call reset the map before noticing
    // that there is no receiver, the marker would be gone.
    field->SetPathLength(0, 0, 42);
    field->ComputeDistanceMaps();
    EXPECT_FLOAT_EQ(field->PathLengthAt(0, 0), 42.0f);
}

TEST_F(OpenTest, MapsOfALevelUsingColumnAndRow199StayOnTheBoard)
{
    // Sixteen squares fill the far corner, columns and rows 196 to 199, so that the wave runs
    // along the board's last column and row.
    field->squares.clear();
    for (int c = 196; c < 200; ++c)
        for (int r = 196; r < 200; ++r)
            field->squares.push_back(Square(c, r));
    field->RebuildBoard();
    // The used size is the highest index plus 2, here 199 + 2 = 201, which leaves one empty column
    // and row past the last square.
    ASSERT_EQ(field->usedWidth, 201);
    ASSERT_EQ(field->usedHeight, 201);
    field->receivers.push_back(std::make_unique<PlainReceiver>(197, 197, 3, 3));
    field->ComputeDistanceMaps();
    EXPECT_FLOAT_EQ(field->PathLengthAt(198, 198), 8.0f);
    EXPECT_NEAR(field->PathLengthAt(199, 199), 8.0f + 1.5275f, 1e-4);
    // Reached from the receiver's edge cell (197, 198), seed 9, by one diagonal step.
    EXPECT_NEAR(field->PathLengthAt(196, 199), 9.0f + 1.5275f, 1e-4);
    // Index 200 lies in the empty margin: it can be read, and the wave leaves it at -1.
    EXPECT_FLOAT_EQ(field->PathLengthAt(200, 200), -1.0f);
}

TEST_F(OpenTest, MissingLevelShowsTheBoxAndLeavesAnEmptyBoard)
{
    // Squares are laid first so that the empty board checked at the end is the work of the failed
    // opening.
    Lay({"xx"});
    MessageBoxRecorder boxes;
    EXPECT_FALSE(field->OpenLevel("NoSuchLevel"));
    EXPECT_FALSE(field->StartLevelByName("NoSuchLevel"));
    const auto shown = boxes.Shown();
    // Each of the two failed calls shows one box of its own.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Ошибка");
    EXPECT_EQ(shown[0].text, "Невозможно найти уровень NoSuchLevel!");
    EXPECT_TRUE(field->squares.empty());
}

TEST_F(OpenTest, OpenLevelWithoutReceiverGetsTheLevelTime300)
{
    // Levels are looked up by bare name: "plain" is read from Levels/plain.xml under the working
    // directory.
    std::filesystem::create_directories("Levels");
    testsupport::WriteFile("Levels/plain.xml",
                           "<Level name=\"plain\"><Chips><Chip n=\"1\"/><Chip n=\"2\"/></Chips><PosLevel x=\"0\" y=\"0\"/>"
                           "<Line>e000</Line></Level>");
    ASSERT_TRUE(field->OpenLevel("plain"));
    EXPECT_EQ(field->levelTime, 300.0f);
    // Four characters fill columns 0 to 3, so the used width is 3 + 2 = 5. A "0" still makes a
    // square, and the "e" gives its square earth 1.
    EXPECT_EQ(field->usedWidth, 5);
    EXPECT_EQ(field->startSquares.size(), 4u);
    EXPECT_EQ(field->GetSquare(0, 0)->earth, 1);
}

TEST_F(OpenTest, ClearLevelEmptiesTheField)
{
    // Every part of the state checked below is first given a value that differs from its cleared
    // one, so that a part left untouched shows.
    Lay({"e00"});
    field->receivers.push_back(std::make_unique<PlainReceiver>(2, 0, 1, 1));
    field->ResetEnergy(false);
    field->possibleChains.push_back({IPoint(0, 0), IPoint(1, 0), IPoint(2, 0)});
    field->AddController(std::make_unique<playtest::IdleController>("FieldMover", field.get()));
    field->scroll = FPoint(100, 50);
    field->selectedReceiver = 0;
    field->AcceptMessage(Message("ClearLevel"));
    EXPECT_TRUE(field->squares.empty());
    EXPECT_FALSE(field->HasSquare(0, 0));
    EXPECT_TRUE(field->receivers.empty());
    EXPECT_EQ(field->selectedReceiver, -1);
    EXPECT_TRUE(field->possibleChains.empty());
    EXPECT_EQ(field->energyParts.liveCount, 0);
    // With no squares left, a cell in the middle of the board counts as a wall for the energy.
    EXPECT_TRUE(field->IsEnergyWall(5, 5, 0));
    // An empty board reports 200 by 200, not the highest index plus 2 as a board with squares
    // does.
    EXPECT_EQ(field->usedWidth, 200);
    EXPECT_EQ(field->usedHeight, 200);
    EXPECT_EQ(field->scroll.x, 0.0f);
    // Clearing marks a controller as finished but leaves it in the list, so code that runs
    // afterwards must still expect to find it there.
    ASSERT_EQ(field->controllers.size(), 1u);
    EXPECT_TRUE(field->controllers.front()->finished);
    // Handled by the field itself: the task queue never sees it.
    EXPECT_TRUE(tasks->accepted.empty());
}

TEST_F(OpenTest, SampleLevelStartsByNameWithItsTitles)
{
    // The level loader makes its receivers through this service, which must therefore be set
    // before the level starts.
    FieldServices::Get().EnergyReceiver = [] { return std::unique_ptr<FieldReceiver>(new ReadingReceiver()); };
    std::vector<std::string> sent;
    // Records each delayed message as layer, widget, publisher and delay. std::to_string writes
    // six decimals, hence "4.200000" below.
    FieldServices::Get().controllers.DelaySendMessage = [&sent](const std::string& layer, const std::string& widget,
                                                                const Message& message, float delay,
                                                                GameField* f) {
        sent.push_back(layer + "/" + widget + "/" + message.getPublisher() + "/" + std::to_string(delay));
        return std::unique_ptr<GameFieldController>(new playtest::IdleController("DelaySendMessage", f));
    };
    const std::string sample = VANTOREL_SAMPLE_DIR;
    std::filesystem::create_directories("Levels");
    std::filesystem::copy_file(sample + "/Levels/t01.xml", "Levels/t01.xml");
    ASSERT_TRUE(Core::resourceManager.LoadTextTableXml(sample + "/Texts.xml"));
    auto info = MakeInfo(5);

    ASSERT_TRUE(field->StartLevelByName("t01"));
    // The info was made with 5, so the 0 shows that starting a level by name also moves the player
    // to that level's number.
    EXPECT_EQ(info->GetLevel(), 0);
    EXPECT_EQ(field->levelNumber, 0);
    EXPECT_EQ(field->levelTitle[0], "Windy Meadow");
    EXPECT_EQ(field->levelTitle[1], "Level 1");
    for (const GameField::BonusSlot& slot : field->bonusSlots)
        EXPECT_EQ(slot.charge, 256);
    // The seed waits on the closed source, whose square has earth 1.
    EXPECT_EQ(field->energyParts.liveCount, 1);
    EXPECT_TRUE(field->energyClosed);
    EXPECT_EQ(field->GetSquare(field->energySource.x, field->energySource.y)->earth, 1);
    // The centre seed of 8 lies at (9, 3), so a 3 x 3 receiver read from the file has its corner
    // at (8, 2).
    EXPECT_FLOAT_EQ(field->PathLengthAt(9, 3), 8.0f);
    // Being above 8 also proves that the source is connected, since an unreached cell would hold
    // -1.
    EXPECT_GT(field->PathLengthAt(field->energySource.x, field->energySource.y), 8.0f);
    // The whole list is compared, so a second delayed message would fail the test too.
    EXPECT_EQ(sent, std::vector<std::string>{"GameLayer/GameField/PlayStartSound/4.200000"});
    // Level 0 leaves the source to its tutorial.
    EXPECT_TRUE(tasks->finishMessages.empty());
    // The text table lives in the global resource manager and would otherwise stay loaded for the
    // tests that follow.
    Core::resourceManager.ClearTexts();
}

}  // namespace
