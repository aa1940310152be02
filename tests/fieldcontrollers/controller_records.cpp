// The controller section of the field's state file: the records of the six
// kinds, a destruction saved and restored half way, and damaged sections.

#include <cstring>

#include "controllers_support.h"
#include "game/field/FieldControllerSection.h"
#include "game/field/FieldState.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectObserver.h"

namespace {

using kindtest::KindTest;

// Checks how the field's controllers are written to and read from its state file. Saving writes a
// section name, a count and then each controller's name and state. Loading rebuilds the
// controllers by name into a separate set, and AttachRestoredControllers later hands that set to
// the field. Keeping the two steps apart lets a refused section leave both the set and the field's
// list as they were. Sections written by hand stand beside saved ones, so that impossible counts
// and values can be tried too.
class ControllerRecords : public KindTest {
protected:
    static std::vector<std::uint8_t> Record(GameFieldController& controller)
    {
        std::vector<std::uint8_t> bytes;
        FieldStateWriter out(bytes);
        controller.SaveState(out);
        return bytes;
    }
    std::vector<std::uint8_t> Section() const
    {
        std::vector<std::uint8_t> bytes;
        FieldStateWriter out(bytes);
        EXPECT_TRUE(SaveControllerSection(*field, out));
        return bytes;
    }
    // Refused, with nothing kept and nothing left in the field's list.
    void ExpectRefused(const std::vector<std::uint8_t>& bytes, const std::string& what)
    {
        SCOPED_TRACE(what);
        // Taken before the load because the field may already list controllers of its own, four of
        // them while the cuts are tried. Those rebuilt before the failure must have left the list
        // again.
        const std::size_t listed = field->controllers.size();
        FieldStateReader in(bytes);
        RestoredControllers restored;
        EXPECT_FALSE(LoadControllerSection(*field, in, restored));
        EXPECT_TRUE(restored.empty());
        EXPECT_EQ(field->controllers.size(), listed);
    }
    // A section of one record written by hand.
    static std::vector<std::uint8_t> OneRecord(const std::string& name,
                                               const std::function<void(FieldStateWriter&)>& record,
                                               std::uint32_t count = 1)
    {
        std::vector<std::uint8_t> bytes;
        FieldStateWriter out(bytes);
        out.SaveStringToFile(kControllerSectionName);
        // The count is written as given while one record follows, so a caller can claim more
        // controllers than the bytes hold.
        out.WriteU32(count);
        out.WriteU32(0);
        out.SaveStringToFile(name);
        record(out);
        return bytes;
    }
};

TEST_F(ControllerRecords, EachKindWritesItsLayoutAndReadsItBack)
{
    Lay({"AAAA", "AAAA", "AAAA"});
    field->chain = {{0, 0}, {1, 0}, {2, 0}};
    SequenceDestroyer destroyer(field->chain, field.get());
    // Takes the first square, so the full chain of 3 and the remaining chain of 2 differ and a
    // mix-up of the two would show.
    destroyer.Update(0);
    Game::ChipRemover remover(44, 88, 0, 3, 0.25f, "ChipFire", 0.1f, field.get());
    Game::ChipExplodeRemover thrown(IPoint(1, 1), 44, 44, 0, 10, 20, field.get());
    DelayDestroySquare opener(0.75f, field.get(), true, 2, 1);
    LineBonus bonus(5, field.get(), 20, 21, 1, 1);
    bonus.AddDirection(0, 1, 7);
    bonus.AddDirection(1, 0, 8);
    ChipPiecesFly pieces(44, 44, "#IcePieces", Color(255, 255, 255, 255), field.get(), 0, 3, 1, 1);

    struct Case {
        GameFieldController& kind;
        std::size_t bytes;
    };
    // Each size is a fixed part plus what varies. The destroyer has 42 bytes and 8 for each of 3 +
    // 2 squares, 82 in all; the remover adds the 8 letters of ChipFire to its 52. The pieces have
    // 20 bytes, 16 pieces of 56 bytes and the 9 letters of IcePieces, 925 in all, as the leading #
    // is not written.
    const Case cases[] = {
        {destroyer, 42 + 8 * (3 + 2)},       {remover, 52 + 8},       {thrown, 64}, {opener, 16},
        {bonus, 48 + 33 * 2 + 4 * 1}, {pieces, 20 + 56 * 16 + 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        const std::vector<std::uint8_t> bytes = Record(c.kind);
        EXPECT_EQ(bytes.size(), c.bytes);
        // A fresh object of the kind, found by name and filled by LoadState. The read must use up
        // the record to its last byte, or the next record in a section would start in the wrong
        // place.
        std::unique_ptr<GameFieldController> back = FieldServices::Get().restorers.Restore(c.kind.name, field.get());
        ASSERT_NE(back, nullptr);
        FieldStateReader in(bytes);
        ASSERT_TRUE(back->LoadState(in));
        EXPECT_EQ(in.Remaining(), 0u);
        if (c.kind.name != "SequenceDestroyer") {  // its trail is built afresh
            EXPECT_EQ(Record(*back), bytes);
        }
    }
    // The destroyer is compared by its members instead of its bytes: both chains come back as
    // saved, while the new trail has a progress of 0.1 and, for 3 squares, a speed of 20 / 3 *
    // 1.05 = 7.
    const std::vector<std::uint8_t> bytes = Record(destroyer);
    SequenceDestroyer back(field.get());
    FieldStateReader in(bytes);
    ASSERT_TRUE(back.LoadState(in));
    EXPECT_EQ(back.fullChain, destroyer.fullChain);
    EXPECT_EQ(back.chain, destroyer.chain);
    EXPECT_FLOAT_EQ(back.trailProgress, 0.1f);
    EXPECT_FLOAT_EQ(back.trailSpeed, 20.0f / 3 * 1.05f);
    field->chain.clear();
}

TEST_F(ControllerRecords, AnEmptySectionIsItsStringAndACountOfZero)
{
    const std::vector<std::uint8_t> bytes = Section();
    // Four bytes of length, 18 letters and a four-byte count make 26. Joining the count's bytes
    // with | finds a zero whatever their order.
    ASSERT_EQ(bytes.size(), 4u + 18u + 4u);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 22), "Control point 10_1");
    EXPECT_EQ(bytes[22] | bytes[23] | bytes[24] | bytes[25], 0);
}

TEST_F(ControllerRecords, AKindWithoutStateWritesOnlyItsNameAndIsNotRebuilt)
{
    Lay({"A"});
    field->CreateController(FieldServices::Get().controllers.PiecesFly, 0.0f, 0.0f, std::string("#Pieces11"),
                            Color(1, 2, 3, 255), field.get());
    field->CreateController(FieldServices::Get().controllers.DelayDestroySquare, 0.5f, field.get(), false, 0, 0);
    const std::vector<std::uint8_t> bytes = Section();
    // After the 26 bytes of an empty section, each controller has four bytes and then its name
    // behind a four-byte length. PiecesFly stops there at 17 bytes. DelayDestroySquare adds 16
    // bytes of state and takes 42, so the whole is 85.
    EXPECT_EQ(bytes.size(), 26u + (4 + 4 + 9) + (4 + 4 + 18 + 16));
    // Clears the originals, so that an active controller found below could come only from the
    // load.
    Core::kernel.Clear();
    FieldStateReader in(bytes);
    RestoredControllers restored;
    ASSERT_TRUE(LoadControllerSection(*field, in, restored));
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0]->name, "DelayDestroySquare");
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u) << "nothing reaches the manager before the whole file has read";
}

TEST_F(ControllerRecords, ADestructionSavedHalfWayGoesOnWhereItStopped)
{
    Lay({"AAAAA", "BBBBB"});
    field->chain = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    field->CreateController(FieldServices::Get().controllers.SequenceDestroyer, field->chain, field.get());
    field->chain.clear();
    Frame(0);
    Frame(0.05f);
    Frame(0.05f);
    // Three squares have gone, at 0, 0.05 and 0.1 s, each with its remover. The times are
    // collected in list order and must come back in the same order.
    std::vector<float> removerTimes;
    for (const GameFieldController* c : field->controllers)
        if (c->name == "ChipRemover")
            removerTimes.push_back(c->time);
    ASSERT_EQ(removerTimes.size(), 3u);
    const std::vector<std::uint8_t> bytes = Section();

    // Only the controllers go; the board stays half destroyed, and the restored ones carry on with
    // it.
    Core::kernel.Clear();
    ASSERT_TRUE(field->controllers.empty());
    FieldStateReader in(bytes);
    RestoredControllers restored;
    ASSERT_TRUE(LoadControllerSection(*field, in, restored));
    AttachRestoredControllers(*field, restored);
    // The destroyer was made before its removers, so it is first in the list, and the load has to
    // keep that order.
    auto* destroyer = static_cast<SequenceDestroyer*>(field->controllers.front());
    ASSERT_EQ(destroyer->name, "SequenceDestroyer");
    EXPECT_EQ(destroyer->chain.size(), 2u);
    std::vector<float> restoredTimes;
    for (const GameFieldController* c : field->controllers)
        if (c->name == "ChipRemover")
            restoredTimes.push_back(c->time);
    EXPECT_EQ(restoredTimes, removerTimes);

    Core::kernel.AttachPending();  // Update(0): the time saved is a step behind
    // A new destroyer would take a square at its Update(0). The restored one must not, or the
    // fourth square would go too early.
    EXPECT_EQ(destroyer->chain.size(), 2u);
    Core::kernel.Update(0.05f);
    EXPECT_EQ(destroyer->chain.size(), 1u) << "the fourth square a twentieth later";
    EXPECT_EQ(At(3, 1).alpha, 0.0f) << "column 3 refilled";
    for (int i = 0; i < 20 && Listed("SequenceDestroyer"); ++i)
        Frame(0.05f);
    EXPECT_EQ(Listed("SequenceDestroyer"), 0);
    EXPECT_EQ(At(4, 1).alpha, 0.0f) << "column 4 refilled";
}

TEST_F(ControllerRecords, ADamagedSectionIsRefusedWithoutACrash)
{
    // The opener's whole state: a time, a speed and the cell's column and row, 16 bytes.
    const auto opener = [](float speed, int col) {
        return [speed, col](FieldStateWriter& out) {
            out.WriteFloat(0);
            out.WriteFloat(speed);
            out.WriteInt(col);
            out.WriteInt(0);
        };
    };
    // Writes as many pieces as it claims, so with 17 the record is complete and the number itself
    // is the reason to refuse it. The kinds make 16.
    const auto pieces = [](std::uint32_t count) {
        return [count](FieldStateWriter& out) {
            out.WriteInt(2);
            out.WriteFloat(0);
            out.WriteFloat(1.2f);
            out.WriteU32(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                FlyingPiece().Write(out);
            }
            out.SaveStringToFile("IcePieces");
        };
    };
    // Bytes for one square follow whatever the count says: 1000 squares would need 8000 bytes and
    // find 8.
    const auto destroyer = [](std::uint32_t count) {
        return [count](FieldStateWriter& out) {
            out.WriteInt(2);
            for (int i = 0; i < 4; ++i)
                out.WriteFloat(1);
            out.WriteInt(0);
            out.WriteInt(0);
            out.WriteInt(0);
            out.WriteU8(0);
            out.WriteU8(0);
            out.WriteU32(count);
            out.WriteInt(0);
            out.WriteInt(0);
        };
    };
    Lay({"A"});
    // The one record is well formed, so the refusal is owed to the count.
    ExpectRefused(OneRecord("DelayDestroySquare", opener(1, 0), 0xFFFFFFFFu), "a huge controller count");
    ExpectRefused(OneRecord("SequenceDestroyer", destroyer(40001)), "a chain of 40,001 squares");
    ExpectRefused(OneRecord("SequenceDestroyer", destroyer(1000)), "a chain longer than the file");
    ExpectRefused(OneRecord("DelayDestroySquare", opener(1, 500)), "a cell at column 500");
    ExpectRefused(OneRecord("DelayDestroySquare", opener(0, 0)), "a speed of 0");
    // NaN compares false with every number, so a plain test for a speed of 0 or less would let it
    // through.
    ExpectRefused(OneRecord("DelayDestroySquare", opener(std::nanf(""), 0)), "a speed that is no number");
    ExpectRefused(OneRecord("ChipPiecesFly", pieces(17)), "17 pieces");
    ExpectRefused(OneRecord("IBonusAdding", opener(1, 0)), "a kind with state that no restorer rebuilds");

    // Every cut of a whole section is refused.
    field->CreateController(FieldServices::Get().controllers.DelayDestroySquare, 0.5f, field.get(), false, 0, 0);
    field->chain = {{0, 0}};
    field->CreateController(FieldServices::Get().controllers.SequenceDestroyer, field->chain, field.get());
    field->chain.clear();
    field->CreateController(FieldServices::Get().controllers.LineBonus, 3, field.get(), 15, 16, 0, 0,
                            std::vector<LineBonusDirection>{{1, 0, 8}, {0, 1, 7}});
    field->CreateController(FieldServices::Get().controllers.ChipPiecesFly, 0.0f, 0.0f, std::string("#IcePieces"),
                            Color(255, 255, 255, 255), field.get(), 0.0f, 2.0f, 1, 1);
    // The uncut section has to load first, or the cuts might be refused for some other reason. The
    // inner block ends the restored set before the cuts begin.
    const std::vector<std::uint8_t> whole = Section();
    {
        FieldStateReader in(whole);
        RestoredControllers restored;
        ASSERT_TRUE(LoadControllerSection(*field, in, restored));
        EXPECT_EQ(restored.size(), 4u);
    }
    // Runs from no bytes at all to one byte short, so the data ends once at every position in the
    // header and the four records.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        ExpectRefused(part, "cut at " + std::to_string(cut));
    }
}

TEST_F(ControllerRecords, ARestoredDestroyerWithNoChainEndsAtItsFirstCheck)
{
    Lay({"A"});
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    // Listed in the field from construction although the manager never gets it, which is why one
    // destroyer remains at the end.
    SequenceDestroyer empty(std::vector<IPoint>{}, field.get());
    empty.SaveState(out);
    auto* restored = new SequenceDestroyer(field.get());
    FieldStateReader in(bytes);
    ASSERT_TRUE(restored->LoadState(in));
    // No squares give a speed of 0, not the infinity that a division by none would make.
    EXPECT_EQ(restored->trailSpeed, 0.0f);
    // The field takes ownership here, so the raw pointer must not be used once the frames below
    // have ended the controller.
    field->AddController(std::unique_ptr<GameFieldController>(restored));
    Frame(0);
    Frame(0.05f);
    EXPECT_EQ(Listed("SequenceDestroyer"), 1) << "only the stack one is left";
}

TEST_F(ControllerRecords, ALineBonusRunsOnAfterTheObserverRetiredItsFlames)
{
    // Called without options, copy_file throws if the target exists, so the working directory must
    // not hold this file beforehand.
    std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Match3Effects.xml", "Match3Effects.xml");
    ASSERT_TRUE(EffectLibrary::Instance().Load("Match3Effects.xml", "Match3Test"));
    for (const char* name : {"LineBonusFlame", "BombExplode1", "BombExplode2", "BombExplode3"}) {
        ParticleEffect* effect = EffectLibrary::Instance().Find(name);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_FALSE(effect->IsEndless()) << name << ": the observer may retire it";
    }
    Lay({"AAAAAAAAA"});
    auto* bonus = static_cast<LineBonus*>(field->CreateController(FieldServices::Get().controllers.LineBonus, 20,
                                                                  field.get(), 15, 16, 4, 0,
                                                                  std::vector<LineBonusDirection>{{-1, 0, 9}, {1, 0, 8}}));
    // Makes sure there is a flame to lose; otherwise the run below would prove nothing.
    ASSERT_NE(bonus->directions[0].flame, nullptr);
    // The container is never drawn: the observer retires what it may.
    for (int i = 0; i < 3; ++i) {
        // The observer goes first, so a flame it retires is already gone when the same round
        // updates and draws the bonus.
        Core::effectObserver.Update(0.05f);
        Frame(0.05f);
        field->DrawControllers(2);
    }
    // At most 60 more frames, or 3 s. A bonus still waiting for a retired flame would be listed
    // after them.
    for (int i = 0; i < 60 && Listed("LineBonus"); ++i) {
        Core::effectObserver.Update(0.05f);
        Frame(0.05f);
        field->DrawControllers(2);
    }
    EXPECT_EQ(Listed("LineBonus"), 0);
    // The leftover effects are killed, and the observer updated once more, before the library they
    // came from is emptied.
    field->overBoardEffects.KillAll();
    Core::effectObserver.Update(0);
    EffectLibrary::Instance().Clear();
}

}  // namespace
