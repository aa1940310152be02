// The laminating page turner over a 21-frame page mesh of four faces: the
// edge effect and "PageClon" past the start fraction, fresh effects per
// forward turn, reversed turns, the targets released after a turn, and the
// effect clipped at the right side offset headless.

#include <gtest/gtest.h>

#include "book/card_support.h"
#include "book/turner_support.h"
#include "foundation/files_fixture.h"
#include "game/book/LaminatingPage.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer2.h"
#include "render/RenderTargetHolder.h"

using namespace turnertest;

namespace {

// The four faces, small and out of the way in the top left corner.
Place Corner(int k) { return {-2.5f + 0.01f * float(k), 1.8f, 0.2f}; }

// Builds the page element from replaceable pieces, so that a test changes just the part it is
// about. An empty effect string gives a page element without an effect child.
std::string LaminatingXml(const std::string& attributes = "model_width='64' model_height='64'",
                          const std::string& effect = "<effect name='lp_first' x='400' y='300' start='0.5'/>",
                          const std::string& file = "lam.xml")
{
    return "<LaminatingPage " + attributes + " filename='" + file +
           "' duration='2.5' use_light='0'>"
           "<right_page_ramka x='16' y='16' width='32' height='32'/><left_page_ramka x='8' y='8' width='20' height='40'/>"
           "<page_contents_area x='0' y='0' width='64' height='64'/><right_side_offset x='420' y='0' z='0'/>"
           "<camera_scale x='1' y='1' z='1'/><camera_offset x='0' y='0' z='10'/><camera_angles x='0' y='0' z='0'/>"
           "<border_rects><r x='1' y='2' width='3' height='4'/></border_rects>" +
           effect + "</LaminatingPage>";
}

// The two effects live in the library singleton, where the page looks them up by name, so the
// fixture fills it before a page is made and empties it afterwards for the next test.
class LaminatingTurner : public TurnerTest {
protected:
    void SetUp() override
    {
        TurnerTest::SetUp();
        CreateFallbackParticleTexture();
        WriteCache("lam.xml", {{"pageToLeft_meshShape2", Corner},
                               {"pageToLeft_meshShape1", Corner},
                               {"pageToRight_meshShape1", Corner},
                               {"pageToRight_meshShape2", Corner}});
        // Two still white squares of 200 around their position.
        std::vector<std::unique_ptr<ParticleEffect>> effects;
        // The first name is the one in the page element, the second the one a forward turn
        // switches to. A test can therefore tell by name which effect the page holds.
        for (const char* name : {"lp_first", LaminatingPage::kTurnEffect}) {
            auto effect = std::make_unique<ParticleEffect>();
            effect->name = name;
            auto emitter = std::make_unique<ParticleSystemVer2>();
            emitter->lifeInitial = 1000.0f;
            // With both coordinates at 0 the particle stays on the effect's position, and a size
            // of 100 reaches 100 to each side: an effect at x 400 covers 300 to 500.
            emitter->Track(TRACK_X).SetDefault(0.0f, 0.0f);
            emitter->Track(TRACK_Y).SetDefault(0.0f, 0.0f);
            emitter->Track(TRACK_SIZE).SetDefault(100.0f, 0.0f);
            effect->AddEmitter(std::move(emitter));
            effects.push_back(std::move(effect));
        }
        // The raw pointers are good only while the local vector lives, which is to the end of
        // SetUp. A fatal failure here keeps the test body from running, but TearDown still runs.
        ASSERT_TRUE(cardtest::LoadEffects(dir_.Path() + "/fx.xml", {effects[0].get(), effects[1].get()}));
    }
    void TearDown() override
    {
        EffectLibrary::Instance().Clear();
        DestroyFallbackParticleTexture();
        TurnerTest::TearDown();
    }
    std::unique_ptr<LaminatingPage> Make(const std::string& xml = LaminatingXml())
    {
        auto page = std::make_unique<LaminatingPage>(kittest::KitTest::Element(xml));
        page->Init();
        return page;
    }
    void RightSide(LaminatingPage& page, int side)
    {
        // True asks for the side to be drawn even when its target is gone. A refusal means nothing
        // was begun, so the transform push and the finish must be skipped with it.
        if (page.BeginRightSide(side, true)) {
            page.PushRightContentTransform();
            DrawRedContents();
            page.FinishRightSide(side);
        }
    }
    void LeftSide(LaminatingPage& page, int side)
    {
        if (page.BeginLeftSide(side, true)) {
            page.TranslateToLeftContent();
            DrawRedContents();
            page.ResetBlendMode();
            page.FinishLeftSide(side);
        }
    }
    // The book's calls before a forward turn. A target's drawing leaves its
    // own 2D projection behind, as it does in the game's update.
    void StartForward(LaminatingPage& page)
    {
        KeepProjection([&] {
            RightSide(page, 0);
            LeftSide(page, 0);
            RightSide(page, 1);
            LeftSide(page, 1);
        });
        page.Start(false);
    }
    void StartBackward(LaminatingPage& page)
    {
        KeepProjection([&] {
            LeftSide(page, 0);
            RightSide(page, 1);
        });
        page.Start(true);
    }
    static void KeepProjection(const std::function<void()>& draw)
    {
        // Push and pop act on the matrix stack of the current mode, so the projection mode has to
        // be chosen again before the pop: the drawing runs in world mode and may leave another one
        // set. Without this the leftover 2D projection would be used by the page's own Draw.
        Render::device->SetMatrixMode(Render::MATRIX_PROJECTION);
        Render::device->PushMatrix();
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        draw();
        Render::device->SetMatrixMode(Render::MATRIX_PROJECTION);
        Render::device->PopMatrix();
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    }
    static float Frame(const LaminatingPage& page) { return page.GetModel().GetCurrentFrame(); }
};

TEST_F(LaminatingTurner, EffectAndSoundStartAtFrameTenOfTwentyOne)
{
    auto page = Make();
    ASSERT_EQ(page->GetState(), LaminatingPage::Idle);
    EXPECT_EQ(page->GetModel().FindMesh("pageToRight_meshShape1")->GetRenderTarget(),
              page->GetTarget(LaminatingPage::RightFace1));
    ASSERT_NE(page->GetEffect(), nullptr);
    EXPECT_EQ(page->GetEffect()->name, "lp_first");
    StartForward(*page);
    EXPECT_EQ(page->GetEffect()->name, LaminatingPage::kTurnEffect);
    EXPECT_EQ(page->GetEffect()->position, FPoint(400.0f, 300.0f)) << "at the element's position";
    // 2.5 s over 20 frames: 0.125 s a frame.
    for (int i = 0; i < 9; ++i)
        page->Update(0.125f);
    EXPECT_FLOAT_EQ(Frame(*page), 9.0f);
    EXPECT_TRUE(sounds_->played.empty());
    EXPECT_FLOAT_EQ(page->GetEffect()->time, 0.0f) << "not advanced before the start frame";
    // The tenth step reaches frame 10 of 20, progress 0.5, and reaching the start fraction is
    // enough. The same update plays the sound and advances the effect by its whole 0.125 s.
    page->Update(0.125f);
    EXPECT_FLOAT_EQ(Frame(*page), 10.0f);
    EXPECT_EQ(sounds_->played, Lines({"PageClon"}));
    EXPECT_FLOAT_EQ(page->GetEffect()->time, 0.125f);
    EXPECT_NEAR(page->GetProgress(), 0.5f, 1e-5f);
    page->Update(0.125f);
    EXPECT_EQ(sounds_->played.size(), 1u) << "once a turn";
}

TEST_F(LaminatingTurner, TargetsAreGoneAfterATurn)
{
    auto page = Make();
    const int targets = Render::device->GetTargetCount();
    StartForward(*page);
    // Five targets come into being with the four drawn sides and Start, and the turn has to give
    // all of them back.
    EXPECT_EQ(Render::device->GetTargetCount(), targets + 5);
    // Steps of 0.25 s finish the 2.5 s turn in about ten rounds; the limit of 20 makes a turn that
    // never ends fail the state check rather than hang. The last round draws the page when it is
    // already idle.
    for (int i = 0; i < 20 && page->GetState() == LaminatingPage::Turning; ++i) {
        page->Update(0.25f);
        page->Draw();
    }
    EXPECT_EQ(page->GetState(), LaminatingPage::Idle);
    EXPECT_EQ(Render::device->GetTargetCount(), targets);
    for (int i = 0; i < LaminatingPage::kTargets; ++i)
        EXPECT_FALSE(page->GetTarget(i)->HasTarget()) << i;
    EXPECT_FLOAT_EQ(page->GetProgress(), 1.0f);
    // Unforced, a side whose target is gone is not drawn.
    EXPECT_FALSE(page->BeginRightSide(0, false));
    EXPECT_FALSE(page->BeginLeftSide(2, true)) << "only sides 0 and 1";
}

TEST_F(LaminatingTurner, EachForwardTurnGetsAFreshEffectAndOneSound)
{
    auto page = Make();
    for (int turn = 0; turn < 2; ++turn) {
        StartForward(*page);
        const ParticleEffect* effect = page->GetEffect();
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->time, 0.0f) << turn;
        EXPECT_FALSE(page->SoundPlayed());
        for (int i = 0; i < 30 && page->GetState() == LaminatingPage::Turning; ++i)
            page->Update(0.125f);
        EXPECT_EQ(sounds_->played.size(), std::size_t(turn + 1)) << turn;
    }
}

TEST_F(LaminatingTurner, ReversedTurnsSoundOnlyBeforeAnyForwardTurn)
{
    auto page = Make();
    StartBackward(*page);
    EXPECT_FLOAT_EQ(Frame(*page), 20.0f);
    EXPECT_EQ(page->GetEffect()->name, "lp_first") << "a reversed turn keeps its effect";
    page->Update(0.125f);
    // The turn runs from frame 20 down, so its first step lands at 19 of 20, progress 0.95,
    // already past the start fraction of 0.5.
    EXPECT_EQ(sounds_->played, Lines({"PageClon"})) << "at its first update";
    EXPECT_FLOAT_EQ(Frame(*page), 19.0f);
    for (int i = 0; i < 30 && page->GetState() == LaminatingPage::Turning; ++i)
        page->Update(0.125f);
    EXPECT_EQ(page->GetState(), LaminatingPage::Idle);
    EXPECT_FLOAT_EQ(page->GetProgress(), 0.0f);

    // The forward turn clears the played mark and sets it again; a reversed start leaves it set,
    // so the reversed turn that follows is silent.
    StartForward(*page);
    for (int i = 0; i < 30 && page->GetState() == LaminatingPage::Turning; ++i)
        page->Update(0.125f);
    sounds_->played.clear();
    StartBackward(*page);
    for (int i = 0; i < 30 && page->GetState() == LaminatingPage::Turning; ++i)
        page->Update(0.125f);
    EXPECT_TRUE(sounds_->played.empty()) << "after a forward turn";
}

TEST_F(LaminatingTurner, EffectShowsOnlyRightOfTheOffsetAndNeverReversed)
{
    auto page = Make();
    StartForward(*page);
    // Twelve steps bring the turn to frame 12, progress 0.6, so the effect has started when the
    // page is drawn.
    for (int i = 0; i < 12; ++i)
        page->Update(0.125f);
    Clear();
    page->Draw();
    // The square spans 300 .. 500; the line lies at 420.
    ExpectColor(Pixel(430, 300), 255, 255, 255);
    ExpectColor(Pixel(490, 350), 255, 255, 255);
    ExpectColor(Pixel(410, 300), 0, 0, 0);
    ExpectColor(Pixel(320, 300), 0, 0, 0);

    StartBackward(*page);
    page->Update(0.125f);
    // Past frame 10 a forward turn would show its effect, so the black pixel below comes from the
    // turn being reversed and not from an early frame.
    ASSERT_GE(Frame(*page), 10.0f);
    Clear();
    page->Draw();
    ExpectColor(Pixel(430, 300), 0, 0, 0);
}

TEST_F(LaminatingTurner, WithoutItsEffectsTheTurnRunsBare)
{
    files_test::LogCapture log;
    // Emptied before the page is made, so neither name is found. The effect element also lacks its
    // start, which is logged once and taken as 0.
    EffectLibrary::Instance().Clear();
    auto page = Make(LaminatingXml("model_width='64' model_height='64'", "<effect name='lp_first'/>"));
    EXPECT_EQ(log.Count("\"start\""), 1);
    EXPECT_EQ(page->GetEffect(), nullptr);
    StartForward(*page);
    EXPECT_EQ(page->GetEffect(), nullptr);
    for (int i = 0; i < 12; ++i)
        page->Update(0.125f);
    Clear();
    page->Draw();
    EXPECT_EQ(sounds_->played, Lines({"PageClon"})) << "with start 0 at the first update";
    for (int i = 0; i < 30 && page->GetState() == LaminatingPage::Turning; ++i)
        page->Update(0.125f);
    EXPECT_EQ(page->GetState(), LaminatingPage::Idle);
}

TEST_F(LaminatingTurner, UnusableSizeOrMeshStaysUninitialised)
{
    files_test::LogCapture log;
    const int targets = Render::device->GetTargetCount();
    // The cases are a zero width, a negative width with a height of 5000, an element with no
    // attributes, and a good size whose mesh file was not written.
    for (const std::string& xml :
         {LaminatingXml("model_width='0' model_height='64'"), LaminatingXml("model_width='-3' model_height='5000'"),
          std::string("<LaminatingPage/>"), LaminatingXml("model_width='64' model_height='64'", "", "none.xml")}) {
        auto page = Make(xml);
        EXPECT_EQ(page->GetState(), LaminatingPage::Uninitialised) << xml;
        page->Start(false);
        page->Update(0.5f);
        page->Draw();
        EXPECT_FALSE(page->BeginRightSide(0, true));
        EXPECT_EQ(page->GetState(), LaminatingPage::Uninitialised);
    }
    EXPECT_EQ(Render::device->GetTargetCount(), targets);
    EXPECT_TRUE(sounds_->played.empty());
    // Only the bare element lacks a duration; the other three get theirs from LaminatingXml, hence
    // one message.
    EXPECT_EQ(log.Count("\"duration\""), 1);
}

}  // namespace
