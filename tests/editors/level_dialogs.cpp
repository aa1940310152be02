// The level editor's file list and its four palettes: the typed level name,
// the columns and the wheel, the messages to the field and the confirmation,
// the palettes' cells, choices and answers, and the chip palette's frames.

#include "editors_support.h"

#include "render/RenderDeviceImpl.h"
#include "tools/editors/EditorFileList.h"
#include "tools/editors/LevelPalettes.h"

namespace {

using editortest::EditorsTest;
using editortest::Recorder;
using Lines = std::vector<std::string>;

// The fixture stands recorders in for the field and the confirmation text, so what the list sends
// to widgets is read from Recorder::Sent(), while its other messages, such as "Return press", come
// out of TakeMessages(). Both logs gather until a test empties them, so a test that checks in
// stages clears Sent() between the stages.
class FileListTest : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        // The XML calls the list 'Other', yet it is found as "EditorFileList": the widget goes by
        // its own fixed name whatever the layer file says.
        LoadLayers({{"EditorFileList", "<EditorFileList name='Other'/>"},
                    {"GameLayer", "<Recorder name='GameField'/>"},
                    {"ConfirmRewriteLevel", "<Recorder name='ConfirmText'/>"}});
        list = &Widget<EditorFileList>("EditorFileList", "EditorFileList");
        // The list learns its partner from these two messages. The "GameField:" lines expected by
        // the tests below depend on them.
        Send("SetDestLayer", "GameLayer");
        Send("SetDestWidget", "GameField");
    }
    void Send(const std::string& publisher, const std::string& data = "") { list->AcceptMessage(Message(publisher, data)); }
    void Type(const std::string& text)
    {
        // The cast keeps every character code at zero or above, because negative codes stand for
        // keys such as the arrows (-37 to -40).
        for (const char c : text)
            Key(*list, static_cast<unsigned char>(c));
    }
    void Names(int count)
    {
        // Clearing first makes the entry's index and the number in its name agree: entry 25 is
        // "n25".
        Send("Clear");
        for (int i = 0; i < count; ++i)
            Send("AddItem", "n" + std::to_string(i));
    }

    EditorFileList* list = nullptr;
};

TEST_F(FileListTest, TheNameIsTypedAtTheCaretWithinTwentyPlainCharacters)
{
    // A new list already holds a name, with the caret inside it at 3, so typed text lands between
    // "lev" and "el_11".
    EXPECT_EQ(list->LevelName(), "level_11");
    EXPECT_EQ(list->Caret(), 3);
    Type("a.b");
    // The literal is split only to show the insertion; the compiler joins the pieces into
    // "leva.bel_11".
    EXPECT_EQ(list->LevelName(), "lev" "a.b" "el_11");
    // Separators, the drive colon, the space and DEL are never typed.
    for (const int code : {int('/'), int('\\'), int(':'), 32, 127, 0, 200})
        Key(*list, code);
    EXPECT_EQ(list->LevelName(), "leva.bel_11");
    // -40 takes the caret to the start and -38 to the end, while -37 and -39 move it one place
    // left and right. Backspace (8) removes what is before the caret, so at 0 it has nothing to
    // remove.
    Key(*list, -40);
    EXPECT_EQ(list->Caret(), 0);
    Key(*list, 8);
    EXPECT_EQ(list->LevelName(), "leva.bel_11") << "backspace at the start";
    Key(*list, -39);
    // From 1 the first step left reaches 0 and the second has to stop there, not go below zero.
    Key(*list, -37);
    Key(*list, -37);
    EXPECT_EQ(list->Caret(), 0);
    Key(*list, -38);
    EXPECT_EQ(list->Caret(), 11);
    // The name has 11 characters and the limit is 20, so nine more fit: "123456789" goes in and
    // "xyz" is dropped.
    Type("123456789xyz");
    EXPECT_EQ(list->LevelName(), "leva.bel_11123456789");
    EXPECT_EQ(list->LevelName().size(), 20u) << "the 21st character is ignored";
    // An ignored character leaves the blink; a caret key restarts it.
    list->Update(0.2f);
    // The phase runs at twice the time, so 0.2 gives 0.4. The name is full, so this "q" is ignored
    // and must not reset it.
    Type("q");
    EXPECT_FLOAT_EQ(list->BlinkPhase(), 0.4f);
    Key(*list, -37);
    EXPECT_FLOAT_EQ(list->BlinkPhase(), 0.0f);
    // 0.3 brings the phase to 0.6 and 0.25 would bring it to 1.1. Passing 1 sets it to 0 and drops
    // the remaining 0.1.
    list->Update(0.3f);
    list->Update(0.25f);
    EXPECT_FLOAT_EQ(list->BlinkPhase(), 0.0f) << "it starts again at 1";
}

TEST_F(FileListTest, SaveAsksBeforeWritingOverAListedLevel)
{
    // Only a name that is in the list needs the question, so the level is listed before it is set.
    // Setting a name also puts the caret at its end, here 7.
    Send("AddItem", "level_1");
    Send("SetLevelName", "level_1");
    EXPECT_EQ(list->Caret(), 7);
    Send("Save");
    // The question's text goes to the confirmation's widget and a separate message asks for the
    // dialog. Nothing has reached the field yet.
    EXPECT_EQ(Recorder::Sent(), Lines({"ConfirmText:SetString=Do you really want to rewrite level_1?"}));
    EXPECT_EQ(TakeMessages(), Lines({"ShowConfirmRewrite "}));
    Recorder::Sent().clear();
    // "SaveAlways" is the save without the question, so the listed "level_1" goes straight to the
    // field. "level_2" is not listed, so a plain "Save" is enough for it.
    Send("SaveAlways");
    Send("SetLevelName", "level_2");
    Send("Save");
    Send("Delete");
    EXPECT_EQ(Recorder::Sent(),
              Lines({"GameField:SaveLevel=level_1", "GameField:SaveLevel=level_2", "GameField:DeleteLevel=level_2"}));
    // Each of the two saves gives a "Return press"; the deletion gives none.
    EXPECT_EQ(TakeMessages(), Lines({"Return press", "Return press"}));
}

TEST_F(FileListTest, ANameTheFieldsRuleRefusesIsNeitherSavedNorDeleted)
{
    // Each of the three names is tried with all three operations, which makes nine refusals.
    // SetLevelName itself lets them in, so the check has to sit in the operations.
    for (const char* name : {"a/b", "..", "a\\b"}) {
        Send("SetLevelName", name);
        for (const char* operation : {"Save", "SaveAlways", "Delete"})
            Send(operation);
    }
    // Typed: ".." is typeable, the separators are not.
    Send("SetLevelName", "");
    // The dot is an allowed character, so the key filter cannot stop "..". This save is the tenth
    // refusal counted below.
    Type("..");
    EXPECT_EQ(list->LevelName(), "..");
    Send("Save");
    EXPECT_TRUE(Recorder::Sent().empty());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(LogCount("is refused: a level name holds no folder"), 10);
}

TEST_F(FileListTest, ThirtyNamesMakeTwoColumns)
{
    // A column holds 24 names, 20 apart from y 560 down to 100, and the next column starts 100
    // further right. Entry 25 is therefore at (120, 540).
    Names(30);
    const std::vector<IPoint> places = list->Places();
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(places[static_cast<std::size_t>(i)], IPoint(20, 560 - 20 * i)) << i;
    for (int i = 24; i < 30; ++i)
        EXPECT_EQ(places[static_cast<std::size_t>(i)], IPoint(120, 560 - 20 * (i - 24))) << i;
    list->Draw();
    // A break is the step from one column to the next, so two columns have one.
    EXPECT_EQ(list->ColumnBreaks(), 1);
    EXPECT_EQ(list->ColumnBreaksOnScreen(), 1);
    list->MouseWheel(-3);
    EXPECT_EQ(list->FirstColumn(), 0) << "all columns are on the screen";
}

TEST_F(FileListTest, TheWheelStopsAtTheFirstColumnAndAtTheLastOneOffScreen)
{
    // Nine columns: the ninth starts at x 820, beyond the 800 of the target.
    Names(200);
    list->Draw();
    // 200 names fill eight columns of 24 (192 names) and put the last 8 in a ninth, hence eight
    // breaks. The eighth column starts at x 720 and is still on the screen, so seven of the breaks
    // are.
    EXPECT_EQ(list->ColumnBreaks(), 8);
    EXPECT_EQ(list->ColumnBreaksOnScreen(), 7);
    list->MouseWheel(2);
    EXPECT_EQ(list->FirstColumn(), 0);
    // Five notches are asked for, but a single step already brings the ninth column to x 720, and
    // scrolling ends there.
    list->MouseWheel(-5);
    EXPECT_EQ(list->FirstColumn(), 1);
    // The mouse move runs again at the input's mouse: entry 24 now lies under
    // the place of entry 0.
    SetMousePos(IPoint(25, 565));
    list->MouseWheel(0);
    EXPECT_EQ(list->UnderMouse(), 24);
}

TEST_F(FileListTest, PressesSelectTheLastNameUnderTheMouseAboveTheNameBox)
{
    Names(30);
    list->MouseMove(IPoint(25, 525));  // "n2" at (20, 520), 20 wide
    EXPECT_EQ(list->UnderMouse(), 2);
    list->MouseMove(IPoint(400, 400));
    EXPECT_EQ(list->UnderMouse(), 2) << "no name there: the last one stays";
    // The press selects the entry last found under the mouse, not one looked up at the press's own
    // point. It answers false, so it is not reported as taken.
    EXPECT_FALSE(list->MouseDown(IPoint(400, 400)));
    EXPECT_EQ(list->Selected(), 2);
    // Entry 25 becomes the one under the mouse, so only the height of the press, y 50 on the name
    // box, keeps it from being selected.
    list->MouseMove(IPoint(125, 545));  // "n25"
    list->MouseDown(IPoint(125, 50));
    EXPECT_EQ(list->Selected(), 2) << "a press on the name box keeps the selection";

    // A double click works on the selection and ignores its own position: "n2" is copied into the
    // name box and loaded at once, without the "Return press" that "Load" gives.
    list->MouseDoubleClick(IPoint(0, 0));
    EXPECT_EQ(list->LevelName(), "n2");
    EXPECT_EQ(list->Caret(), 2);
    EXPECT_TRUE(TakeMessages().empty());
    list->MouseDown(IPoint(125, 545));
    Send("Load");
    EXPECT_EQ(Recorder::Sent(), Lines({"GameField:LoadLevelForEdit=n2", "GameField:LoadLevelForEdit=n25"}));
    EXPECT_EQ(TakeMessages(), Lines({"Return press"}));
    // A selection beyond a shorter list loads nothing.
    Names(3);
    // Entry 25 is still the selection while the list has three names, so the index must be checked
    // before it is used. The count stays at the two earlier loads.
    Send("Load");
    EXPECT_EQ(Recorder::Sent().size(), 2u);
}

// --- the palettes

// Chip cell i in the sheet: grey 10 x (i + 1), from the top-left.
uint32_t ChipSheet(int x, int y)
{
    // Rows are counted from the top while y grows upwards, so y 255 is in row 0. Five columns of
    // 44 fill 220 of the 256 pixels; the rest of the sheet is opaque black.
    const int row = (255 - y) / 44, col = x / 44;
    if (col >= 5 || row >= 4)
        return 0xFF000000u;
    // Cell 7 is column 2 of row 1: 10 x (2 + 5 + 1) = 80. The last cell reaches 200, so the value
    // fits a colour byte and can be shifted into all three.
    const uint32_t v = static_cast<uint32_t>(10 * (col + 5 * row + 1));
    return 0xFF000000u | v << 16 | v << 8 | v;
}


// Each palette lies on a layer of its own, beside a field that is only a recorder. Tests see a
// choice both in the palette's answers to QueryState and in what the recorder was sent.
class PaletteTest : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        AddPicture("Chips", 256, 256, ChipSheet);
        // The recorder spans the whole 800 x 600 screen, so a press or move that a palette passes
        // on to the field's layer finds it at any point the tests use.
        LoadLayers({{"GameLayer", "<Recorder name='GameField'><position x='0' y='0' width='800' height='600'/></Recorder>"},
                    {"ChipSelecter", "<ChipSelecter name='Ignored'/>"},
                    {"RecSelecter", "<RecSelecter name='Ignored'/>"},
                    {"RemoteBarriersSelecter", "<RemoteBarriersSelecter name='0:RemoteBarriersSelecter' x='100' y='200'/>"},
                    {"TubeSelecter", "<TubeSelecter name='0:TubeSelecter' x='300' y='100'/>"}});
        // The chip and receiver palettes use their fixed names in spite of 'Ignored' in the XML;
        // the other two are found under the "0:" names given there.
        chips = &Widget<ChipSelecter>("ChipSelecter", "ChipSelecter");
        receivers = &Widget<RecSelecter>("RecSelecter", "RecSelecter");
        barriers = &Widget<RemoteBarriersSelecter>("RemoteBarriersSelecter", "0:RemoteBarriersSelecter");
        tubes = &Widget<TubeSelecter>("TubeSelecter", "0:TubeSelecter");
    }
    void ClickChip(int colour, bool twice = false)
    {
        // The move comes before the press so that the palette has the cell under the mouse. With
        // twice set, the double click follows the press, as it does with a real mouse, and toggles
        // the colour a second time.
        const IPoint c = ChipSelecter::CellCentre(colour);
        chips->MouseMove(c);
        EXPECT_FALSE(chips->MouseDown(c));
        if (twice)
            chips->MouseDoubleClick(c);
    }
    std::vector<int> Answers()
    {
        // The list is read as a client would read it: the count first, then each index below it.
        // The order is the order of choosing.
        std::vector<int> items;
        const int count = chips->QueryState(Message("GetNumItems")).getIntegerParam();
        for (int i = 0; i < count; ++i)
            items.push_back(chips->QueryState(Message("GetItem", i)).getIntegerParam());
        return items;
    }

    ChipSelecter* chips = nullptr;
    RecSelecter* receivers = nullptr;
    RemoteBarriersSelecter* barriers = nullptr;
    TubeSelecter* tubes = nullptr;
};

TEST_F(PaletteTest, ChipColoursToggleByClickAndAnswerAsAList)
{
    ClickChip(3);
    ClickChip(7);
    EXPECT_EQ(Answers(), std::vector<int>({3, 7}));
    ClickChip(3);
    EXPECT_EQ(Answers(), std::vector<int>({7}));
    ClickChip(12, true);
    EXPECT_EQ(Answers(), std::vector<int>({7})) << "a double click toggles twice";

    chips->AcceptMessage(Message("Clear"));
    // AddItem does not look for duplicates, so the list becomes 4, 9, 4. The click finds colour 4
    // chosen and removes one entry, which leaves 9, 4.
    chips->AcceptMessage(Message("AddItem", 4));
    chips->AcceptMessage(Message("AddItem", 9));
    chips->AcceptMessage(Message("AddItem", 4));
    ClickChip(4);
    EXPECT_EQ(Answers(), std::vector<int>({9, 4})) << "only the first copy goes";
    // Two items remain, so index 2 is the first one past the end. It and -1 must give an empty
    // answer, not read outside the list.
    EXPECT_EQ(chips->QueryState(Message("GetItem", 2)).getPublisher(), "");
    EXPECT_EQ(chips->QueryState(Message("GetItem", -1)).getIntegerParam(), 0);
    EXPECT_EQ(chips->QueryState(Message("GetColors")).getIntegerParam(), 0);

    // Within 22 of a centre on both axes; 22 away is the gap.
    const IPoint c = ChipSelecter::CellCentre(6);
    chips->MouseMove(IPoint(c.x + 21, c.y - 21));
    EXPECT_EQ(chips->UnderMouse(), 6);
    chips->MouseMove(IPoint(c.x + 22, c.y));
    EXPECT_EQ(chips->UnderMouse(), -1);
    EXPECT_FALSE(chips->MouseDown(IPoint(c.x + 22, c.y)));
    EXPECT_EQ(Answers(), std::vector<int>({9, 4}));
}

TEST_F(PaletteTest, TheReceiverKindIsTheCellUnderTheMouseAndASharedEdgeIsTheLaters)
{
    // After a reset no kind is chosen until the mouse moves, and -1 says so.
    receivers->AcceptMessage(Message("Reset"));
    EXPECT_EQ(receivers->QueryState(Message("GetRec")).getIntegerParam(), -1);
    // The cells are 176 wide with their edges included: 224 to 400 and 400 to 576. (400, 300) is
    // on the edge of all four and goes to kind 3, while 223 and 477 are one pixel outside.
    const struct {
        IPoint at;
        int kind;
    } cases[] = {{IPoint(300, 200), 0}, {IPoint(400, 200), 1}, {IPoint(400, 300), 3}, {IPoint(224, 300), 2},
                 {IPoint(576, 476), 3}, {IPoint(223, 200), -1}, {IPoint(300, 477), -1}};
    for (const auto& c : cases) {
        receivers->MouseMove(c.at);
        EXPECT_EQ(receivers->QueryState(Message("GetRec")).getIntegerParam(), c.kind) << c.at.x << "," << c.at.y;
    }
    // The last move left no cell under the mouse, yet the press is taken and "Ok" is sent, so
    // whoever receives it has to expect a kind of -1.
    EXPECT_TRUE(receivers->MouseDown(IPoint(10, 10))) << "taken wherever it is";
    EXPECT_EQ(TakeMessages(), Lines({"Ok "}));
}

TEST_F(PaletteTest, ABarrierElementIsChosenByAClickOnItsCellAndAnnouncedToTheField)
{
    // Element 1's cell: (100 + 59, 200 + 40), 44 wide.
    barriers->MouseMove(IPoint(170, 250));
    EXPECT_TRUE(barriers->MouseDown(IPoint(170, 250)));
    EXPECT_EQ(barriers->QueryState(Message("GetBarrierElement")).getIntegerParam(), 1);
    // The message to the field carries no element number; the number is read from the palette with
    // the query of the same name.
    EXPECT_EQ(Recorder::Sent(), Lines({"GameField:GetBarrierElement="}));
    Recorder::Sent().clear();

    // The gap between the cells keeps the choice and tells nobody.
    barriers->MouseMove(IPoint(156, 250));
    // Cell 1 starts at x 159, so 156 is in the gap beside it. The press is still taken, but the
    // choice stays 1.
    EXPECT_EQ(barriers->UnderMouse(), -1);
    EXPECT_TRUE(barriers->MouseDown(IPoint(156, 250)));
    EXPECT_EQ(barriers->Chosen(), 1);

    // Outside, the field's layer gets the mouse; the green frame stays.
    barriers->MouseMove(IPoint(120, 250));
    EXPECT_EQ(barriers->UnderMouse(), 0);
    // Leaving the panel keeps element 0 under the mouse, so the press that follows must test its
    // own place, or it would choose 0 in place of 1.
    barriers->MouseMove(IPoint(50, 50));
    EXPECT_EQ(barriers->UnderMouse(), 0);
    EXPECT_TRUE(barriers->MouseDown(IPoint(50, 50)));
    EXPECT_EQ(barriers->Chosen(), 1);
    Key(*barriers, -65);
    // The moves within the panel are missing here: only what happened outside it, and the key,
    // went on to the field.
    EXPECT_EQ(Recorder::Sent(), Lines({"GameField:move 50,50", "GameField:down 50,50", "GameField:KeyPress=-65"}));
}

TEST_F(PaletteTest, TubePiecesLieInTwoRowsOfFive)
{
    // Columns start at x 310 and repeat every 49, rows start at y 140 and 194, and a cell reaches
    // 44 further with its edge included. So 354 is still piece 0, 356 is in the gap and 359 begins
    // piece 1.
    const struct {
        IPoint at;
        int piece;
    } cases[] = {{IPoint(310, 140), 0}, {IPoint(354, 184), 0}, {IPoint(356, 160), -1}, {IPoint(359, 160), 1},
                 {IPoint(310 + 4 * 49 + 10, 150), 4}, {IPoint(320, 194), 5}, {IPoint(310 + 2 * 49, 238), 7},
                 {IPoint(320, 188), -1}, {IPoint(305, 150), -1}};
    for (const auto& c : cases) {
        tubes->MouseMove(c.at);
        EXPECT_EQ(tubes->UnderMouse(), c.piece) << c.at.x << "," << c.at.y;
    }
    // x 410 is in column 2 (408 to 452) and y 200 in the second row, so the piece is 2 + 5 = 7.
    tubes->MouseMove(IPoint(410, 200));
    EXPECT_TRUE(tubes->MouseDown(IPoint(410, 200)));
    EXPECT_EQ(tubes->QueryState(Message("GetTube")).getIntegerParam(), 7);
    // Here the barrier palette differs: this one forgets the cell on leaving and keeps the move to
    // itself. The press outside does go to the field, so "down" appears below without a "move".
    tubes->MouseMove(IPoint(10, 10));
    EXPECT_EQ(tubes->UnderMouse(), -1) << "never passed on";
    EXPECT_TRUE(tubes->MouseDown(IPoint(10, 10)));
    EXPECT_EQ(tubes->Chosen(), 7);
    EXPECT_EQ(Recorder::Sent(), Lines({"GameField:GetTube=", "GameField:down 10,10"}));
}

TEST_F(PaletteTest, APaletteWithoutTheFieldsLayerSendsNothing)
{
    // Clearing the GUI takes away the fixture's layers, so from here the test uses its own
    // reference and not the fixture's pointers.
    Core::gui.Clear();
    LoadLayers({{"TubeSelecter", "<TubeSelecter name='0:TubeSelecter' x='300' y='100'/>"}});
    TubeSelecter& alone = Widget<TubeSelecter>("TubeSelecter", "0:TubeSelecter");
    alone.MouseMove(IPoint(320, 150));
    EXPECT_TRUE(alone.MouseDown(IPoint(320, 150)));
    EXPECT_TRUE(alone.MouseDown(IPoint(10, 10)));
    Key(alone, -65);
    EXPECT_EQ(alone.Chosen(), 0);
    // Having no field is a normal state for a palette, so the search for the layer has to stay
    // silent.
    EXPECT_EQ(LogCount("GameLayer"), 0) << "no line for a missing partner";
}

TEST_F(PaletteTest, TwoChosenColoursHaveThreePixelFramesAndGlow)
{
    Core::gui.Clear();
    LoadLayers({{"ChipSelecter", "<ChipSelecter name='ChipSelecter'/>"}});
    ChipSelecter& palette = Widget<ChipSelecter>("ChipSelecter", "ChipSelecter");
    palette.AcceptMessage(Message("AddItem", 2));
    palette.AcceptMessage(Message("AddItem", 13));
    // Blending is needed for the glow. Texturing is off only for the plain black fill and must be
    // on again before the palette draws its chips.
    Render::device->EnableAlphaBlending(true);
    Render::device->EnableTexturing(false);
    FillRect(0, 0, 800, 600, kittest::kBlack);
    Render::device->EnableTexturing(true);
    palette.Draw();
    for (const int colour : {2, 13}) {
        // Column -22 also belongs to the frame, but the glow changes its colour, so only -24 and
        // -23 are compared with cyan.
        const IPoint c = ChipSelecter::CellCentre(colour);
        // The frame: from 24 to 22 left of the centre, cyan; the glow
        // covers its inner column.
        for (const int dx : {-24, -23})
            ExpectColor(Pixel(c.x + dx, c.y), 100, 255, 255, 4);
        // Inside, the colour's own grey plus its glow.
        const int own = 10 * (colour + 1);
        // The own grey is 30 for colour 2 and 140 for colour 13. Being more than 5 above it shows
        // that the glow was added.
        const uint32_t inside = Pixel(c.x, c.y);
        EXPECT_GT(int(inside & 0xFF), own + 5) << std::hex << inside;
    }
    // Not chosen: the grey over the panel, no frame, no glow.
    const IPoint other = ChipSelecter::CellCentre(0);
    // Cell 0 has grey 10, so a limit of 12 leaves a little room for blending and none for a glow.
    EXPECT_LE(int(Pixel(other.x, other.y) & 0xFF), 12);
    // The green byte tells the frame apart: it is 255 in the cyan frame and has to stay below 150
    // here.
    const uint32_t beside = Pixel(other.x - 23, other.y);
    EXPECT_LT(int(beside >> 8 & 0xFF), 150) << std::hex << beside;
}

}  // namespace

namespace {

// Found by the editors' layer-file fuzzing: a palette on the field's own
// layer handed its outside presses to itself without end.
TEST_F(PaletteTest, APaletteOnTheFieldsLayerHandsAPressOnOnce)
{
    Core::gui.Clear();
    // Both palettes pass outside presses to "GameLayer", which is now the layer they lie on, so a
    // press passed on comes back to them unless they notice it.
    LoadLayers({{"GameLayer", "<Recorder name='GameField'/><TubeSelecter name='0:TubeSelecter' x='300' y='100'/>"
                              "<RemoteBarriersSelecter name='0:RemoteBarriersSelecter' x='100' y='200'/>"}});
    Layer* field = Core::gui.getLayer("GameLayer");
    // (10, 10) is outside both palettes, so either of them may pass it on. The exact count at the
    // end shows that the passing on ends and that the recorder is not flooded.
    EXPECT_TRUE(field->MouseDown(IPoint(10, 10)));
    field->MouseMove(IPoint(10, 10));
    field->MouseUp(IPoint(10, 10));
    EXPECT_EQ(Recorder::Sent().size(), 4u);
}

}  // namespace
