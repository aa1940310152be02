// The 3D book bench of the sample, opened from the first screen and run
// headless: the fly-in, the opening and the fade to the red page picture.

#include "installation_support.h"
#include "support/SampleLog.h"

#include "app/TypeRegistration.h"
#include "game/app/GameMain.h"
#include "gui/Widget.h"
#include "render/FrameCapture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using gameapp_test::Installation;

// Drawn above the bench: marks the first frame whose read-back is the
// opaque red overlay everywhere it looks, over the book too.
class Book3DProbe : public GUI::Widget {
public:
    Book3DProbe(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml) {}
    // Looks at the finished picture at a few points and leaves a file once all of them are red.
    // The start script waits for that file, so the probe has to be drawn after the bench, from a
    // layer pushed above it.
    void Draw() override
    {
        // Every fourth frame: the read-back is slow under the sanitizers.
        if (seen_ || ++frames_ % 4 != 0)
            return;
        const Render::FrameImage image = Render::ReadFrame(0, 0, 800, 600);
        // Without a picture of the full width there is nothing to judge; a later frame tries
        // again.
        if (image.width != 800)
            return;
        // The first element names the pair type, from which the type of the whole list follows.
        // One point that is not red ends this look.
        for (const auto& p : {std::pair{400, 300}, {650, 420}, {700, 200}, {200, 500}, {780, 580}}) {
            const uint32_t c = image.At(p.first, p.second);
            // Red is in bits 16 to 23, green in 8 to 15, blue in the lowest eight. One step of
            // rounding is allowed: 0xFE0100 passes, 0xFE0200 does not. Alpha is not looked at.
            if ((c >> 16 & 0xFF) < 254 || (c >> 8 & 0xFF) > 1 || (c & 0xFF) > 1)
                return;
        }
        // From now on Draw returns at its first test, so the file is written once and no more
        // frames are read back.
        seen_ = true;
        std::ofstream("book3d-red") << "red overlay";
    }

private:
    bool seen_ = false;
    // Counted up before the test, so the first look is at frame 4, the next at frame 8.
    int frames_ = 0;
};

TEST(RunBook3D, KeySixFliesTheBookInOpensItAndFadesToRed)
{
    Installation installation;
    std::string settings = gameapp_test::ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/Settings.xml");
    const std::size_t splashes = settings.find("numOfSplashes=\"3\"");
    // The position is used in the replacement below, which would throw if the text were not there.
    ASSERT_NE(splashes, std::string::npos);
    // 17 is the length of numOfSplashes="3", quotes included.
    settings.replace(splashes, 17, "numOfSplashes=\"0\"");
    installation.CopySample(settings);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_first_start.lua"));
    // The element's name must be the one the widget type is registered under in the child below.
    installation.Write("probe.xml", "<Layers><Layer name='Book3DProbe'><Controls><Book3DProbe name='P'/>"
                                    "</Controls></Layer></Layers>");
    // The key comes at 300 ms as '54', the character code of "6". Looks begin at 500 ms and repeat
    // every 250 ms; the 241st, at about 60 seconds, gives up, so the game also ends when red never
    // comes. A closed file handle still counts as true in Lua, so "seen" can be tested after the
    // close.
    installation.Write(
        "start.lua",
        "dofile('sample_first_start.lua')\n"
        "Screen:popLayer()\n"
        "Screen:pushLayer('SampleScreens')\n"
        "OnFirstScreen()\n"
        "SampleScreensHandler(Message('Book3D', 'press'))\n"
        "GUI:LoadLayers('probe.xml')\n"
        "Screen:pushLayer('Book3DProbe')\n" +
            gameapp_test::Mark("shown", "Screen:isLayerOnScreen('Book3D') and 'bench' or 'no bench'") +
            "function PressSix()\n" +
            gameapp_test::Mark("developer", "gameInfo:IsDeveloperMode() and 'on' or 'off'") +
            "  GUI:getLayer('Book3D'):getWidget('Book3D'):AcceptMessage(Message('KeyPress', '54'))\n"
            "end\n"
            "timeMachine:doString('PressSix()', 300)\n"
            "local looks = 0\n"
            "function CheckBook3D()\n"
            "  looks = looks + 1\n"
            "  local seen = io.open('book3d-red')\n"
            "  if seen then seen:close() end\n"
            "  if seen or looks > 240 then\n"
            "    Book3DHandler(Message('Book3DBack', 'press'))\n" +
            gameapp_test::Mark("after", "gameInfo:IsDeveloperMode() and 'on' or 'off'") +
            "    StopApplication()\n"
            "  else timeMachine:doString('CheckBook3D()', 250) end\n"
            "end\n"
            "timeMachine:doString('CheckBook3D()', 500)\n");
    // The game is forked here by hand because the probe's type has to be registered in the process
    // that runs it.
    const pid_t child = fork();
    if (child == 0) {
        installation.EnterAsChild();
        // Before GameMain, since probe.xml is loaded by the start script and asks for this type by
        // name.
        Core::widgetFactory.Register<Book3DProbe>("Book3DProbe");
        // _exit ends the child without the exit handlers it inherited from the test program.
        _exit(GameMain(""));
    }
    // The sequence runs on the game's clock: slow frames under the sanitizers stretch it.
    EXPECT_EQ(Installation::Wait(child, 3 * Installation::kRunTimeout), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("shown")), "bench");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("developer")), "on");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("book3d-red")), "red overlay");
    // Developer mode was on when the key was pressed; the bench's "Back" has to leave it off.
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("after")), "off");
    const std::string log = testsupport::WithoutAwaitedMenuPieces(installation.Log());
    for (const char* bad : {"LUA", "ERROR", "Not found", "Unknown widget type"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

}  // namespace
