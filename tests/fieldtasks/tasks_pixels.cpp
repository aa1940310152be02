// A tutorial's windowed darkness and an achievement plate on the headless
// device.

#include "game_widgets/kit_support.h"

#include <filesystem>

#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/tasks/GameTaskAchieve.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/field/tasks/GameTaskTutorial.h"
#include "game/state/AchievementList.h"
#include "game/state/Achievements.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "render/RenderDeviceImpl.h"
#include "support/FileText.h"

namespace {

// 64 x 32, black but for a clear window 16 .. 47 across and 8 .. 23 up.
uint32_t Outer(int x, int y) { return x >= 16 && x < 48 && y >= 8 && y < 24 ? 0u : 0xFF000000u; }
// A yellow rim round the window, clear elsewhere.
uint32_t Rim(int x, int y)
{
    // The outer box is 14 .. 49 by 6 .. 25, which leaves a rim two pixels wide: x = 15 is yellow
    // and x = 16 is clear.
    const bool near = x >= 14 && x < 50 && y >= 6 && y < 26;
    const bool inside = x >= 16 && x < 48 && y >= 8 && y < 24;
    return near && !inside ? 0xFFFFFF00u : 0u;
}
uint32_t Bronze(int, int) { return 0xFFB06020u; }
uint32_t NoStar(int, int) { return 0xFF606060u; }
uint32_t Frame(int, int) { return 0xFF2040A0u; }
// The achievement's picture: opaque green in its middle only.
uint32_t Icon(int x, int y) { return x >= 12 && x < 20 && y >= 12 && y < 20 ? 0xFF00C000u : 0u; }

// Draws tasks on the headless device and reads single pixels back. The field's view starts at the
// screen's corner with no scroll, so field and screen points are the same, and each test paints
// the screen white first so that whatever is drawn over it shows.
class TaskPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("TutOuter", 64, 32, Outer);
        AddPicture("TutFrame", 64, 32, Rim);
        AddPicture("achievement_no_star_1", 32, 32, NoStar);
        AddPicture("AchievementsRamkaBronze", 32, 32, Bronze);
        AddPicture("Tooltip", 128, 64, Frame);
        AddPicture("ach_hat", 32, 32, Icon);
        // Comes after the last AddPicture, so that the upload takes in all the pictures above.
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableAlphaBlending(true);
        // Fresh services keep hooks installed by an earlier test out of this one.
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        FieldViewRect = IRect(0, 0, 800, 600);
        field_->scroll = FPoint(0, 0);
    }
    void TearDown() override
    {
        // The queue drops its tasks and its field pointer before the field is freed, so nothing is
        // left pointing at a dead field.
        gameFieldTaskQueue.Clear();
        gameFieldTaskQueue.SetGameField(nullptr);
        field_.reset();
        info_.reset();
        AchievementList::SetSettingsFile("");
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    void Load(const std::string& tasks)
    {
        testsupport::WriteFile("tasks.xml", "<Tasks>" + tasks + "</Tasks>");
        gameFieldTaskQueue.LoadTasks("tasks.xml");
        GameTask::SetGameField(field_.get());
    }
    void White()
    {
        // Texturing is off for the plain fill, so that a bound texture can't tint the white, and
        // on again for the drawing that follows.
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, 0xFFFFFFFFu);
        Render::device->EnableTexturing(true);
    }
    std::unique_ptr<GameField> field_;
    // Stays null except in the plate test, the one that needs a player.
    std::unique_ptr<GameInfo> info_;
};

TEST_F(TaskPixels, ATutorialsWindowedDarkness)
{
    Load("<Task type='Tutorial2' name='T' alpha_dark='255'><cell x='4' y='3'/>"
         "<mask tex_outer='#TutOuter' tex_frame='#TutFrame' x='4' y='3'/></Task>");
    auto* t = dynamic_cast<GameTaskTutorial2*>(gameFieldTaskQueue.FindTask("T"));
    ASSERT_NE(t, nullptr);
    // State and opacities are set by hand, so the drawing is tested without running the fade.
    t->state = 2;
    t->dark = 1;
    t->frameAlpha = 1;
    // Cell 4, 3 at 44 pixels a square: 4 * 44 = 176 and 3 * 44 = 132.
    ASSERT_EQ(t->WindowPoint(), IPoint(176, 132));
    White();
    t->DrawShade();
    // The middle of the 64 x 32 picture, inside its clear window.
    ExpectColor(Pixel(176 + 32, 132 + 16), 0xFF, 0xFF, 0xFF);  // the window
    ExpectColor(Pixel(176 + 15, 132 + 16), 0xFF, 0xFF, 0);     // its rim
    ExpectColor(Pixel(176 + 4, 132 + 16), 0, 0, 0);            // the outer picture
    // The picture covers 176 .. 239 by 132 .. 163. These points lie outside it, so their black
    // comes from the fill round the picture.
    for (const IPoint p : {IPoint(20, 20), IPoint(700, 150), IPoint(200, 500), IPoint(200, 40)})
        ExpectColor(Pixel(p.x, p.y), 0, 0, 0);                   // the four bands

    // Half the darkness, no window yet: one plain veil.
    t->dark = 0.5f;
    // With the frame at zero opacity the window's middle is veiled too: white under half black
    // gives about 0x80.
    t->frameAlpha = 0;
    White();
    t->DrawShade();
    ExpectColor(Pixel(176 + 32, 132 + 16), 0x80, 0x80, 0x80, 4);
}

TEST_F(TaskPixels, AnAchievementPlateAtFullOpacityWithABronzeFrame)
{
    std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Achievements_settings.xml",
                               "Achievements_settings.xml", std::filesystem::copy_options::overwrite_existing);
    AchievementList::SetSettingsFile("Achievements_settings.xml");
    std::filesystem::create_directories("save");
    info_ = std::make_unique<GameInfo>();
    info_->SetSaveFolder("save");
    info_->AddNewPlayer("Anna");
    info_->setActivePlayer("Anna");
    std::string plates;
    // A single size key of 1 keeps the plate's own scale at 1, which the pixel positions below
    // rely on.
    for (int i = 1; i <= 6; ++i)
        plates += "<Task type='Achieve' name='Achieve" + std::to_string(i) + "'><size_spline><key size='1'/></size_spline></Task>";
    Load(plates);
    // The level is raised before the plate gets its Init message, so that the plate finds bronze
    // reached.
    ASSERT_GE(Achievements_Update("Hat", 5), 1);
    GameTask* task = gameFieldTaskQueue.QueueTask("", "Achieve");
    ASSERT_NE(task, nullptr);
    gameFieldTaskQueue.SendToTask(task, Message("Init", "Hat"));
    gameFieldTaskQueue.AcceptMessage(Message("Start"));
    // One and a half seconds, enough to reach full opacity; the two asserts below make sure of it
    // before any pixel is read.
    for (int i = 0; i < 30; ++i)
        gameFieldTaskQueue.Update(0.05f);
    auto& plate = *dynamic_cast<GameTaskAchieve*>(task);
    ASSERT_FLOAT_EQ(plate.alpha, 1.0f);
    ASSERT_FLOAT_EQ(plate.scale, 1.0f);
    const float W = float(plate.frameRect.width), H = float(plate.frameRect.height);
    // A local point of the plate, mapped by the 0.8 scale about its far corner.
    const auto screen = [&](float x, float y) {
        // The far corner stays put and the near one moves in: x = W maps to W, while x = 0 maps to
        // 0.2 * W.
        return IPoint(int(plate.position.x + W + (x - W) * 0.8f), int(plate.position.y + H + (y - H) * 0.8f));
    };
    const float iconY = float((plate.frameRect.height - 32) / 2);
    // Three pixels into the 32 x 32 icon its picture is still transparent, so the bronze frame
    // shows. The picture's green covers 12 .. 19, which the point at 16 hits.
    const IPoint frameCorner = screen(17 + 3, iconY + 3);
    const IPoint picture = screen(17 + 16, iconY + 16);
    const IPoint tooltip = screen(4, 4);
    // Lies in the strip that the 0.8 scale leaves free at the near corner, so the white must
    // survive there.
    const IPoint outside = IPoint(plate.position.x + 2, plate.position.y + 2);  // clickable, not drawn

    // Run once now and once after the player and the texts have changed; both runs must give the
    // same pixels.
    const auto check = [&] {
        White();
        plate.Draw();
        ExpectColor(Pixel(frameCorner.x, frameCorner.y), 0xB0, 0x60, 0x20);
        ExpectColor(Pixel(picture.x, picture.y), 0, 0xC0, 0);
        ExpectColor(Pixel(tooltip.x, tooltip.y), 0x20, 0x40, 0xA0);
        ExpectColor(Pixel(outside.x, outside.y), 0xFF, 0xFF, 0xFF);
    };
    check();
    // What it copied outlives the lists and the text store.
    info_->AddNewPlayer("Bob");
    info_->setActivePlayer("Bob");
    Core::resourceManager.ClearTexts();
    check();
}

}  // namespace
