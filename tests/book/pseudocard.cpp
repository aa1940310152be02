// The finish page: its layers in file order and by name, the missing-layer
// line, slowing to a stop while its text runs on, and the player's totals in
// its text.

#include "book/book_support.h"

#include <memory>
#include <string>

#include "game/book/CardLayer.h"
#include "game/book/CardLayerTexture.h"
#include "game/book/CardStage.h"
#include "game/book/Pseudocard.h"
#include "game/book/PseudocardText.h"
#include "foundation/Log.h"
#include "particles/EffectLibrary.h"
#include "support/FileText.h"

namespace {

using booktest::BookTest;

// Builds finish pages from a small finish.xml and checks their layers, stage, time scale and text.
// SetUp prepares what the page will name before any test constructs one: fonts, two coloured
// pictures, the texts and the file itself. Tests then reach the layers by file position through
// Texture, read the words through Letters, and read complaints back from the log. The totals come
// from the game info, and the time scale slows the layers but not the text.
class PseudocardTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Log::Instance().Open(dir_ / "log.htm", true);
        testsupport::LoadTestFont("BookText", 20, booktest::kLetter, 5);
        testsupport::LoadTestFont("BookTitle", 30, booktest::kLetter, 5);
        // The singleton may still hold another test's effects; this page needs none.
        EffectLibrary::Instance().Clear();
        AddPicture("pc_red", 20, 20, stocktest::Red);
        AddPicture("pc_blue", 20, 20, stocktest::Blue);
        Core::resourceManager.UploadGroup("stock");
        // A name between two # signs is replaced by its total and the characters around it stay,
        // so "#Hours#h" with a total of 0 reads "0h".
        LoadTexts({{"PcText", "Squares #Squares# in #Hours#h #Minutes#m"}, {"PcTitle", "End"}});
        // pc_red is named twice with an unknown element in between. As that element is skipped,
        // the layers are 0 = red at x 0, 1 = red at x 50 and 2 = blue at x 100; the indices in the
        // tests rest on this order.
        testsupport::WriteFile(dir_ / "finish.xml",
                               "<Finish textId='PcText' titleId='PcTitle'><Layers>"
                               "<Texture textureId='pc_red' x='0' y='0'/><Unknown/>"
                               "<Texture textureId='pc_red' x='50' y='0'/>"
                               "<Texture textureId='pc_blue' x='100' y='0'/></Layers>"
                               "<Stage><ShowTexture textureId='pc_blue' time='0'/></Stage></Finish>");
    }
    void TearDown() override
    {
        Log::Instance().Close();
        BookTest::TearDown();
    }
    std::string LogText() const { return testsupport::ReadFile(dir_ / "log.htm"); }
    // Joins the letters in their stored order, which gives the words as they stand after the
    // totals have been filled in.
    static std::string Letters(const PseudocardText& text)
    {
        std::string all;
        for (const auto& letter : text.GetText())
            all += letter->letter;
        return all;
    }
    // A wrong index throws from at() and a layer of another class throws std::bad_cast, so a badly
    // built page fails the test at once instead of yielding a null pointer.
    static CardLayerTexture& Texture(Pseudocard& page, int i)
    {
        return dynamic_cast<CardLayerTexture&>(*page.GetLayers().at(static_cast<std::size_t>(i)));
    }
};

TEST_F(PseudocardTest, ALayerNamedTwiceIsDrawnTwiceAndFoundAsTheLater)
{
    Pseudocard page("finish.xml");
    ASSERT_EQ(page.GetLayers().size(), 3u) << "unknown elements are skipped";
    // Both red layers carry the same name; the lookup gives index 1, the later one, and index 0
    // can be reached only by position.
    EXPECT_EQ(page.FindTextureLayer("pc_red"), page.GetLayers()[1].get());
    // Layers start hidden. A fade time of 0 makes them fully opaque with no Update before the
    // draw.
    for (int i = 0; i < 3; ++i)
        Texture(page, i).Show(0.0f);
    Clear();
    page.Draw(IPoint(10, 10));
    // With the page at (10, 10) the 20-pixel pictures begin at x = 10, 60 and 110, so each probe
    // lies 5 pixels inside its own picture.
    ExpectColor(Pixel(15, 15), 255, 0, 0);
    ExpectColor(Pixel(65, 15), 255, 0, 0);
    ExpectColor(Pixel(115, 15), 0, 0, 255);
    ExpectColor(Pixel(5, 5), 0, 0, 0);  // drawn at the position given
}

TEST_F(PseudocardTest, MissingLayersAndTheStage)
{
    Pseudocard page("finish.xml");
    // Each lookup uses a different name, so every line found in the log can be tied to one call.
    EXPECT_EQ(page.FindTextureLayer("x"), nullptr);
    EXPECT_EQ(page.FindEffectLayer("y"), nullptr);
    EXPECT_EQ(page.FindMorpherLayer("z"), nullptr);
    EXPECT_EQ(page.FindPlainRectangleLayer("w"), nullptr);
    const std::string log = LogText();
    EXPECT_NE(log.find("Cannot find texture \"x\" among card layers"), std::string::npos) << log;
    EXPECT_NE(log.find("Cannot find effect \"y\" among card layers"), std::string::npos);
    EXPECT_NE(log.find("Cannot find morpher \"z\" among card layers"), std::string::npos);
    EXPECT_EQ(log.find("\"w\""), std::string::npos) << "a missing rectangle is not logged";

    ASSERT_NE(page.GetStage(), nullptr);
    page.Reset();
    EXPECT_FALSE(Texture(page, 2).IsVisible());
    // The stage's only step has time 0, so Start alone carries it out and no Update is needed.
    page.GetStage()->Start();
    EXPECT_TRUE(Texture(page, 2).IsVisible()) << "the stage works on the page's layers";

    // A file that cannot be found still gives a usable page: no layers, a stage that exists, and a
    // text with nothing to type, which counts as shown.
    Pseudocard missing("nowhere.xml");
    EXPECT_TRUE(missing.GetLayers().empty());
    ASSERT_NE(missing.GetStage(), nullptr);
    missing.Update(1.0f);
    missing.Draw(IPoint(0, 0));
    EXPECT_TRUE(missing.IsTextShown());
}

TEST_F(PseudocardTest, FreezeSlowsTheLayersToAStopWhileTheTextRuns)
{
    Pseudocard page("finish.xml");
    page.FillTotals();
    page.Reset();
    page.GetText()->Start(0.0f);
    EXPECT_FALSE(page.IsTextShown());
    CardLayerTexture& layer = Texture(page, 0);
    // The fade is far longer than the time the layer will run, so elapsed cannot reach its end and
    // hide the effect of the freeze.
    layer.Show(10.0f);
    page.Freeze(1.0f);
    page.Update(0.25f);
    page.Update(0.25f);
    EXPECT_FLOAT_EQ(page.GetTimeScale(), 0.5f) << "half speed at 0.5 s";
    // The scale falls evenly from 1 to 0 over the second and is lowered before the layers step.
    // The first 0.25 s therefore runs at 0.75 and the second at 0.5, giving 0.1875 + 0.125 =
    // 0.3125.
    EXPECT_FLOAT_EQ(layer.GetFade().elapsed, 0.25f * 0.75f + 0.25f * 0.5f);
    page.Update(0.5f);
    EXPECT_FLOAT_EQ(page.GetTimeScale(), 0.0f);
    const float stopped = layer.GetFade().elapsed;
    // Ten more seconds of page time: enough for the text to finish, while the layer must not move
    // at all.
    for (int i = 0; i < 40; ++i)
        page.Update(0.25f);
    EXPECT_FLOAT_EQ(layer.GetFade().elapsed, stopped) << "standing still from 1 s on";
    EXPECT_TRUE(page.IsTextShown()) << "the text ran on at full speed";

    page.Reset();
    EXPECT_FLOAT_EQ(page.GetTimeScale(), 1.0f);
    // The reference taken before Reset is used again here, so Reset has to keep the layer objects
    // and only put them back to their starting state.
    EXPECT_FALSE(layer.IsVisible()) << "reset layers start hidden";
}

TEST_F(PseudocardTest, TotalsReachTheTextAndTheShowIsDoneWhenTyped)
{
    // Set before the page is built, because the constructor already fills in the totals;
    // FillTotals is not called until later.
    info_->SetLocalInt("Squares", 1234);
    Pseudocard page("finish.xml");
    // Position 0 means the text begins with these words, which leaves whatever follows them
    // unchecked.
    EXPECT_EQ(Letters(*page.GetText()).find("Squares 1234 in 0h 0m"), 0u) << Letters(*page.GetText());
    EXPECT_EQ(IGameInfo::Instance()->getProperty("Squares", ""), "1234");
    // The new total is checked after both FillTotals and Reset, and the text is fetched again
    // through GetText rather than kept from before.
    info_->SetLocalInt("Squares", 7);
    page.FillTotals();
    page.Reset();
    EXPECT_EQ(Letters(*page.GetText()).find("Squares 7 in"), 0u) << "made afresh";
    page.GetText()->Start(0.0f);
    EXPECT_FALSE(page.IsTextShown());
    page.GetText()->FinishAll();
    EXPECT_TRUE(page.IsTextShown()) << "shown at once";
}

}  // namespace
