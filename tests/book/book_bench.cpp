// The 3D book bench: its developer keys, its loading, the open-and-fade
// sequence and what it hands the book.
#include <gtest/gtest.h>

#include <filesystem>

#include "book_support.h"
#include "foundation/files_fixture.h"
#include "game/book/Book3DWidget.h"
#include "game/book/BookTurnerHook.h"
#include "render/FrameCapture.h"

namespace {

using Render::device;

// Takes the place of the book widget and records what the bench sends it: the publisher of each
// message and the dt of each update.
class RecordingBook : public GUI::Widget {
public:
    RecordingBook() : GUI::Widget("RecordingBook") {}
    void AcceptMessage(const Message& m) override { messages.push_back(m.getPublisher()); }
    void Update(float dt) override { updates.push_back(dt); }
    std::vector<std::string> messages;
    std::vector<float> updates;
};

class BookBench : public booktest::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        info_->SetGlobalBool("temp:DevMode", true);
        SetBookWidgetForTurners(&book_);
        bench_ = std::make_unique<Book3DWidget>("Book3D", nullptr);
    }
    void TearDown() override
    {
        // The bench goes first, while the book it drives is still registered; the registration is
        // cleared before book_ itself is destroyed.
        bench_.reset();
        SetBookWidgetForTurners(nullptr);
        // The camera settings are static and shared by every bench, so values edited by one test
        // would otherwise carry over into the next.
        Book3DWidget::CameraScale() = math::Vector3(1, 1, 1);
        Book3DWidget::CameraOffset() = math::Vector3(0.016f, -0.042f, 17.875f);
        Book3DWidget::CameraAngles() = math::Vector3();
        BookTest::TearDown();
    }
    // The key code travels as decimal text in the message's data: ']' is sent as "93". The arrow
    // keys use negative codes, -37 for left and -39 for right.
    void Key(char c, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            bench_->AcceptMessage(Message("KeyPress", std::to_string(int(c))));
    }
    void Initialize() { bench_->AcceptMessage(Message("Initialize")); }

    RecordingBook book_;
    std::unique_ptr<Book3DWidget> bench_;
    files_test::LogCapture log_;
};

TEST_F(BookBench, InitializeLoadsTheSampleOnce)
{
    EXPECT_FALSE(bench_->IsInitialized());
    Initialize();
    ASSERT_TRUE(bench_->IsInitialized());
    FrameMeshModel& book = bench_->GetBook();
    ASSERT_EQ(book.GetMeshCount(), 3);
    EXPECT_EQ(book.GetFrameCount(), 40);
    EXPECT_EQ(book.FindMesh("inside_pages_meshShape")->GetRenderTarget(), &bench_->GetPageTarget());
    EXPECT_EQ(book.GetScale(), math::Vector3(1.218f, 1.218f, 1.218f));
    // The rotation is held in radians: -0.2502977 degrees is about -0.0043685.
    EXPECT_TRUE(book.GetRotation().IsEqual(math::Vector3(-0.0043685f, -0.0112120f, 0.0011106f), 1e-6f));
    // 40 frames have 39 intervals between them, at 24 a second.
    EXPECT_FLOAT_EQ(book.GetMesh(0)->GetDuration(), 39.0f / 24.0f);
    EXPECT_EQ(bench_->GetFlyIn().GetScaleTrack().keys().size(), 3u);
    EXPECT_EQ(bench_->GetFlyOut().GetScaleTrack().keys().size(), 3u);

    // The offset is moved on purpose: a second load would put it back and give itself away.
    book.SetOffset(math::Vector3(1, 2, 3));
    Initialize();  // a second time does nothing
    EXPECT_EQ(book.GetOffset(), math::Vector3(1, 2, 3));
    EXPECT_EQ(book.GetMeshCount(), 3);
    EXPECT_EQ(log_.Count("Key-frame animation"), 0) << log_.Text();
    EXPECT_EQ(log_.Count("Mesh cache"), 0) << log_.Text();
}

TEST_F(BookBench, KeysOnlyInDeveloperMode)
{
    Initialize();
    // The mode is switched off after loading, so the keys are ignored only if the flag is read at
    // the time of each press.
    info_->SetGlobalBool("temp:DevMode", false);
    for (char c : {']', '-', '3', '6', 'r', '`', ' ', ','})
        Key(c);
    // The right arrow is held back as well, which is why the book must end up with no messages.
    bench_->AcceptMessage(Message("KeyPress", "-39"));
    EXPECT_EQ(bench_->GetStep(), 1.0f);
    EXPECT_EQ(bench_->GetSpeed(), 1.0f);
    EXPECT_FALSE(bench_->IsOverlayOn());
    EXPECT_FALSE(bench_->IsOpenArmed());
    EXPECT_FALSE(bench_->IsCameraEdit());
    EXPECT_TRUE(bench_->IsShowingText());
    EXPECT_EQ(bench_->GetBook().GetOffset(), math::Vector3(4.854f, -3.489f, -33.229f));
    EXPECT_EQ(bench_->GetBook().GetCurrentFrame(), 0.0f);
    EXPECT_TRUE(book_.messages.empty());
}

TEST_F(BookBench, StepSpeedAndFrameKeysStayInTheirRanges)
{
    Initialize();
    // The step starts at 1 and stops at 10 and at 1, so twelve presses overshoot either end.
    Key(']', 12);
    EXPECT_EQ(bench_->GetStep(), 10.0f);
    Key('[', 12);
    EXPECT_EQ(bench_->GetStep(), 1.0f);
    Key('-', 15);
    EXPECT_FLOAT_EQ(bench_->GetSpeed(), 0.1f);
    Key('-');
    EXPECT_FLOAT_EQ(bench_->GetSpeed(), 0.1f);
    // '=' adds 0.1 a press. Sixty presses from 0.1 would reach 6.1, so the upper limit of 5 has to
    // hold.
    Key('=', 60);
    EXPECT_FLOAT_EQ(bench_->GetSpeed(), 5.0f);

    FrameMeshModel& book = bench_->GetBook();
    Key(',');  // from frame 0 to the last
    EXPECT_EQ(book.GetCurrentFrame(), 39.0f);
    Key('.');  // and back round
    EXPECT_EQ(book.GetCurrentFrame(), 0.0f);
    Key('.', 2);
    EXPECT_EQ(book.GetCurrentFrame(), 2.0f);
    Key(',');
    EXPECT_EQ(book.GetCurrentFrame(), 1.0f);
}

TEST_F(BookBench, TransformKeysEditTheBookOrTheCamera)
{
    Initialize();
    FrameMeshModel& book = bench_->GetBook();
    Key(']');  // step 2
    Key('r');
    Key('h');
    // An offset key moves by 0.01 times the step, so at step 2 x grows by 0.02 and z falls by
    // 0.02.
    EXPECT_TRUE(book.GetOffset().IsEqual(math::Vector3(4.874f, -3.489f, -33.249f), 1e-5f));
    EXPECT_EQ(book.GetMesh(1)->GetOffset(), book.GetOffset());  // the meshes follow
    Key('u');
    // A rotation key turns by 0.1 degrees times the step, and the result is stored in radians.
    EXPECT_NEAR(book.GetRotation().x, (-0.2502977f + 0.2f) * 3.14159265f / 180.0f, 1e-6f);
    Key('q');
    // A scale key adds 0.001 times the step: 1.218 becomes 1.220.
    EXPECT_FLOAT_EQ(book.GetScale().y, 1.220f);
    Key('c');
    // 'c' goes to scale one and offset zero, not back to the pose set at loading.
    EXPECT_EQ(book.GetScale(), math::Vector3(1, 1, 1));
    EXPECT_EQ(book.GetOffset(), math::Vector3(0, 0, 0));

    Key(';');  // not while the book is edited
    EXPECT_EQ(bench_->GetFieldOfView(), 25.0f);
    // This key narrows the view even while the book is edited, and by 0.1 although the step is 2,
    // so the field of view does not follow the step.
    Key('\'');
    EXPECT_FLOAT_EQ(bench_->GetFieldOfView(), 24.9f);
    Key('`');
    EXPECT_TRUE(bench_->IsCameraEdit());
    Key(';', 2);
    // Two presses of 0.1 from 24.9.
    EXPECT_FLOAT_EQ(bench_->GetFieldOfView(), 25.1f);
    Key('a');
    Key('g');
    // The same kind of keys now change the camera by the same amounts, 0.002 and 0.02, and the
    // book's offset must stay where it was.
    EXPECT_FLOAT_EQ(Book3DWidget::CameraScale().x, 0.998f);
    EXPECT_FLOAT_EQ(Book3DWidget::CameraOffset().y, -0.062f);
    EXPECT_EQ(book.GetOffset(), math::Vector3(0, 0, 0));
    Key('c');
    EXPECT_EQ(Book3DWidget::CameraOffset(), math::Vector3(0, 0, 0));

    Key('z', 3);
    EXPECT_FLOAT_EQ(bench_->GetOverlayAlpha(), 1.0f);  // 0.5 + 3 x 0.2, clamped
    Key('x');
    EXPECT_FLOAT_EQ(bench_->GetOverlayAlpha(), 0.8f);
    Key(' ');
    EXPECT_FALSE(bench_->IsShowingText());
}

TEST_F(BookBench, FlyKeysSwitchEachOtherOff)
{
    Initialize();
    Key('8');
    // The flags tell that a flight is off, so false here means that the fly-out is on.
    EXPECT_FALSE(bench_->IsFlyOutOff());
    EXPECT_TRUE(bench_->IsFlyInOff());
    EXPECT_EQ(bench_->GetFlyOut().GetState(), MeshAnimation::Running);
    // Partway through the flight the book must have left its resting offset.
    bench_->Update(0.6f);
    EXPECT_NE(bench_->GetBook().GetOffset(), math::Vector3(4.854f, -3.489f, -33.229f));
    // Starting the fly-in switches the fly-out off, so the two do not move the book at once.
    Key('0');
    EXPECT_TRUE(bench_->IsFlyOutOff());
    EXPECT_FALSE(bench_->IsFlyInOff());
    EXPECT_EQ(bench_->GetFlyIn().GetState(), MeshAnimation::Running);
    Key('0');  // both off: the book rests at the origin
    EXPECT_TRUE(bench_->IsFlyInOff());
    EXPECT_EQ(bench_->GetBook().GetOffset(), math::Vector3(0, 0, 0));
    EXPECT_EQ(bench_->GetBook().GetScale(), math::Vector3(1, 1, 1));
    EXPECT_TRUE(bench_->GetBook().IsRewound());
    Key('1');
    EXPECT_TRUE(bench_->GetBook().IsPlaying());
    Key('2');
    EXPECT_TRUE(bench_->GetBook().IsRewound());
    Key('3');
    EXPECT_TRUE(bench_->IsOverlayOn());
}

TEST_F(BookBench, OpenAndFadeEndsWithTheOverlayAtOne)
{
    Initialize();
    Key('6');
    // Arming the sequence hides the overlay and sets its alpha to 0, so the fade starts from
    // nothing.
    EXPECT_TRUE(bench_->IsOpenArmed());
    EXPECT_FALSE(bench_->IsOverlayOn());
    EXPECT_EQ(bench_->GetOverlayAlpha(), 0.0f);
    int updates = 0;
    // The limit of 200 updates, 10 s of bench time, keeps a sequence that does not finish from
    // hanging the test.
    while (bench_->IsOpenArmed() && updates < 200) {
        bench_->Update(0.05f);
        ++updates;
        // The overlay may not appear while the book is still flying in.
        if (!bench_->GetFlyIn().IsFinished()) {
            EXPECT_FALSE(bench_->IsOverlayOn());
        }
    }
    // The three phases add up to 1.2 + 1.625 + 1.5 = 4.325 s, about 87 updates. Each phase can run
    // over by up to one update of 0.05 s, which the tolerance of 0.15 s covers.
    EXPECT_FALSE(bench_->IsOpenArmed());
    // 1.2 s of flight, 39 frames at 24 a second, then 1.5 s of fade.
    EXPECT_NEAR(updates * 0.05f, 1.2f + 39.0f / 24.0f + 1.5f, 0.15f);
    EXPECT_TRUE(bench_->IsOverlayOn());
    EXPECT_EQ(bench_->GetOverlayAlpha(), 1.0f);
    EXPECT_EQ(bench_->GetFade(), 1.0f);
    EXPECT_TRUE(bench_->GetBook().IsEnded());
    EXPECT_EQ(bench_->GetBook().GetOffset(), math::Vector3(4.854f, -3.489f, -33.229f));
    // The book was driven along, and the overlay shows the page target's red.
    EXPECT_EQ(int(book_.updates.size()), updates);
    EXPECT_FLOAT_EQ(book_.updates[0], 0.05f);
    Clear();
    bench_->Draw();
    // The middle and a point near the corner are both pure red, so the overlay reaches out to the
    // edge and hides what lies beneath.
    ExpectColor(Pixel(400, 300), 255, 0, 0);
    ExpectColor(Pixel(5, 5), 255, 0, 0);
}

TEST_F(BookBench, ArrowsGoToTheBookAndSpeedScalesItsTime)
{
    // Initialize is not called in this test: arrows and updates reach the book even before the
    // model is loaded.
    bench_->AcceptMessage(Message("KeyPress", "-39"));
    bench_->AcceptMessage(Message("KeyPress", "-37"));
    EXPECT_EQ(book_.messages, (std::vector<std::string>{"Right pressed", "Left pressed"}));
    // Ten presses raise the speed from 1 to 2, so the book receives 0.2 s for 0.1 s of real time.
    Key('=', 10);
    bench_->Update(0.1f);
    ASSERT_EQ(book_.updates.size(), 1u);
    EXPECT_FLOAT_EQ(book_.updates[0], 0.2f);
    // With no book registered, an arrow and an update must pass without effect, and the message
    // count stays at two.
    SetBookWidgetForTurners(nullptr);
    bench_->AcceptMessage(Message("KeyPress", "-39"));
    bench_->Update(0.1f);
    EXPECT_EQ(book_.messages.size(), 2u);
    EXPECT_TRUE(bench_->MouseDown(IPoint(3, 4)));
    EXPECT_EQ(bench_->QueryState(Message("anything")).getPublisher(), "");
}

TEST_F(BookBench, TheBookDrawsThroughTheCamera)
{
    Initialize();
    OpenSample();
    Core::resourceManager.UploadGroup("Common");
    // The sample's resources are opened after the first bench was initialised, so a new bench is
    // made and initialised again. It is constructed before the assignment destroys the old one.
    bench_ = std::make_unique<Book3DWidget>("Book3D", nullptr);
    Initialize();
    Clear();
    // The read-out would light pixels of its own and distort the count below.
    bench_->KeyPress(int(' '));  // no read-out
    bench_->Draw();
    // The closed book at rest: its cover, right of and below the middle.
    const Render::FrameImage f = Render::ReadFrame();
    // Every fourth pixel is sampled in both directions, 30000 in all. The mask drops the alpha
    // byte, so a sample counts when any of its colours is not black.
    int cover = 0;
    for (int y = 0; y < 600; y += 4)
        for (int x = 0; x < 800; x += 4)
            cover += (f.At(x, y) & 0xFFFFFFu) != 0;
    EXPECT_GT(cover, 200);
    // This point lies left of the book and must stay black, which shows that the picture is not
    // simply filled.
    EXPECT_EQ(f.At(100, 500) & 0xFFFFFFu, 0u);
    // Drawing must end with the screen as the target again, or later drawing would land in a
    // texture.
    EXPECT_FALSE(device->IsRenderingToTarget());
}

}  // namespace
