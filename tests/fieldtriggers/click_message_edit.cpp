// The click-message editor on its own: the keys it takes, the text it keeps,
// and the run-only developer switch every key press raises.

#include <filesystem>

#include <gtest/gtest.h>

#include "game/field/features/ClickMessageEdit.h"
#include "game/state/GameInfo.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

// Drives the editor without a window or layer, through the same text messages the game sends it:
// Key turns a code into decimal "KeyPress" data, and Set hands over a text with its sender's name.
// An active player exists because key presses write to the game info.
class ClickMessageEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work_.Made());
        info_ = std::make_unique<GameInfo>();
        info_->SetSaveFolder(work_ / "save");
        std::filesystem::create_directories(work_ / "save");
        info_->AddNewPlayer("Anna");
        info_->setActivePlayer("Anna");
    }

    void Key(int code) { edit.AcceptMessage(Message("KeyPress", std::to_string(code))); }
    void Type(const std::string& text)
    {
        // The cast keeps a byte above 127 positive; with a signed char, byte 219 would arrive as
        // -37, the left arrow.
        for (char c : text)
            Key(static_cast<unsigned char>(c));
    }
    void Set(const std::string& text, const std::string& from)
    {
        Message m("SetTempStr");
        m.getVariables().setString("str", text);
        m.getVariables().setString("from", from);
        edit.AcceptMessage(m);
    }

    // Members are destroyed in reverse order, so the folder outlives the game info and the editor.
    testsupport::TempFolder work_{"vantorel-click-edit-"};
    std::unique_ptr<GameInfo> info_;
    ClickMessageEdit edit;
};

TEST_F(ClickMessageEditTest, TypingInsertsAtTheCursorUpToTwentyCharacters)
{
    Set("Hello", "LuaField");
    EXPECT_EQ(edit.From(), "LuaField");
    EXPECT_EQ(edit.Cursor(), 5);
    Type("!");
    EXPECT_EQ(edit.Text(), "Hello!");
    EXPECT_EQ(edit.Cursor(), 6);
    // Two steps left from 6 give 4, so X lands between "Hell" and "o!", and the cursor moves on to
    // 5.
    Key(-37);
    Key(-37);
    Type("X");
    EXPECT_EQ(edit.Text(), "HellXo!");
    Key(32);   // a space is not inserted
    Key(127);  // nor DEL
    EXPECT_EQ(edit.Text(), "HellXo!");
    Key(126);
    EXPECT_EQ(edit.Text(), "HellX~o!");
    Key(8);
    Key(8);
    EXPECT_EQ(edit.Text(), "Hello!");
    EXPECT_EQ(edit.Cursor(), 4);

    // The "b" makes twenty characters and the "c" is dropped without moving the cursor, so one
    // Backspace returns to 19.
    Set(std::string(19, 'a'), "LuaField");
    Type("bc");
    EXPECT_EQ(edit.Text(), std::string(19, 'a') + "b");
    Key(8);
    EXPECT_EQ(edit.Text(), std::string(19, 'a'));
    EXPECT_EQ(edit.Cursor(), 19);
}

TEST_F(ClickMessageEditTest, TheArrowsStayInsideTheTextAndNonNumbersChangeNothing)
{
    Set("abc", "TutorialStone");
    struct Case {
        int before, key, after;
    };
    for (const Case& c : {Case{0, -37, 0}, Case{3, -39, 3}, Case{1, -38, 3}, Case{2, -40, 0}, Case{1, -39, 2},
                          Case{0, 8, 0}}) {
        // The cases share one editor, so each first goes back to the start and then steps right to
        // its own position.
        Key(-40);
        for (int i = 0; i < c.before; ++i)
            Key(-39);
        Key(c.key);
        EXPECT_EQ(edit.Cursor(), c.after) << c.before << " " << c.key;
    }
    EXPECT_EQ(edit.Text(), "abc");
    for (const char* text : {"x", "", "12x", "-"})
        edit.AcceptMessage(Message("KeyPress", text));
    // Codes either side of the printable range: neither may leave a character in the text.
    Key(13);
    Key(128);
    EXPECT_EQ(edit.Text(), "abc");

    // Missing variables read as empty; "SetDelta" keeps its offset.
    edit.AcceptMessage(Message("SetTempStr"));
    EXPECT_EQ(edit.Text(), "");
    EXPECT_EQ(edit.Cursor(), 0);
    Message delta("SetDelta");
    delta.getVariables().setInt("deltaX", 7);
    delta.getVariables().setInt("deltaY", -3);
    edit.AcceptMessage(delta);
    EXPECT_EQ(edit.Delta(), IPoint(7, -3));
}

TEST_F(ClickMessageEditTest, TheCursorBlinksAndMovingItRestartsTheBlink)
{
    edit.Update(0.2f);
    // The phase gains twice the elapsed time and wraps at 1: 0.2 gives 0.4, and a further 0.3
    // completes the cycle at 0.
    EXPECT_FLOAT_EQ(edit.BlinkPhase(), 0.4f);
    edit.Update(0.3f);
    EXPECT_FLOAT_EQ(edit.BlinkPhase(), 0.0f);
    edit.Update(0.1f);
    Key(8);  // Backspace keeps the phase
    EXPECT_FLOAT_EQ(edit.BlinkPhase(), 0.2f);
    Type("a");
    EXPECT_FLOAT_EQ(edit.BlinkPhase(), 0.0f);
}

TEST_F(ClickMessageEditTest, AnyKeyRaisesDeveloperModeForTheRunOnly)
{
    ASSERT_FALSE(info_->IsDeveloperMode());
    Key(13);  // ignored, but still a key press
    // The switch lives under a "temp:" name apart from the stored option, which is why saving can
    // leave it out.
    EXPECT_TRUE(info_->GetGlobalBoolOrDef("temp:DevMode", false));
    EXPECT_FALSE(info_->GetGlobalBoolOrDef("DevMode", false));
    EXPECT_TRUE(info_->IsDeveloperMode());
    ASSERT_TRUE(info_->Save());
    const std::string saved = info_->SaveText();
    EXPECT_EQ(saved.find("temp:"), std::string::npos) << saved;
    EXPECT_EQ(saved.find(R"(name="DevMode" type="bool" value="1")"), std::string::npos) << saved;

    // A player who has the option keeps it as it was.
    info_->SetGlobalBool("DevMode", true);
    Key(-37);
    EXPECT_TRUE(info_->GetGlobalBoolOrDef("DevMode", false));
}

TEST_F(ClickMessageEditTest, SaveWithoutTheFieldsLayerSendsNothing)
{
    Set("abc", "LuaField");
    edit.AcceptMessage(Message("Save"));
    EXPECT_EQ(edit.Text(), "abc");
    EXPECT_EQ(edit.GetName(), "ClickMessageEdit");
    // The name passed in is ignored, so lookups by "ClickMessageEdit" work whatever the caller
    // supplies.
    ClickMessageEdit named("Whatever", nullptr);
    EXPECT_EQ(named.GetName(), "ClickMessageEdit");
}

}  // namespace
