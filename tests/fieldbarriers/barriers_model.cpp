// The barriers' model: the level element and its refusals, the refused
// level save, the state record and its checks, the editor's placing, erasing
// and dragging, the hover glint and what the tooltip reads.

#include "barriers_support.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include <tinyxml.h>

#include "foundation/MessageBoxSink.h"
#include "foundation/XmlAttributes.h"
#include "gui/MessageManagerImpl.h"
#include "support/FileText.h"

namespace {

using barrierstest::BarriersTest;

// Checks the barriers' data against the board that refers to it. Each barrier owns up to one
// stone, covering four squares, and two sensors, while the squares hold the barrier's index and
// the part lying on them. Level reading, the state section and the editor all have to keep both
// sides in agreement, so most tests change one side and look at the other. The fixture's helpers
// give one complete barrier, and the functions here turn barriers into level text and damage saved
// bytes at a chosen offset.
class BarriersModel : public BarriersTest {
protected:
    // Writes the barriers under a fresh root and returns the text, so that two states can be
    // compared as strings.
    std::string Written() const
    {
        TiXmlDocument document;
        TiXmlElement* root = Xml::AddChild(&document, "Level");
        barriers->WriteLevel(*root);
        TiXmlPrinter printer;
        document.Accept(&printer);
        return printer.Str();
    }
    // Copies through memcpy, because the packed records put integers at unaligned offsets. The
    // vector must already hold the four bytes.
    static void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value)
    {
        std::memcpy(&bytes[at], &value, 4);
    }
    static void PutFloat(std::vector<std::uint8_t>& bytes, std::size_t at, float value)
    {
        std::memcpy(&bytes[at], &value, 4);
    }
};

// Offsets inside the state section: the count, then 121-byte records.
constexpr std::size_t kFirst = 4;
// Offsets are counted from the start of the record. If the layout changes, these have to follow,
// or the damage below lands in another field and a case may be refused for the wrong reason.
constexpr std::size_t kCharged = kFirst + 5;
constexpr std::size_t kStoneGlow = kFirst + 13;
constexpr std::size_t kStoneState = kFirst + 22;
constexpr std::size_t kStoneColumn = kFirst + 27;
// The stone and the common fields take 35 bytes. Two sensors of 43 bytes follow, which makes 35 +
// 2 * 43 = 121.
constexpr std::size_t kSensor0 = kFirst + 35;
constexpr std::size_t kSensor1 = kFirst + 35 + 43;
// Inside a sensor record.
constexpr std::size_t kSensorFade = 22, kSensorNumber = 26, kSensorState = 30, kSensorColumn = 34, kSensorRow = 38;

TEST_F(BarriersModel, ALevelCoversTheStoneAndSensorSquaresAndWritesBackTheSame)
{
    OneBarrier();
    ASSERT_EQ(barriers->Items().size(), 1u);
    const Barrier& barrier = B(0);
    ASSERT_TRUE(barrier.IsComplete());
    EXPECT_EQ(barrier.index, 0);
    EXPECT_FLOAT_EQ(barrier.timer, -3.0f);
    // The stone's position is its first square, and it reaches one column to the right and one row
    // down. All four squares carry the gate number and earth, and have lost their chips.
    for (const IPoint& p : {IPoint(4, 4), IPoint(5, 4), IPoint(4, 5), IPoint(5, 5)}) {
        const Square& s = At(p.x, p.y);
        EXPECT_EQ(s.barrier, 0);
        EXPECT_EQ(s.barrierGate, 0);
        EXPECT_EQ(s.barrierSensor, -1);
        EXPECT_EQ(s.earth, 1);
        EXPECT_TRUE(s.noChip);
        EXPECT_EQ(s.chip, kNoChip);
    }
    const Square& second = At(8, 1);
    // A sensor square carries its slot number instead of a gate, and gets no earth.
    EXPECT_EQ(second.barrierSensor, 1);
    EXPECT_EQ(second.barrierGate, -1);
    EXPECT_EQ(second.earth, 0);
    EXPECT_TRUE(second.noChip);
    EXPECT_EQ(barrier.sensors[1]->number, 1);
    EXPECT_FLOAT_EQ(barrier.sensors[1]->speed, 1.0f);

    const std::string written = Written();
    // A fresh board removes the old references from the squares, so what is found afterwards comes
    // from the text.
    Lay(std::vector<std::string>(8, "000000000000"));
    // The parser works in place: it changes the text, needs the closing zero, and its nodes point
    // into this buffer. The buffer therefore has to live as long as the document.
    std::vector<char> text(written.begin(), written.end());
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    barriers->ReadLevel(*document.first_node("Level"));
    ASSERT_EQ(barriers->Items().size(), 1u);
    EXPECT_EQ(B(0).stone->column, 4);
    EXPECT_EQ(B(0).stone->row, 4);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(B(0).sensors[k]->number, k);
        EXPECT_EQ(B(0).sensors[k]->column, k == 0 ? 1 : 8);
        EXPECT_EQ(B(0).sensors[k]->row, 1);
    }
    // Writing again must give the same text, which also covers anything the checks above do not
    // name.
    EXPECT_EQ(Written(), written);
}

TEST_F(BarriersModel, TheReaderDropsEmptyBarriersExtraElementsAndSquaresOffTheBoard)
{
    Lay({"0000", "0000"});
    // Four barriers are listed: an empty one, one with an element too many of each kind, one
    // wholly off the board, and one whose stone overlaps an earlier stone at (1, 1).
    Read("<Barriers>"
         "<Barrier/>"
         "<Barrier><Stone x=\"0\" y=\"0\"/><Stone x=\"2\" y=\"0\"/>"
         "<Sensor x=\"3\" y=\"0\"/><Sensor x=\"3\" y=\"1\"/><Sensor x=\"2\" y=\"1\"/></Barrier>"
         "<Barrier><Stone x=\"199\" y=\"3\"/><Sensor x=\"200\" y=\"1\"/></Barrier>"
         "<Barrier><Stone x=\"1\" y=\"1\"/><Sensor x=\"6\" y=\"6\"/></Barrier>"
         "</Barriers>");
    ASSERT_EQ(barriers->Items().size(), 2u) << "the empty and the off-board barriers take no index";
    EXPECT_EQ(B(0).stone->column, 0) << "the second stone is ignored";
    EXPECT_EQ(At(2, 0).barrier, -1);
    EXPECT_EQ(B(0).sensors[1]->row, 1) << "the third sensor is ignored";
    EXPECT_EQ(At(2, 1).barrier, -1);
    // A stone over the first barrier's squares is refused; the sensor is
    // placed on a square made for it.
    EXPECT_FALSE(B(1).stone);
    ASSERT_TRUE(B(1).sensors[0]);
    EXPECT_EQ(B(1).index, 1);
    // The board was laid as 4 by 2, so this square did not exist before the sensor was read.
    EXPECT_TRUE(field->HasSquare(6, 6));
    EXPECT_EQ(At(6, 6).barrier, 1);
    // The answer is the index of an incomplete barrier, here the one that lost its stone.
    EXPECT_EQ(barriers->FindIncomplete(), 1);
    const std::string log = LogText();
    // A stone on column 199 would need column 200 for its second half. The limit therefore bites
    // one column earlier for stones than for sensors.
    EXPECT_NE(log.find("a stone off the board at (199, 3) is skipped"), std::string::npos);
    EXPECT_NE(log.find("a sensor off the board at (200, 1) is skipped"), std::string::npos);
    // Only complete barriers are written.
    EXPECT_EQ(Written().find("x=\"6\""), std::string::npos);
}

TEST_F(BarriersModel, AMissingStoneSquareIsMade)
{
    // The dot leaves (1, 1) without a square, and the stone at (0, 0) needs it as its fourth.
    Lay({"0.", "00"});
    Read("<Barriers><Barrier><Stone x=\"0\" y=\"0\"/></Barrier></Barriers>");
    ASSERT_TRUE(field->HasSquare(1, 1));
    EXPECT_EQ(At(1, 1).barrierGate, 0);
    EXPECT_EQ(At(1, 1).earth, 1);
}

TEST_F(BarriersModel, TheLevelSaveIsRefusedWithAnIncompleteGate)
{
    FieldServices::Get().EnergyReceiver = [] { return std::make_unique<playtest::PlainReceiver>(0, 0, 1, 1); };
    std::filesystem::create_directories("Levels");
    // The gate has its stone but just one sensor, which makes it incomplete.
    testsupport::WriteFile("Levels/gate.xml",
                           "<Level><Line>e000</Line><Line>0000</Line><Line>0000</Line>"
                           "<Barriers><Barrier><Stone x=\"1\" y=\"0\"/><Sensor x=\"3\" y=\"2\"/></Barrier></Barriers>"
                           "</Level>");
    // The old contents show whether the refusal comes before the file is opened for writing. A
    // save that checked too late would have emptied it.
    testsupport::WriteFile("Levels/target.xml", "old");
    ASSERT_TRUE(field->LoadLevel("gate", true));
    field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(3, 0, 1, 1));
    // The recorder has to exist before the save, so that the message is caught and can be read.
    MessageBoxRecorder boxes;
    EXPECT_FALSE(field->SaveLevelToFile("target"));
    EXPECT_EQ(testsupport::ReadFile("Levels/target.xml"), "old");
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Ошибка");
    EXPECT_EQ(shown[0].text, "Ворота под номером 0 собраны не полностью!    \nДолжно быть два маячка и один камень.");
}

TEST_F(BarriersModel, EachBarrierIsOneRecordOf121BytesAndReadsBack)
{
    OneBarrier();
    // The two sensors get different states, and other fields leave their first values, so swapped
    // slots or a field left out would show after loading.
    SensorOf(0, 0).state = BarrierSensor::kKeyTurning;
    SensorOf(0, 0).fade = 0.4f;
    SensorOf(0, 0).reservedA = 7;
    SensorOf(0, 1).state = BarrierSensor::kFlying;
    SensorOf(0, 1).speed = 2.5f;
    StoneOf(0).glow = 0.3f;
    barriers->GetBarrier(0)->charged = 1;
    const std::vector<std::uint8_t> bytes = Saved();
    // Four bytes of count, then one record for the single barrier.
    ASSERT_EQ(bytes.size(), 4u + Barriers::kRecordSize);
    EXPECT_EQ(Barriers::kRecordSize, 35 + 2 * Barriers::kSensorRecordSize);

    // The barriers are cleared first, so the values checked below must come from the bytes.
    barriers->Reset();
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(B(0).charged, 1);
    EXPECT_EQ(B(0).sensors[0]->state, BarrierSensor::kKeyTurning);
    EXPECT_FLOAT_EQ(B(0).sensors[0]->fade, 0.4f);
    EXPECT_EQ(B(0).sensors[0]->reservedA, 7);
    EXPECT_FLOAT_EQ(B(0).sensors[1]->speed, 2.5f);
    EXPECT_FLOAT_EQ(B(0).stone->glow, 0.3f);
    EXPECT_EQ(Saved(), bytes);
}

TEST_F(BarriersModel, AnIncompleteBarrierIsSavedAndLoadsBackTheSame)
{
    Lay(std::vector<std::string>(6, "000000"));
    // The first barrier has one sensor and nothing else; the second is complete. A missing part
    // still takes its full space in the record, so both records have the same length.
    Read("<Barriers><Barrier><Sensor x=\"0\" y=\"0\"/></Barrier>"
         "<Barrier><Stone x=\"2\" y=\"2\"/><Sensor x=\"0\" y=\"5\"/><Sensor x=\"5\" y=\"5\"/></Barrier></Barriers>");
    ASSERT_EQ(barriers->FindIncomplete(), 0);
    const std::vector<std::uint8_t> bytes = Saved();
    ASSERT_EQ(bytes.size(), 4u + 2 * Barriers::kRecordSize);
    std::int32_t column = 0;
    // A column of -1 marks a part that is not there. On loading it must give no part, not one at
    // column -1.
    std::memcpy(&column, &bytes[kStoneColumn], 4);
    EXPECT_EQ(column, -1) << "the missing stone";
    std::memcpy(&column, &bytes[kSensor1 + kSensorColumn], 4);
    EXPECT_EQ(column, -1) << "the missing sensor";
    ASSERT_TRUE(Load(bytes));
    // The incomplete barrier keeps its index 0. Dropping it would shift the second one, and its
    // squares would then name the wrong barrier.
    ASSERT_EQ(barriers->Items().size(), 2u);
    EXPECT_FALSE(B(0).stone);
    EXPECT_TRUE(B(0).sensors[0] && !B(0).sensors[1]);
    EXPECT_TRUE(B(1).IsComplete());
    EXPECT_EQ(Saved(), bytes);
}

TEST_F(BarriersModel, DamagedSectionsAreRefusedWithTheBarriersKept)
{
    OneBarrier();
    const std::vector<std::uint8_t> good = Saved();
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // A NaN makes every ordered comparison false, so a check of the form "below the minimum or
    // above the maximum" would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case breaks one rule: the count must fit the bytes, states and charge must be known
    // values, floats finite, a sensor's number equal to its slot, and positions on the board. The
    // last two cases hold valid numbers and fail just because the squares say something else.
    const Case cases[] = {
        {"a count beyond the bytes", [](auto& b) { Put32(b, 0, 2); }},
        {"a cut record", [](auto& b) { b.pop_back(); }},
        {"charged 3", [](auto& b) { Put32(b, kCharged, 3); }},
        {"stone state 1", [](auto& b) { Put32(b, kStoneState, 1); }},
        {"stone glow NaN", [&](auto& b) { PutFloat(b, kStoneGlow, nan); }},
        {"stone on column 199", [](auto& b) { Put32(b, kStoneColumn, 199); }},
        {"sensor state 5", [](auto& b) { Put32(b, kSensor0 + kSensorState, 5); }},
        {"sensor number 1 in slot 0", [](auto& b) { Put32(b, kSensor0 + kSensorNumber, 1); }},
        {"sensor fade infinite", [](auto& b) { PutFloat(b, kSensor1 + kSensorFade, INFINITY); }},
        {"sensor off the board", [](auto& b) { Put32(b, kSensor1 + kSensorRow, 200); }},
        {"sensor moved off its square", [](auto& b) { Put32(b, kSensor1 + kSensorColumn, 9); }},
        {"sensor missing from its square", [](auto& b) {
             // The pair of -1 is the proper form of a missing sensor, as saved for incomplete
             // barriers. It is wrong here because the square still names that sensor.
             Put32(b, kSensor1 + kSensorColumn, -1);
             Put32(b, kSensor1 + kSensorRow, -1);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from an undamaged copy, so one damage cannot hide another.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_FALSE(Load(bytes)) << c.what;
        // The old barrier must still be there after a refusal, so the section has to be checked in
        // full before anything is replaced.
        ASSERT_EQ(barriers->Items().size(), 1u) << c.what;
        EXPECT_TRUE(B(0).IsComplete()) << c.what;
    }
    // A square that names a barrier the section does not hold.
    At(0, 0).barrier = 3;
    // Now the bytes are good and the board is at fault: one barrier is stored, but the square
    // names number 3. Once the square is put right, the same bytes load.
    At(0, 0).barrierSensor = 0;
    EXPECT_FALSE(Load(good));
    At(0, 0).barrier = -1;
    At(0, 0).barrierSensor = -1;
    EXPECT_TRUE(Load(good));
}

TEST_F(BarriersModel, ErasingAStoneFreesItsFourSquaresAndTrimsEmptyBarriersAtTheEnd)
{
    Lay(std::vector<std::string>(8, "00000000"));
    Read("<Barriers>"
         "<Barrier><Stone x=\"0\" y=\"0\"/><Sensor x=\"0\" y=\"3\"/><Sensor x=\"1\" y=\"3\"/></Barrier>"
         "<Barrier><Stone x=\"3\" y=\"0\"/><Sensor x=\"3\" y=\"3\"/><Sensor x=\"4\" y=\"3\"/></Barrier>"
         "<Barrier><Stone x=\"6\" y=\"0\"/></Barrier>"
         "</Barriers>");
    // From its last square, the stone of the middle barrier.
    barriers->EraseAtSquare(At(4, 1));
    // Erasing by one square frees the whole stone. The earth and the chip ban that the stone
    // brought go with it.
    for (const IPoint& p : {IPoint(3, 0), IPoint(4, 0), IPoint(3, 1), IPoint(4, 1)}) {
        EXPECT_EQ(At(p.x, p.y).barrier, -1);
        EXPECT_EQ(At(p.x, p.y).barrierGate, -1);
        EXPECT_EQ(At(p.x, p.y).earth, 0);
        EXPECT_FALSE(At(p.x, p.y).noChip);
    }
    barriers->EraseAtSquare(At(3, 3));
    barriers->EraseAtSquare(At(4, 3));
    // Squares refer to barriers by index, so removing a middle one would make those of the third
    // barrier wrong.
    ASSERT_EQ(barriers->Items().size(), 3u) << "an emptied middle barrier stays";
    EXPECT_TRUE(B(1).IsEmpty());
    // The last barrier's only element: it goes, and the empty one before it.
    barriers->EraseAtSquare(At(6, 0));
    // Trimming goes on from the end while barriers are empty: the third goes, then the second, and
    // the first stops it because it still has its parts.
    EXPECT_EQ(barriers->Items().size(), 1u);

    // The next stone reuses an empty barrier; a sensor goes to the selection.
    barriers->EraseAtSquare(At(0, 0));
    barriers->EraseAtSquare(At(0, 3));
    barriers->EraseAtSquare(At(1, 3));
    EXPECT_TRUE(barriers->Items().empty());
    // With no barriers left, the stone starts barrier 0, and the sensors placed next join it in
    // order: slot 0, then slot 1.
    barriers->PlaceAt(2, 2, true);
    barriers->PlaceAt(5, 5, false);
    barriers->PlaceAt(6, 6, false);
    barriers->PlaceAt(7, 7, false);
    ASSERT_EQ(barriers->Items().size(), 1u);
    EXPECT_TRUE(B(0).IsComplete());
    EXPECT_EQ(At(7, 7).barrier, -1) << "a third sensor has no slot";
    EXPECT_EQ(At(6, 6).barrierSensor, 1);
    EXPECT_EQ(At(3, 3).barrierGate, 0);
    // The first stone would cover the existing one exactly, the second overlaps it by one column.
    // Both are refused, and no new barrier is begun for them.
    barriers->PlaceAt(2, 2, true);
    barriers->PlaceAt(3, 2, true);
    EXPECT_EQ(barriers->Items().size(), 1u) << "no stone over a barrier's square";
}

TEST_F(BarriersModel, TheEditorToolPlacesThePaletteElementAndDragsAnElement)
{
    Lay(std::vector<std::string>(6, "000000"));
    field->editMode = true;
    // With nothing chosen in the palette the tool leaves the click to others and returns false.
    field->barrierKindChoice = -1;
    EXPECT_FALSE(barriers->EditorMouseDown(IPoint(0, 0), FPoint(), Barriers::kTool, false));
    // Choice 0 places the stone, choice 1 a sensor.
    field->barrierKindChoice = 0;
    EXPECT_TRUE(barriers->EditorMouseDown(IPoint(0, 0), FPoint(), Barriers::kTool, false));
    field->barrierKindChoice = 1;
    barriers->EditorMouseDown(IPoint(4, 4), FPoint(), Barriers::kTool, false);
    // The press has to end here, so that the next one on the same square starts a drag of its own.
    barriers->EditorMouseUp(IPoint(4, 4), FPoint(), Barriers::kTool);
    ASSERT_EQ(barriers->Items().size(), 1u);
    ASSERT_TRUE(B(0).sensors[0]);

    // The sensor dragged from (4, 4) to (5, 2).
    EXPECT_TRUE(barriers->EditorMouseDown(IPoint(4, 4), FPoint(), Barriers::kTool, false));
    // Picking up frees the square at once. The sensor then moves without leaving a reference on
    // the squares it crosses, as the check of (5, 3) shows at the end.
    EXPECT_EQ(At(4, 4).barrier, -1);
    barriers->EditorMouseMove(IPoint(5, 3), FPoint(), Barriers::kTool);
    barriers->EditorMouseMove(IPoint(5, 2), FPoint(), Barriers::kTool);
    barriers->EditorMouseUp(IPoint(5, 2), FPoint(), Barriers::kTool);
    EXPECT_EQ(B(0).sensors[0]->column, 5);
    EXPECT_EQ(B(0).sensors[0]->row, 2);
    EXPECT_EQ(At(5, 2).barrierSensor, 0);
    EXPECT_EQ(At(5, 3).barrier, -1);

    // The stone, picked up by any of its squares, puts its first square under the mouse.
    barriers->EditorMouseDown(IPoint(1, 1), FPoint(), Barriers::kTool, false);
    barriers->EditorMouseMove(IPoint(2, 3), FPoint(), Barriers::kTool);
    barriers->EditorMouseUp(IPoint(2, 3), FPoint(), Barriers::kTool);
    EXPECT_EQ(B(0).stone->column, 2);
    EXPECT_EQ(B(0).stone->row, 3);
    EXPECT_EQ(At(0, 0).barrier, -1);
    EXPECT_EQ(At(1, 1).barrier, -1);
    for (const IPoint& p : {IPoint(2, 3), IPoint(3, 3), IPoint(2, 4), IPoint(3, 4)})
        EXPECT_EQ(At(p.x, p.y).barrierGate, 0);

    // The right button erases.
    EXPECT_TRUE(barriers->EditorMouseDown(IPoint(5, 2), FPoint(), Barriers::kTool, true));
    // The sensor goes although the palette still has the sensor chosen: the right button comes
    // before the choice.
    EXPECT_FALSE(B(0).sensors[0]);
}

TEST_F(BarriersModel, HoveringAStoneSquareGlintsTheSideItLiesOn)
{
    OneBarrier();
    struct Case {
        IPoint square;
        int before, after;
    };
    // The stone's upper right square gives side 1 and its lower left gives side 0, as do sensors 1
    // and 0. The starting side is the opposite one there, so a change has to happen. For (4, 4)
    // and (5, 5) the side is expected to stay as it was.
    const Case cases[] = {
        {{5, 4}, 0, 1}, {{4, 5}, 1, 0}, {{4, 4}, 1, 1}, {{5, 5}, 0, 0}, {{8, 1}, 0, 1}, {{1, 1}, 1, 0},
    };
    for (const Case& c : cases) {
        Barrier& barrier = *barriers->GetBarrier(0);
        // A negative timer means that no glint is running. Hovering then starts one at 0.1.
        barrier.timer = -1.0f;
        barrier.glintSide = c.before;
        barriers->OnHover(At(c.square.x, c.square.y));
        EXPECT_EQ(barrier.glintSide, c.after) << c.square.x << "," << c.square.y;
        EXPECT_FLOAT_EQ(barrier.timer, 0.1f);
    }
    // A running glint is left alone.
    Barrier& barrier = *barriers->GetBarrier(0);
    // A timer above zero means a glint under way. On this square a new one would switch to side 1,
    // so both unchanged values show that the hover was ignored.
    barrier.timer = 0.3f;
    barrier.glintSide = 0;
    barriers->OnHover(At(5, 4));
    EXPECT_EQ(barrier.glintSide, 0);
    EXPECT_FLOAT_EQ(barrier.timer, 0.3f);
}

TEST_F(BarriersModel, TheTooltipReadsASensorAsTriggeredOnceEnergyReachedIt)
{
    OneBarrier();
    // An index outside the list, on either end, gives null, so a caller has to check the result.
    EXPECT_EQ(barriers->GetBarrier(1), nullptr);
    EXPECT_EQ(barriers->GetBarrier(-1), nullptr);
    EXPECT_FALSE(barriers->IsSensorTriggered(0, 0));
    At(1, 1).energyCount[0] = 1;
    // The energy is noticed in Update, not in the query, so a frame has to pass between the two.
    barriers->Update(0.01f);
    EXPECT_TRUE(barriers->IsSensorTriggered(0, 0));
    EXPECT_FALSE(barriers->IsSensorTriggered(0, 1));
    // Asking about a barrier that does not exist answers false.
    EXPECT_FALSE(barriers->IsSensorTriggered(1, 0));
}

TEST_F(BarriersModel, TheResetPutsGatesAndSensorsBack)
{
    OneBarrier();
    Barrier& barrier = *barriers->GetBarrier(0);
    // Puts the barrier into the state of a gate being opened, with each field away from its first
    // value, so that every reset is visible.
    barrier.charged = 2;
    barrier.opened = true;
    StoneOf(0).state = BarrierStone::kBreaking;
    StoneOf(0).active = false;
    SensorOf(0, 1).state = BarrierSensor::kFinished;
    SensorOf(0, 1).fade = 1.1f;
    barriers->ResetForTestRun();
    EXPECT_EQ(barrier.charged, 0);
    EXPECT_FALSE(barrier.opened);
    EXPECT_EQ(StoneOf(0).state, BarrierStone::kClosed);
    EXPECT_TRUE(StoneOf(0).active);
    EXPECT_EQ(SensorOf(0, 1).state, BarrierSensor::kWaiting);
    EXPECT_FLOAT_EQ(SensorOf(0, 1).fade, 1.1f) << "the fade stays";
}

TEST_F(BarriersModel, ThePaletteIsShownByAMessageWhileItsLayerIsAway)
{
    // The message queue is shared by the whole program. It is emptied first, so that the message
    // popped below is the palette's.
    Core::messageManager.ClearAll();
    ASSERT_FALSE(barriers->IsSelecterShown());
    barriers->ShowSelecter();
    // A posted message waits until it is flushed, and without this call there would be nothing to
    // pop.
    Core::messageManager.FlushPosted();
    Message posted;
    ASSERT_TRUE(Core::messageManager.TryPopMessage(posted));
    EXPECT_EQ(posted.getPublisher(), "ShowRemoteBarriersSelecter");
    EXPECT_FALSE(barriers->FinishPending(Barriers::kTool)) << "nothing pending, no palette to close";
    // Leaves the shared queue empty for the tests that follow.
    Core::messageManager.ClearAll();
}

}  // namespace
