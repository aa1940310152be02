// The developer and editor keys of the field, the editor's messages and the
// level decorations the editor places, links and edits.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "editor_support.h"
#include "field_doubles.h"
#include "foundation/MessageBoxSink.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"

namespace {

using edittest::EditorTest;
using edittest::FakePalette;
using edittest::TestDecoration;
using Lines = std::vector<std::string>;

// Each test here sends the field a key through Key or a message through AcceptMessage, then reads
// the field's own members, the task queue, the journal or the log. The field and its queue come
// from the base fixture; this class adds the game info, starting at level 5 with developer mode
// on, because the keys tested depend on both.
class KeysTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        info = MakeInfo(5);
        info->SetGlobalBool("temp:DevMode", true);
        ASSERT_TRUE(info->IsDeveloperMode());
    }
    void TearDown() override
    {
        // The game info goes before the base fixture takes down its own objects, the reverse of
        // the order in SetUp.
        info.reset();
        EditorTest::TearDown();
    }
    // Drains the global message queue into "publisher=data" strings. The flush comes first so that
    // messages only posted so far can be popped too. Since the queue is left empty, a second call
    // returns just what was posted after the first.
    Lines Posted()
    {
        Lines names;
        Core::messageManager.FlushPosted();
        Message m;
        while (Core::messageManager.TryPopMessage(m))
            names.push_back(m.getPublisher() + "=" + m.getData());
        return names;
    }
    // Appends without sorting, so a test lays down its own starting order. The field and the
    // caller share the object, which lets a test look at a decoration after the field has dropped
    // it.
    std::shared_ptr<TestDecoration> AddDecoration(int id, int z, IRect rect = IRect(0, 0, 40, 40))
    {
        auto d = std::make_shared<TestDecoration>(id, z, rect);
        field->decorations.push_back(d);
        return d;
    }
    std::unique_ptr<GameInfo> info;
};

TEST_F(KeysTest, CtrlSevenDoesNothingAndTheLevelKeysStillWorkWithCtrl)
{
    MessageBoxRecorder boxes;
    field->editMode = false;
    // The modifier state is global to SDL, so it holds for both the 7 and the '+' below until it
    // is set back to KMOD_NONE.
    SDL_SetModState(KMOD_LCTRL);
    Key(-'7');
    EXPECT_EQ(info->GetLevel(), 5);
    // Opening the level selects the first table entry of its name.
    Key('+');
    EXPECT_EQ(field->levelName, info->GetLevelInfo(6).levelName) << "the new level is opened";
    SDL_SetModState(KMOD_NONE);
    // The level is read back rather than taken as 6: if an earlier table entry has the same name,
    // opening the level moves the number there, and '-' steps down from that entry.
    const int level = info->GetLevel();
    Key('-');
    EXPECT_EQ(field->levelName, info->GetLevelInfo(level - 1).levelName);
}

TEST_F(KeysTest, PageUpAtTheLastStyleGivesStyleZeroAndOpensLevelZero)
{
    MessageBoxRecorder boxes;
    field->styleIndex = 15;
    // The style wraps upwards from 15 to 0. Negative arguments are key codes rather than
    // characters, here PageUp.
    Key(-33);
    EXPECT_EQ(field->styleIndex, 0);
    EXPECT_EQ(field->levelName, info->GetLevelInfo(0).levelName);
    Key(-34);  // PageDown: back to 15, level 60
    EXPECT_EQ(field->styleIndex, 15);
    // Both openings fit four levels to a style: style 0 opens level 0, and style 15 opens 15 * 4 =
    // level 60.
    EXPECT_EQ(field->levelName, info->GetLevelInfo(60).levelName);
    // Home also wraps from 15 to 0, where PageUp opened level 0. Keeping the name of level 60 is
    // what shows that Home opened nothing.
    const std::string opened = field->levelName;
    Key(-36);  // Home steps the style and opens nothing
    EXPECT_EQ(field->styleIndex, 0);
    EXPECT_EQ(field->levelName, opened);
}

TEST_F(KeysTest, TheTestRunNeedsExactlyOneReceiver)
{
    MessageBoxRecorder boxes;
    Lay({"000", "e00"});
    const std::size_t squares = field->squares.size();
    // With no receiver on the board this gives the first box. The two receivers added next give
    // the second, this time through the capital letter, so both cases of the key are covered.
    Key('r');
    field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(1, 0, 1, 1));
    field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(2, 0, 1, 1));
    Key('R');
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Внимание!");
    EXPECT_EQ(shown[0].text, "На поле нет ни одного приёмника энергии!");
    EXPECT_EQ(shown[1].caption, "Внимание!");
    EXPECT_EQ(shown[1].text, "На поле больше, чем один приёмник энергии!");
    EXPECT_TRUE(field->editMode);
    // A refused run must leave the board as it was: still in the editor, the same squares, and no
    // start board stored.
    EXPECT_EQ(field->squares.size(), squares);
    EXPECT_TRUE(field->startSquares.empty());
    EXPECT_EQ(tasks->accepted, Lines{}) << "the task queue is not stopped";

    // One receiver is left, so the run starts. The box count stays at two, and the board is copied
    // to startSquares, from which the editor later restores it.
    field->receivers.pop_back();
    Key('r');
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_FALSE(field->editMode);
    EXPECT_EQ(field->startSquares.size(), squares);
    EXPECT_EQ(field->bonusSlots[0].charge, 256);
    EXPECT_GE(std::count(tasks->accepted.begin(), tasks->accepted.end(), "Stop"), 1);
}

TEST_F(KeysTest, EnteringTheEditorBringsBackTheStartBoard)
{
    Lay({"000", "e00"});
    field->startSquares = field->squares;
    field->editMode = false;
    field->won = true;
    // The played board loses a square while startSquares keeps all six. RebuildBoard follows
    // because the vector was changed directly, so that the board is consistent before the key is
    // pressed.
    field->squares.pop_back();
    field->RebuildBoard();
    Key('c');
    EXPECT_TRUE(field->editMode);
    EXPECT_FALSE(field->won);
    EXPECT_EQ(field->squares.size(), 6u);
    EXPECT_TRUE(field->HasSquare(2, 1));
    EXPECT_EQ(field->editorEnergySpeed, 300.0f);
}

TEST_F(KeysTest, ADigitWithTheDecorationToolSetsTheZLevelAndRunsTheDeveloperKey)
{
    field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(1, 0, 1, 1));
    auto first = AddDecoration(1, 1);
    auto second = AddDecoration(2, 1);
    auto third = AddDecoration(3, 2);
    // The list starts ordered by z-level as 1, 1, 2 with the selected decoration last, so any move
    // to the front must come from the key.
    field->selectedDecoration = third;
    field->editTool = GameField::kToolDecoration;
    Key('1');
    // The digits are not a plain offset: '1' gives -4 and '8' gives 4, eight levels for seven
    // keys.
    EXPECT_EQ(third->zLevel, -4);
    EXPECT_TRUE(field->receivers[0]->activated) << "the developer key '1' ran too";
    // The list is kept in ascending z-level. At -4 the third decoration moves from index 2 to 0
    // and the two at level 1 shift up; at 4 it goes back to the end.
    ASSERT_EQ(field->decorations.size(), 3u);
    EXPECT_EQ(field->decorations[0], third);
    EXPECT_EQ(field->decorations[1], first) << "equal z-levels keep their order";
    EXPECT_EQ(field->decorations[2], second);
    Key('8');
    EXPECT_EQ(third->zLevel, 4);
    EXPECT_EQ(field->decorations[2], third);
}

TEST_F(KeysTest, EscapeInTheEditorStartModePostsMenuAndGoesNoFurther)
{
    info->SetMode("editor");
    field->editMode = false;
    Key(27);
    // Reading the messages here also empties the queue, so the later check sees only what the
    // second Escape posted, which is nothing while editing.
    EXPECT_EQ(Posted(), Lines{"Menu=press"});
    EXPECT_TRUE(tasks->accepted.empty());
    field->editMode = true;
    Key(27);
    EXPECT_EQ(Posted(), Lines{});
}

TEST_F(KeysTest, TheSwitchKeysAndTheSpaceAndLoseKeys)
{
    struct Case {
        int key;
        // A pointer to member lets one loop read each switch on the live field. Every key is
        // pressed twice, so the check works from either starting value and leaves the switch as it
        // found it.
        bool GameField::*member;
    };
    const Case cases[] = {
        {'[', &GameField::showEditorGrid},      {']', &GameField::showEditorMinimap},
        {'\'', &GameField::showSnapGadgets},    {'s', &GameField::zoomPreview},
        {'b', &GameField::showBackgroundInEditor}, {'v', &GameField::rightPanelShown},
        {'u', &GameField::showLevelTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool before = (*field).*c.member;
        Key(c.key);
        EXPECT_NE((*field).*c.member, before);
        Key(c.key);
        EXPECT_EQ((*field).*c.member, before);
    }
    field->editTool = 22;
    // The panel has to be shown first, so that 'v' hides it; hiding it resets the chosen tool from
    // 22 to -1.
    field->rightPanelShown = true;
    Key('v');
    EXPECT_EQ(field->editTool, -1) << "the panel's tool goes with it";

    Key('y');
    EXPECT_TRUE(field->firstPressDone);
    EXPECT_EQ(field->timerRate, 10.0f);

    // The level name goes into the log line with no space after it, hence "t01complete". The
    // second Space finds the level already won and logs nothing.
    field->levelName = "t01";
    field->editMode = false;
    Key(' ');
    EXPECT_TRUE(field->won);
    EXPECT_EQ(LogCount("level t01complete after space pressing"), 1);
    Key(' ');
    EXPECT_EQ(LogCount("level t01complete after space pressing"), 1) << "not twice";
}

// Counts the reloads of its altar's sprites.
class AltarReceiver : public fieldtest::RecordingReceiver {
public:
    void LoadAltarSprites() override { ++loads; }
    int loads = 0;
};

TEST_F(KeysTest, TheKeyAReloadsTheAltarEffectsInPlaceAndEveryReceiversSprites)
{
    // Writes the altar file with the given number of particle systems in one effect, so the
    // emitter count tells which version of the file was loaded.
    const auto writeAltars = [this](int systems) {
        std::filesystem::create_directories(work_ / "Effects");
        std::string text = "<Effects version='2'><Effect name='Altar_Air'>";
        for (int i = 0; i < systems; ++i)
            text += "<ParticleSystem name='s" + std::to_string(i) + "'/>";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before anything reads it.
        std::ofstream(work_ / "Effects/AltarsEffects.xml", std::ios::binary) << text << "</Effect></Effects>";
    };
    EffectLibrary& library = EffectLibrary::Instance();
    // The library is a single shared instance. It is cleared before and after the test so that no
    // Altar_Air from elsewhere is found here, and none is left behind.
    library.Clear();
    writeAltars(1);
    GameField::LoadAltarEffects();
    ParticleEffect* altar = library.Find("Altar_Air");
    ASSERT_NE(altar, nullptr);
    ASSERT_EQ(altar->Emitters().size(), 1u);
    auto receiver = std::make_unique<AltarReceiver>();
    // The raw pointer is taken before the move, which empties the unique_ptr. It stays valid while
    // the field holds the receiver.
    AltarReceiver* seen = receiver.get();
    field->receivers.push_back(std::move(receiver));

    writeAltars(3);
    Key('a');
    // The same address with three emitters instead of one means the effect was refilled, not
    // replaced, so pointers to it taken before the reload still work.
    EXPECT_EQ(library.Find("Altar_Air"), altar) << "the prototype stays where it was";
    EXPECT_EQ(altar->Emitters().size(), 3u) << "with the file's new content";
    EXPECT_EQ(seen->loads, 1);
    EXPECT_EQ(LogCount("already exist"), 0);
    library.Clear();
}

TEST_F(KeysTest, NoEditorKeysOutsideTheEditorAndDeveloperMode)
{
    info->SetGlobalBool("temp:DevMode", false);
    field->editMode = false;
    Key('[');
    Key('c');
    EXPECT_FALSE(field->showEditorGrid);
    EXPECT_FALSE(field->editMode);
}

TEST_F(KeysTest, TheBombToolsKeyStepsItsRadiiAndTheDecorationKeysEditTheSelection)
{
    Install(GameField::kBombFields);
    field->editTool = GameField::kToolBombs;
    // With the bomb tool, E alone steps the radius and Ctrl+E the bang radius; the journal records
    // them in that order.
    Key(-'E');
    SDL_SetModState(KMOD_LCTRL);
    Key(-'E');
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(journal, (Lines{"radius", "bang radius"}));

    auto d = AddDecoration(4, 1);
    // The bomb tool is still chosen at this point, so the selection takes precedence over the tool
    // for E: the decoration's radius changes and the journal does not grow.
    field->selectedDecoration = d;
    Key('m');
    EXPECT_TRUE(d->mirrored);
    Key(-'E');
    EXPECT_EQ(d->radius, 1);
    EXPECT_EQ(journal.size(), 2u) << "with a decoration selected E is the decoration's";
    field->editTool = GameField::kToolDecoration;
    Key(-46);  // Delete
    EXPECT_TRUE(field->decorations.empty());
    EXPECT_FALSE(field->selectedDecoration);
}

// --- the editor's messages ---

TEST_F(KeysTest, TheColoursTakeAtMost32Ids)
{
    LoadPalettes({{"ChipSelecter", {"ChipSelecter"}}});
    // Answers are keyed by window, query and index. The palette offers 40 ids from 100 to 139; the
    // first 32 are kept, so the last slot, 31, holds 100 + 31 = 131.
    FakePalette::Answers()["ChipSelecter:GetNumItems:0"] = Message("", 40);
    for (int i = 0; i < 40; ++i)
        FakePalette::Answers()["ChipSelecter:GetItem:" + std::to_string(i)] = Message("", 100 + i);
    field->AcceptMessage(Message("GetColors"));
    EXPECT_EQ(field->chipSet.count, 32);
    EXPECT_EQ(field->chipSet.ids[0], 100);
    EXPECT_EQ(field->chipSet.ids[31], 131);

    // An answer is prepared although this palette was not loaded. The choice staying at -1
    // therefore shows that the message was skipped, not that there was nothing to read.
    FakePalette::Answers()["RecSelecter:GetRec:0"] = Message("", 3);
    field->AcceptMessage(Message("GetRec"));  // not loaded: skipped
    EXPECT_EQ(field->receiverKindChoice, -1);
    EXPECT_EQ(LogCount("\"GetRec\" is skipped"), 1);
}

TEST_F(KeysTest, LevelNamesOfTheEditorMessagesStayInTheLevelsFolder)
{
    testsupport::WriteFile(work_ / "victim.xml", "kept");
    // The four messages would write, delete or open a level. Each must be refused by name, giving
    // four log lines, and the file must keep its content.
    for (const char* message : {"SaveLevel", "DeleteLevel", "LoadLevelForEdit", "LoadLevelAndRun"})
        field->AcceptMessage(Message(message, "../victim"));
    EXPECT_EQ(testsupport::ReadFile(work_ / "victim.xml"), "kept");
    EXPECT_EQ(LogCount("is refused: a level name holds no folder"), 4);
}

// Adds the decoration list and parent palettes and replaces the decoration factory with one that
// records each element name it is asked for. Tests use that record to tell a name missing from the
// list from one the factory turned down.
class DecorationsTest : public KeysTest {
protected:
    void SetUp() override
    {
        KeysTest::SetUp();
        LoadPalettes({{"EditorList", {"List"}}, {"RyushkaParentLayer", {"RyushkaParentName"}}});
        FieldServices::Get().CreateRyushka = [this](const rapidxml::xml_node<char>& e) {
            // The name is built with its length because rapidxml strings need not end in a null
            // character.
            const std::string kind(e.name(), e.name_size());
            created.push_back(kind);
            // A null result stands for an element the factory cannot build; the field must then
            // add nothing.
            if (kind == "Unknown")
                return std::shared_ptr<FieldDecoration>();
            return std::shared_ptr<FieldDecoration>(new TestDecoration(50, 1, IRect(0, 0, 40, 20)));
        };
    }
    // Sets the id that the parent palette reports, which the next SetRyushkaLink message reads.
    void ParentIs(const std::string& id) { FakePalette::Answers()["RyushkaParentName:Text:0"] = Message("", id); }
    std::vector<std::string> created;
};

TEST_F(DecorationsTest, ANewDecorationLandsAtTheCentreOfTheScrolledView)
{
    testsupport::WriteFile(work_ / "SpisokRyushek.xml",
                           "<List><Ryushka name='lamp'/><Ryushka name='tree'/><Unknown name='odd'/></List>");
    field->scroll = FPoint(300.7f, 100.2f);
    FakePalette::Answers()["List:CurrentItem:0"] = Message("", "tree");
    field->AcceptMessage(Message("RyushkaSelected"));
    ASSERT_EQ(field->decorations.size(), 1u);
    // The scroll is cut to whole pixels, 300.7 to 300 and 100.2 to 100. Adding half the view, 400
    // by 300, and taking off half the 40 by 20 decoration puts its corner at (680, 390).
    EXPECT_EQ(field->decorations[0]->GetRect(), IRect(300 + 400 - 20, 100 + 300 - 10, 40, 20));
    EXPECT_EQ(field->editTool, GameField::kToolDecoration);
    EXPECT_FALSE(field->selectedDecoration);

    for (const char* name : {"none", "odd", ""}) {
        FakePalette::Answers()["List:CurrentItem:0"] = Message("", name);
        field->AcceptMessage(Message("RyushkaSelected"));
    }
    EXPECT_EQ(field->decorations.size(), 1u);
    // Of the three names tried in the loop only "odd" reaches the factory, which returns null for
    // it. The others add no entry, so the list is searched before anything is created.
    EXPECT_EQ(created, (Lines{"Ryushka", "Unknown"}));

    // A damaged list is refused with a line.
    testsupport::WriteFile(work_ / "SpisokRyushek.xml", "<List><Ryushka name='tree'");
    // The name is one that was found before, so the refusal can only come from the damaged list.
    FakePalette::Answers()["List:CurrentItem:0"] = Message("", "tree");
    field->AcceptMessage(Message("RyushkaSelected"));
    EXPECT_EQ(field->decorations.size(), 1u);
    EXPECT_EQ(LogCount("SpisokRyushek.xml is damaged"), 1);
}

TEST_F(DecorationsTest, TheParentLinkIsSetClearedAndNeverClosesALoop)
{
    auto a = AddDecoration(1, 1);
    auto b = AddDecoration(2, 1);
    auto c = AddDecoration(3, 1);
    field->selectedDecoration = b;
    ParentIs("1");
    field->AcceptMessage(Message("SetRyushkaLink"));
    // The parent is held by a weak pointer, so a link does not keep the parent alive.
    EXPECT_EQ(b->parent.lock(), a);
    field->selectedDecoration = c;
    ParentIs("2");
    field->AcceptMessage(Message("SetRyushkaLink"));
    EXPECT_EQ(c->parent.lock(), b);

    // a -> c would close a -> c -> b -> a; a -> a points at itself.
    field->selectedDecoration = a;
    for (const char* id : {"3", "1"}) {
        ParentIs(id);
        field->AcceptMessage(Message("SetRyushkaLink"));
        EXPECT_FALSE(a->parent.lock()) << id;
    }
    EXPECT_EQ(LogCount("the link would close a loop"), 2);

    // An id no decoration has clears the link.
    field->selectedDecoration = c;
    ParentIs("77");
    field->AcceptMessage(Message("SetRyushkaLink"));
    EXPECT_FALSE(c->parent.lock());
    EXPECT_EQ(c->parentId, 0);

    // Without a selection nothing happens.
    field->selectedDecoration.reset();
    // The id belongs to an existing decoration, so only the missing selection can keep the link
    // from being made.
    ParentIs("1");
    field->AcceptMessage(Message("SetRyushkaLink"));
    EXPECT_FALSE(c->parent.lock());
}

TEST_F(DecorationsTest, TheSelectionAnswersItsNameTakesClickMessagesAndAllAreActivated)
{
    auto a = AddDecoration(11, 1);
    auto b = AddDecoration(12, 1);
    EXPECT_EQ(field->QueryState(Message("GetSelectRyushkaName")).getData(), "");
    field->selectedDecoration = b;
    const Message answer = field->QueryState(Message("GetSelectRyushkaName"));
    EXPECT_EQ(answer.getPublisher(), "");
    // The answer is the id of the selected decoration as text, in the data of the message.
    EXPECT_EQ(answer.getData(), "12");

    Message click("SaveClickMessage");
    click.getVariables().setString("to", "TutorialStone");
    click.getVariables().setString("str", "OpenDoor");
    field->AcceptMessage(click);
    EXPECT_EQ(b->clickMessage, "OpenDoor");
    EXPECT_EQ(a->clickMessage, "");
    field->selectedDecoration.reset();
    // The text is changed before sending again without a selection, so a stray write to the last
    // selected decoration would show.
    click.getVariables().setString("str", "Other");
    field->AcceptMessage(click);
    EXPECT_EQ(b->clickMessage, "OpenDoor");

    // Activation goes to both decorations although none is selected.
    field->AcceptMessage(Message("ActivateRyushka", "x"));
    EXPECT_EQ(a->activations, Lines{"ActivateRyushka"});
    EXPECT_EQ(b->activations, Lines{"ActivateRyushka"});
}

TEST_F(DecorationsTest, CopyingDecorationsReplacesThoseOfLevelsBothCollectionsHold)
{
    // The levels cover the separate cases: il1 has decorations in both files, il2 exists only in
    // the source, il3 only in the target, and x9 is in both but has no decorations element in the
    // target.
    testsupport::WriteFile(work_ / "from.xml",
                           "<Levels><Level name='il1'><Ryushki><Tree id='1'/></Ryushki></Level>"
                           "<Level name='il2'><Ryushki><Lamp id='2'/></Ryushki></Level>"
                           "<Level name='x9'><Ryushki><Lamp/></Ryushki></Level></Levels>");
    testsupport::WriteFile(work_ / "to.xml",
                           "<Levels><Level name='il1'><Ryushki><Old/></Ryushki><Keep/></Level>"
                           "<Level name='il3'><Ryushki><Stay/></Ryushki></Level><Level name='x9'/></Levels>");
    ASSERT_TRUE(GameField::CopyDecorations("from.xml", "to.xml"));
    const std::string written = testsupport::ReadFile(work_ / "to.xml");
    // The source has single quotes; the writer puts out double quotes and a space before the
    // slash, so the search uses the written form.
    EXPECT_NE(written.find("<Tree id=\"1\" />"), std::string::npos) << written;
    EXPECT_EQ(written.find("<Old"), std::string::npos);
    EXPECT_NE(written.find("<Keep"), std::string::npos);
    EXPECT_NE(written.find("<Stay"), std::string::npos);
    EXPECT_EQ(written.find("<Lamp"), std::string::npos) << "il2 and x9 are not copied";
    EXPECT_EQ(written.find("<?xml"), std::string::npos);
    EXPECT_FALSE(GameField::CopyDecorations("missing.xml", "to.xml"));
    // A copy that fails on a missing source must leave the target file exactly as the successful
    // copy wrote it.
    EXPECT_EQ(testsupport::ReadFile(work_ / "to.xml"), written);
}

}  // namespace
