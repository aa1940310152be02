// The sample installation's 3D book, ambient samples and wind-bent curtain,
// loaded from its files, flown, played on a loopback sound device and drawn
// headless.

#include "menu_support.h"

#include <cstdlib>
#include <filesystem>

#include "MM/AudioChannel.h"
#include "MM/AudioDeviceOpenAL.h"
#include "MM/Manager.h"
#include "MM/SoundSeams.h"
#include "game/frontend/AmbientSoundList.h"
#include "game/frontend/MainMenuBook.h"
#include "game/frontend/WindPictures.h"
#include "render/Texture.h"

namespace {

// The sound device is opened once for the whole suite, while resources are loaded and released
// around each test. Every test therefore starts with a fresh group on a device that is already
// running.
class MenuBookSample : public menutest::MenuTest {
protected:
    static void SetUpTestSuite()
    {
        // Has to be set before the device is opened, as OpenAL Soft reads it when it initialises.
        // The last argument overrides a value already in the environment, so the tests need no
        // sound hardware.
        setenv("ALSOFT_DRIVERS", "null", 1);
        ASSERT_TRUE(MM::AudioDeviceOpenAL::OpenLoopback(22050));
    }
    static void TearDownTestSuite() { MM::Manager::Instance().Shutdown(); }

    void SetUp() override
    {
        MenuTest::SetUp();
        // The relative file names in this fixture and its tests are resolved against this
        // directory, so the change has to come before the first load.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        // The list's samples go to the sound system.
        Core::resourceManager.SetSampleGroups(std::make_shared<MM::SoundSeams>(MM::Manager::Instance()));
        // The sample groups are connected above before this file is read, so samples it lists find
        // the sound system in place.
        Core::resourceManager.LoadResourceFile("MainMenu/MainMenuResources.xml");
        Core::resourceManager.UploadGroup("MainMenu");
    }
    void TearDown() override
    {
        // Channels are stopped before the group that holds their samples is released, and the
        // sound system is detached only after that. The base fixture goes last.
        MM::Manager::Instance().Stop();
        Core::resourceManager.ReleaseGroup("MainMenu");
        Core::resourceManager.SetSampleGroups(nullptr);
        MenuTest::TearDown();
    }

    // Pixels of a coarse grid over the screen that are not the black ground.
    static int Lit(int x0, int y0, int x1, int y1)
    {
        // The mask drops alpha, so an opaque black pixel does not count. The grid has a step of
        // 10, which makes 4800 points for the full screen.
        int lit = 0;
        for (int y = y0; y < y1; y += 10)
            for (int x = x0; x < x1; x += 10)
                lit += (Pixel(x, y) & 0x00FFFFFFu) != 0;
        return lit;
    }
};

TEST_F(MenuBookSample, TheBookRestsOpenFliesInAndBack)
{
    MainMenuBook book;
    FrameMeshModel& model = book.Model();
    ASSERT_EQ(model.GetMeshCount(), 3);
    // The open rest uses frame 32, so at least 33 frames are needed.
    EXPECT_GE(model.GetFrameCount(), 33);
    EXPECT_NE(model.FindMesh("inside_pages_meshShape"), nullptr);
    FrameMesh* page = model.FindMesh(MainMenuBook::kPageMesh);
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < MainMenuBook::AnimationCount; ++i)
        EXPECT_TRUE(book.IsAnimationLoaded(i)) << MainMenuBook::kAnimationFiles[i];
    EXPECT_EQ(model.GetCurrentFrame(), 32.0f);
    const MainMenuBook::RestTransform rest = MainMenuBook::DefaultRestTransform();
    EXPECT_TRUE(model.GetOffset().IsEqual(rest.offset, 1e-5f));
    EXPECT_TRUE(model.GetRotation().IsEqual(rest.rotation, 1e-5f));
    // The menu retextures the page: open, then sealed.
    EXPECT_TRUE(model.SetMeshTexture(MainMenuBook::kPageMesh, Core::resourceManager.GetTexture("InsidePagesMat")));

    Clear();
    book.Draw(true);
    const int atRest = Lit(0, 0, 800, 600);
    EXPECT_GT(atRest, 20);

    book.FlyAndOpen();
    int updates = 0;
    // The limit of 100 keeps a flight that never ends from hanging the test. The check after the
    // loop then reports it.
    while (!book.GetAnimation(MainMenuBook::BookFlyIn).IsFinished() && updates < 100) {
        book.Update(0.05f);
        ++updates;
    }
    // Each update runs 0.05 * 1.5 = 0.075, so 1.2 s take about 16 updates. The tolerance of 0.08
    // used below leaves room for one update more or less.
    EXPECT_TRUE(book.GetAnimation(MainMenuBook::BookFlyIn).IsFinished());
    // 1.2 s at one and a half times the frame time.
    EXPECT_NEAR(updates * 0.05f * 1.5f, 1.2f, 0.08f);
    EXPECT_NEAR(model.GetNormalizedTime(), 1.0f, 1e-3f);

    // Puts the model on its last frame, so that any closing movement shows as a lower frame after
    // the fly-out.
    model.JumpToEnd();
    book.CloseAndFly();
    updates = 0;
    while (!book.GetAnimation(MainMenuBook::BookFlyOut).IsFinished() && updates < 100) {
        book.Update(0.05f);
        ++updates;
    }
    EXPECT_TRUE(book.GetAnimation(MainMenuBook::BookFlyOut).IsFinished());
    EXPECT_LT(model.GetCurrentFrame(), float(model.GetFrameCount() - 1));

    book.SetClosed();
    EXPECT_EQ(model.GetCurrentFrame(), 0.0f);
    EXPECT_TRUE(model.SetMeshTexture(MainMenuBook::kPageMesh, Core::resourceManager.GetTexture("InsidePagesClosed")));
    book.FlyAndOpen();
    // Forty updates come to 3 s of flight, and the seal must be gone by then.
    for (int i = 0; i < 40; ++i)
        book.Update(0.05f);
    EXPECT_TRUE(book.GetAnimation(MainMenuBook::BookIntroFlyIn).IsFinished());
    EXPECT_FALSE(book.IsClosed());
}

// Looping and occasional samples are checked together: all of them must have been given a channel,
// but only the loops have to be still playing.
TEST_F(MenuBookSample, TheAmbientSamplesLoopAndSoundNowAndThen)
{
    AmbientSoundList list;
    list.Load("MainMenuSounds.txt");
    ASSERT_EQ(list.Samples().size(), 4u);
    int looped = 0;
    for (const AmbientSample& sample : list.Samples())
        looped += sample.loop;
    EXPECT_EQ(looped, 2);
    list.StartAll();
    // 120 updates of 0.05 make 6 s. The list and the sound manager are advanced in step, since the
    // one starts the samples and the other plays them.
    for (int frame = 0; frame < 120; ++frame) {
        list.Update(0.05f);
        MM::Manager::Instance().Update(0.05f);
    }
    for (const AmbientSample& sample : list.Samples()) {
        SCOPED_TRACE(sample.name);
        ASSERT_GT(sample.channel, 0) << "every sample has played in 6 s";
        // An occasional sample may have run out by now, so nothing is asked of its channel beyond
        // having had one.
        if (sample.loop) {
            EXPECT_TRUE(MM::Manager::Instance().IsSamplePlaying(sample.channel));
            EXPECT_TRUE(MM::Manager::Instance().GetChannelSource(sample.channel)->IsLooping());
        }
    }
    list.StopAll();
    // The manager alone runs on for 4 s, so the loops need not fall silent at the very moment of
    // StopAll.
    for (int frame = 0; frame < 40; ++frame)
        MM::Manager::Instance().Update(0.1f);
    for (const AmbientSample& sample : list.Samples()) {
        if (sample.loop) {
            EXPECT_FALSE(MM::Manager::Instance().IsSamplePlaying(sample.channel)) << sample.name;
        }
    }
}

TEST_F(MenuBookSample, TheCurtainIsLoadedAdvancedAndDrawn)
{
    WindPictures set("MenuAnimation.xml");
    ASSERT_EQ(set.Winds().size(), 1u);
    ASSERT_EQ(set.Pictures().size(), 1u);
    const WindPictures::Picture& curtain = set.Pictures().front();
    ASSERT_NE(curtain.texture, nullptr);
    // Six vertices make two quads because neighbouring quads share a pair: two separate ones would
    // need eight.
    EXPECT_EQ(curtain.vertices.size(), 6u);
    EXPECT_EQ(curtain.QuadCount(), 2);
    set.Update(0.5f);
    EXPECT_GT(curtain.time, 0.0f);
    Clear();
    set.Draw();
    // This area holds 6 by 11 grid points, so more than 20 of 66 must be lit.
    EXPECT_GT(Lit(20, 390, 80, 500), 20);
}

}  // namespace
