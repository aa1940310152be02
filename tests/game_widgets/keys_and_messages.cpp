// The key listener's names and codes and what it posts, and the disappearing
// message window's show and fade.

#include "kit_support.h"

#include "foundation/files_fixture.h"
#include "game/widgets/DisappearingMessageWindow.h"
#include "game/widgets/KeyListeningWidget.h"
#include "gui/ScreenImpl.h"
#include "platform/KeyCodes.h"

#include <SDL_keycode.h>

namespace {

using kittest::Lines;

// Feeds key messages to the listener and reads what it posts from the shared message queue, then
// steps the message window through idle, showing and fading. TakeTargets drains the queue, so an
// expectation sees just the messages posted since the last read. The listener looks at the shared
// screen when a key arrives, which is why TearDown clears it. The window changes phase only in its
// updates, apart from a new text, which starts it at once.
class KeyTest : public kittest::KitTest {
protected:
    void TearDown() override
    {
        Core::screen.Clear();
        KitTest::TearDown();
    }

    // Key presses travel as negated codes in text form: 116 is sent as '-116', and the widget
    // negates it back.
    static Message KeyPress(int code) { return Message("KeyPress", IntToString(-code)); }

    // "<publisher>@<target layer>" of every waiting message.
    static Lines TakeTargets()
    {
        Lines lines;
        Message m;
        while (Core::messageManager.TryPopMessage(m))
            lines.push_back(m.getPublisher() + "@" + m.getTargetLayer());
        return lines;
    }
};

TEST_F(KeyTest, NamesMapToTheCodesTheKeyTableProduces)
{
    const struct {
        const char* name;
        int sdl;
    } keys[] = {{"VK_BACK", SDLK_BACKSPACE}, {"VK_RETURN", SDLK_RETURN}, {"VK_ESCAPE", SDLK_ESCAPE},
                {"VK_SPACE", SDLK_SPACE},    {"VK_LEFT", SDLK_LEFT},     {"VK_DOWN", SDLK_DOWN},
                {"VK_0", SDLK_0},            {"VK_9", SDLK_9},           {"VK_A", SDLK_a},
                {"VK_Z", SDLK_z},            {"VK_NUMPAD0", SDLK_KP_0},  {"VK_NUMPAD9", SDLK_KP_9},
                {"VK_F1", SDLK_F1},          {"VK_F5", SDLK_F5},         {"VK_F12", SDLK_F12},
                {"VK_DELETE", SDLK_DELETE},  {"VK_PRIOR", SDLK_PAGEUP},  {"VK_DIVIDE", SDLK_KP_DIVIDE},
                {"VK_NUMLOCK", SDLK_NUMLOCKCLEAR}, {"VK_SCROLL", SDLK_SCROLLLOCK}};
    for (const auto& key : keys)
        EXPECT_EQ(KeyListeningWidget::KeyCode(key.name), Platform::VirtualKeyFromSdl(key.sdl)) << key.name;
    EXPECT_EQ(KeyListeningWidget::KeyCode("VK_F5"), 116);
    // Names outside the table give 0, and the lookup is case-sensitive. Code 0 thus means an
    // unknown name.
    EXPECT_EQ(KeyListeningWidget::KeyCode("VK_F13"), 0);
    EXPECT_EQ(KeyListeningWidget::KeyCode("vk_f5"), 0);
}

TEST_F(KeyTest, BoundKeysPostTheirMessagesAndTheLaterEntryWins)
{
    // A value may be a key name or a decimal code, and the element need not be called 'key'.
    // VK_SPACE and 32 are the same key, so six entries make five bindings: 116, 13, 32, 65 and,
    // for the unknown name, 0.
    LoadControls("<KeyListeningWidget name='keys'><keys>"
                 "<key value='VK_F5' message='Refresh'/><key value='13' message='Enter'/>"
                 "<binding value='VK_SPACE' message='First'/><key value='32' message='Second'/>"
                 "<key value='VK_NOSUCH' message='Zero'/><key value='VK_A'/>"
                 "</keys></KeyListeningWidget>");
    auto& keys = Get<KeyListeningWidget>("keys");
    EXPECT_EQ(keys.GetKeys().size(), 5u);
    // 65 is bound without a message and still posts one with an empty publisher, the bare '@'
    // below. 66 is not bound and posts nothing.
    for (int code : {116, 13, 32, 65, 66})
        keys.AcceptMessage(KeyPress(code));
    keys.AcceptMessage(Message("KeyDown", "-116"));
    // Negating this value would overflow an int. It must also not end up as code 0, since that is
    // bound here and would post 'Zero'.
    keys.AcceptMessage(Message("KeyPress", "-2147483648"));  // no int negates it
    EXPECT_EQ(TakeTargets(), (Lines{"Refresh@", "Enter@", "Second@", "@"}));

    // A key press reaching the layer arrives as "KeyPress" data.
    Core::gui.getLayer("L")->KeyPress(-116);
    EXPECT_EQ(TakeTargets(), (Lines{"Refresh@"}));
}

TEST_F(KeyTest, WithTheFaerieLayerOnScreenTheMessageIsForTheQuest)
{
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before LoadLayers reads it.
    std::ofstream(dir_ / "faerie.xml", std::ios::binary)
        << "<Layers><Layer name='FaerieLayer'><Controls/></Layer></Layers>";
    Core::gui.LoadLayers("faerie.xml");
    auto keys = Make<KeyListeningWidget>(
        "<KeyListeningWidget><keys><key value='VK_F5' message='Refresh'/></keys></KeyListeningWidget>");
    // The layer is pushed after the widget was made and removed again before the second press. The
    // target follows the screen at the moment of the press.
    Core::screen.pushLayer("FaerieLayer");
    keys->AcceptMessage(KeyPress(116));
    EXPECT_EQ(TakeTargets(), (Lines{"Refresh@QuestLayer"}));
    Core::screen.Clear();
    keys->AcceptMessage(KeyPress(116));
    EXPECT_EQ(TakeTargets(), (Lines{"Refresh@"}));

    // Without a 'keys' element the widget loads with no bindings and ignores presses.
    auto none = Make<KeyListeningWidget>("<KeyListeningWidget/>");
    none->AcceptMessage(KeyPress(116));
    EXPECT_TRUE(TakeTargets().empty());
}

class MessageWindowTest : public kittest::KitTest {
protected:
    // The element is called DisappearingMessageWidget although the class is
    // DisappearingMessageWindow. The settings element is passed in whole, so a test can leave it
    // out.
    std::unique_ptr<DisappearingMessageWindow> Window(const std::string& settings)
    {
        return Make<DisappearingMessageWindow>("<DisappearingMessageWidget name='note'><position x='50' y='60'/>" +
                                               settings + "</DisappearingMessageWidget>");
    }
};

TEST_F(MessageWindowTest, ShownForItsTimeThenFaded)
{
    auto window = Window("<settings textFormat='font=default' showtime='2' hidetime='1'/>");
    EXPECT_EQ(window->GetPhase(), DisappearingMessageWindow::Idle);
    window->AcceptMessage(Message("Other", "x"));
    EXPECT_EQ(window->GetPhase(), DisappearingMessageWindow::Idle);
    window->AcceptMessage(Message("ShowText", "Hello"));
    for (int i = 0; i < 4; ++i)
        window->Update(0.5f);
    EXPECT_EQ(window->CurrentAlpha(), 1.0f);  // 2 s: still whole
    // This update passes the 2 s and only switches to fading. The fade counts from 0, so the next
    // 0.5 s of its 1 s gives an alpha of 0.5.
    window->Update(0.5f);
    window->Update(0.5f);
    EXPECT_FLOAT_EQ(window->CurrentAlpha(), 0.5f);  // 2.5 s into the fade by half
    window->Update(0.5f);
    // The fade has now lasted exactly 1 s. As with the show time, a phase ends only when its time
    // is exceeded, so idle takes one more update.
    EXPECT_EQ(window->GetPhase(), DisappearingMessageWindow::Fading);
    window->Update(0.5f);
    EXPECT_EQ(window->GetPhase(), DisappearingMessageWindow::Idle);

    // A new text restarts the whole sequence; an empty one shows for the same times.
    window->AcceptMessage(Message("ShowText", "A"));
    // Brings the window into its fade, so that the next text interrupts a sequence already under
    // way.
    window->Update(2.5f);
    window->AcceptMessage(Message("ShowText", ""));
    EXPECT_EQ(window->GetPhase(), DisappearingMessageWindow::Showing);
    window->Update(2.0f);
    // Exactly 2 s after the restart the text is still showing, so the 2.5 s spent on the earlier
    // text were not carried over.
    EXPECT_EQ(window->GetPhase(), DisappearingMessageWindow::Showing);
}

TEST_F(MessageWindowTest, DrawsTheTextAtItsPointWhileShown)
{
    auto window = Window("<settings textFormat='font=default' showtime='1' hidetime='0'/>");
    window->Draw();
    // Nothing is drawn while idle, so a lit pixel found later must come from the text.
    EXPECT_EQ(Pixel(55, 65) & 0xFFFFFFu, 0u);
    window->AcceptMessage(Message("ShowText", "MMMM"));
    window->Draw();
    bool lit = false;
    // Searches an area around the point (50, 60) instead of one pixel, because which pixels a
    // glyph lights depends on the font. Both loops stop at the first hit.
    for (int x = 40; x < 100 && !lit; ++x)
        for (int y = 40; y < 90 && !lit; ++y)
            lit = (Pixel(x, y) & 0xFFFFFFu) != 0;
    EXPECT_TRUE(lit);
}

TEST_F(MessageWindowTest, NoFadeTimeAndMissingSettings)
{
    auto sudden = Window("<settings textFormat='' showtime='1' hidetime='0'/>");
    sudden->AcceptMessage(Message("ShowText", "Bye"));
    sudden->Update(1.0f);
    EXPECT_EQ(sudden->CurrentAlpha(), 1.0f);
    sudden->Update(0.1f);
    EXPECT_EQ(sudden->GetPhase(), DisappearingMessageWindow::Fading);
    // With a fade time of 0 the alpha is 0 as soon as fading begins, yet the phase still lasts
    // until the next update.
    EXPECT_EQ(sudden->CurrentAlpha(), 0.0f);
    sudden->Update(0.1f);
    EXPECT_EQ(sudden->GetPhase(), DisappearingMessageWindow::Idle);

    files_test::LogCapture log;
    auto bare = Window("");
    auto partial = Window("<settings textFormat='' showtime='1'/>");
    // One line comes from the window without settings and one from the window lacking 'hidetime'.
    // The capture starts after the first window was made, so that one is not counted.
    EXPECT_EQ(log.Count("DisappearingMessageWidget note"), 2);
    // Times of 0: a text shows for one update.
    bare->AcceptMessage(Message("ShowText", "Brief"));
    bare->Update(0.02f);
    EXPECT_EQ(bare->GetPhase(), DisappearingMessageWindow::Fading);
    bare->Update(0.02f);
    EXPECT_EQ(bare->GetPhase(), DisappearingMessageWindow::Idle);
}

}  // namespace
