// The level card: its card file, layer lookups, stage and text bookkeeping,
// its resource table, and what it draws.

#include "book/book_support.h"

#include <memory>
#include <string>

#include "book/card_support.h"
#include "effects/effects_support.h"
#include "foundation/MessageBoxSink.h"
#include "foundation/Random.h"
#include "game/book/BackgroundMap.h"
#include "game/book/Card.h"
#include "game/book/CardLayerTexture.h"
#include "game/book/CardStage.h"
#include "game/book/CardText.h"
#include "game/book/TrackVolumeController.h"
#include "game/questeffects/EffectText.h"
#include "gui/ControllerManager.h"
#include "particles/EffectLibrary.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

using booktest::BookTest;

// The count lives outside the emitters because an emitter can be cloned: a member would count each
// copy apart. SetUp puts it back to zero for each test.
int& Uploads()
{
    static int count = 0;
    return count;
}

// Counts the library's uploads of its effect's pictures.
class UploadingEmitter : public effectstest::CountingEmitter {
public:
    UploadingEmitter() : CountingEmitter(0.0f, true) {}
    // A clone has to be of this class too; otherwise its uploads would go to another
    // UploadResources and the count would miss them.
    std::unique_ptr<AbstractParticleSystem> Clone() const override { return std::make_unique<UploadingEmitter>(*this); }
    void UploadResources() override { ++Uploads(); }
};

// Layers of every kind over the test's pictures and effect, seven stages.
const char* const kCard =
    "<Card textId='lc_text' titleId='lc_title'>"
    "<Layers>"
    "<Texture textureId='lc_page' turnPage='yes'/>"
    "<Texture textureId='lc_sign' x='20' y='30'/>"
    "<Effect effectId='lc_spark' x='5' y='5'/>"
    "</Layers>"
    "<Stages>"
    "<Stage><ShowTexture textureId='lc_page' time='0' delay='0'/></Stage>"
    "<Stage><ShowTexture textureId='lc_sign' time='1' delay='2'/></Stage>"
    "<Stage><StartEffect effectId='lc_spark' delay='0'/></Stage>"
    "<Minigame type='Mosaic' simpleFadeInTime='4'><HideTexture textureId='lc_sign' time='0' delay='3'/></Minigame>"
    "<Minigame type='Hidden Object' filename='ho.xml' simpleFadeInTime='2'/>"
    "<Stage/>"
    "<Stage/>"
    "</Stages></Card>";

// Each test builds its cards from XML text over two solid pictures, one counted effect and three
// table texts. The resource manager, the effect library and the kernel are shared by the tests, so
// what a test uploads or starts has to be released or cleared by its end.
class LevelCard : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        testsupport::LoadTestFont("BookText", 20, booktest::kLetter, 5, {'!'});
        testsupport::LoadTestFont("BookTitle", 30, booktest::kLetter, 5);
        AddPicture("lc_page", 64, 64, stocktest::Red);
        AddPicture("lc_sign", 16, 16, stocktest::Blue);
        EffectLibrary& library = EffectLibrary::Instance();
        library.Clear();
        testsupport::WriteFile("lc_fx.xml", "<Effects version='2'><Effect name='lc_spark'/></Effects>");
        library.Load("lc_fx.xml", "Common");
        // The file declares the effect without emitters, so the counting one is put into the
        // library's own effect before a card is made. The reset of the count comes after it, so a
        // test starts from 0.
        library.Find("lc_spark")->AddEmitter(std::make_unique<UploadingEmitter>());
        Uploads() = 0;
        LoadTexts({{"lc_text", "Magic book!"}, {"lc_title", "Air"}, {"lc_two", "One&#10;two"}});
    }
    void TearDown() override
    {
        Core::kernel.Clear();
        EffectLibrary::Instance().Clear();
        BookTest::TearDown();
    }

    std::unique_ptr<Card> Make(const std::string& xml)
    {
        // The parsed document is kept in the fixture, since the card is given a pointer into it;
        // the document therefore outlives a card held by the test body.
        xml_.push_back(std::make_unique<cardtest::XmlText>(xml));
        return std::make_unique<Card>(xml_.back()->Root());
    }
    static const CardLayerTexture& Texture(const Card& card, std::size_t i)
    {
        return dynamic_cast<const CardLayerTexture&>(*card.GetLayers().at(i));
    }
    static bool Uploaded(const std::string& id) { return !Core::resourceManager.GetTexture(id)->NeedsUpload(); }

    std::vector<std::unique_ptr<cardtest::XmlText>> xml_;
};

TEST_F(LevelCard, LoadsLayersStagesAndTextsFromItsFile)
{
    // Stages 0 to 2 and 5 to 6 are plain, 3 is the mosaic and 4 the hidden object game; the checks
    // below follow from these indexes.
    auto card = Make(kCard);
    EXPECT_EQ(card->GetLayers().size(), 3u);
    EXPECT_EQ(card->GetStageCount(), 7);
    EXPECT_EQ(card->GetStageIndex(), 0);
    EXPECT_EQ(card->GetTurnPageLayer(), 0);
    // The first game stage carries the fade time; the later one is not read.
    EXPECT_FLOAT_EQ(card->GetSimpleFadeInTime(), 4.0f);
    EXPECT_EQ(card->GetLevelCompleteTextId(), "LevelComplete");
    EXPECT_EQ(card->GetText().GetPlainText(), "Magic book!");
    EXPECT_EQ(card->GetFirstMosaicStageIndex(), 3);
    // A mosaic first game makes no word list.
    EXPECT_EQ(card->GetWordList(), nullptr);
    EXPECT_TRUE(card->IsTextTimerIdle());
    EXPECT_EQ(card->GetResources().size(), 3u);
    EXPECT_EQ(card->GetResources().count("eff_lc_spark"), 1u);
    for (const auto& layer : card->GetLayers())
        EXPECT_FALSE(layer->IsVisible());
    card->SetStageIndex(4);
    EXPECT_EQ(card->GetCurrentStageFileName(), "ho.xml");
    EXPECT_EQ(card->GetCurrentStageKind(), CardStage::HIDDEN_OBJECT);

    // Two lines of a table text are joined by a line break.
    auto two = Make("<Card textId='lc_two' titleId='lc_title'><Layers/><Stages><Stage/></Stages></Card>");
    EXPECT_EQ(two->GetText().GetPlainText(), "One\ntwo");
    // Without a mosaic the index is one past the last stage: 1 for this card of a single stage.
    EXPECT_EQ(two->GetFirstMosaicStageIndex(), 1);
}

TEST_F(LevelCard, LayerTablesTurnPageIndexAndFadeTimeFollowTheFile)
{
    MessageBoxRecorder boxes;
    // Two layers of one id: both draw, the later one answers the lookups.
    auto twice = Make("<Card textId='lc_text' titleId='lc_title'><Layers>"
                      "<Effect effectId='lc_spark'/><Effect effectId='lc_spark' x='9'/>"
                      "<Texture textureId='lc_sign'/><PlainRectangle rectangleId='r' color='#FF0000FF'/>"
                      "<Texture textureId='lc_page' turnPage=''/><Texture textureId='lc_sign' x='50'/>"
                      "</Layers><Stages><Stage/>"
                      "<Minigame type='Riddles' filename='r.xml'/>"
                      "<Minigame type='Spot The Difference' filename='d.xml' simpleFadeInTime='3'/>"
                      "</Stages></Card>");
    // Six elements give five layers, as no layer is made for the PlainRectangle: effects at 0 and
    // 1, the sign at 2 and 4, the page at 3. The empty turnPage attribute still marks its layer,
    // so its presence counts and not its value.
    ASSERT_EQ(twice->GetLayers().size(), 5u);
    EXPECT_EQ(twice->FindTextureLayer("lc_sign"), twice->GetLayers()[4].get());
    EXPECT_EQ(twice->FindEffectLayer("lc_spark"), twice->GetLayers()[1].get());
    // "turnPage" on the third texture after two effects: its index among all layers.
    EXPECT_EQ(twice->GetTurnPageLayer(), 3);
    // The fade time on the second game stage is not read.
    EXPECT_FLOAT_EQ(twice->GetSimpleFadeInTime(), 0.0f);
    // Riddles first: a word game.
    EXPECT_NE(twice->GetWordList(), nullptr);
    // Asking for a rectangle that is not there gives null without a message box, unlike a missing
    // texture, effect or morpher.
    EXPECT_EQ(twice->FindPlainRectangleLayer("r"), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());

    // Every stage plain: no fade time, no word list.
    auto plain = Make("<Card textId='lc_text' titleId='lc_title'><Layers/>"
                      "<Stages><Stage simpleFadeInTime='5'/><Stage/></Stages></Card>");
    EXPECT_FLOAT_EQ(plain->GetSimpleFadeInTime(), 0.0f);
    EXPECT_EQ(plain->GetWordList(), nullptr);
}

TEST_F(LevelCard, AMissingLayerIsReportedOncePerIdAndTable)
{
    MessageBoxRecorder boxes;
    auto card = Make("<Card textId='lc_text' titleId='lc_title'><Layers><Texture textureId='lc_page'/></Layers>"
                     "<Stages><Stage><ShowTexture textureId='nope' time='0' delay='0'/>"
                     "<ShowTexture textureId='nope' time='0' delay='1'/>"
                     "<StartEffect effectId='nope' delay='0'/><ShowMorpher morpherId='m' delay='0'/></Stage>"
                     "</Stages></Card>");
    // The actions look up their layers while the card loads, which is why three messages come
    // before the one for "other". Two actions and this call ask for texture "nope", yet it is
    // reported once; the effect of the same id has a message of its own.
    EXPECT_EQ(card->FindTextureLayer("nope"), nullptr);
    EXPECT_EQ(card->FindTextureLayer("other"), nullptr);
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].caption, "Error!");
    EXPECT_EQ(shown[0].text, "Cannot find texture \"nope\" among card layers");
    EXPECT_EQ(shown[1].text, "Cannot find effect \"nope\" among card layers");
    EXPECT_EQ(shown[2].text, "Cannot find morpher \"m\" among card layers");
    EXPECT_EQ(shown[3].text, "Cannot find texture \"other\" among card layers");
    // The actions without a layer do nothing when they run.
    card->SetStage(0);
    card->Update(2.0f);
}

TEST_F(LevelCard, NextStageStopsAtTheLastAndLeavesAMosaicUnfinished)
{
    auto card = Make(kCard);
    card->SetStage(2);
    EXPECT_TRUE(card->NextStage());  // into the mosaic: its hide waits 3 s
    EXPECT_EQ(card->GetStageIndex(), 3);
    card->Update(1.0f);
    EXPECT_TRUE(card->NextStage());  // out of it before the hide has run
    // Five seconds are well past the 2 s the hide still had to wait when the mosaic was left, so a
    // hide still pending would have run.
    for (int i = 0; i < 10; ++i)
        card->Update(0.5f);
    EXPECT_EQ(Texture(*card, 1).GetFade().state, CardFade::SHOWN) << "the mosaic's hide never ran";
    // A later SetStage finishes the mosaic stage.
    card->SetStage(4);
    EXPECT_EQ(Texture(*card, 1).GetFade().state, CardFade::HIDDEN);

    card->LastStage();
    EXPECT_EQ(card->GetStageIndex(), 6);
    // At the last stage the call changes nothing: the index holds and the text timer is not
    // started.
    EXPECT_FALSE(card->NextStage());
    EXPECT_EQ(card->GetStageIndex(), 6);
    EXPECT_TRUE(card->IsTextTimerIdle());
}

TEST_F(LevelCard, SetStageClampsAndFadesAWaitingTextureInAgain)
{
    auto card = Make(kCard);
    card->SetStage(100);
    // With seven stages the index is held to 0 to 6, so 100 gives 6 and -3 gives 0. A letter keeps
    // a position for each level, and SetStage puts it there at once, without the timer.
    EXPECT_EQ(card->GetStageIndex(), 6);
    EXPECT_EQ(card->GetText().GetLetters().front()->position,
              FPoint(card->GetText().GetLetters().front()->levels[6].position));
    card->SetStage(-3);
    EXPECT_EQ(card->GetStageIndex(), 0);
    EXPECT_EQ(Texture(*card, 0).GetFade().state, CardFade::SHOWN);
    EXPECT_EQ(Texture(*card, 1).GetFade().state, CardFade::HIDDEN);
    for (const auto& letter : card->GetText().GetLetters())
        EXPECT_EQ(letter->position, FPoint(letter->levels[0].position));

    // Stage 1 shows the sign after 2 s; SetStage on it shows it at once, and
    // the waiting action fades it in again from nothing when its time comes.
    EXPECT_TRUE(card->NextStage());
    card->Update(0.5f);
    card->SetStage(1);
    EXPECT_EQ(Texture(*card, 1).GetFade().state, CardFade::SHOWN);
    // 0.5 s and 1.6 s make 2.1 s, 0.1 s past the delay of 2 s. The fade lasts 1 s, so the alpha is
    // at most about 0.1, under the 0.2 allowed.
    card->Update(1.6f);
    EXPECT_EQ(Texture(*card, 1).GetFade().state, CardFade::FADING_IN);
    EXPECT_LT(Texture(*card, 1).GetFade().Alpha(), 0.2f);
}

TEST_F(LevelCard, ABurstOfNextStagesMovesTheTextOnceWithOneSoundAndAMusicDip)
{
    math::SeedRand(2);
    auto card = Make(kCard);
    card->SetStage(0);
    ASSERT_TRUE(card->NextStage());
    card->Update(1.0f);
    ASSERT_TRUE(card->NextStage());  // the timer keeps its second
    // The timer runs as a fraction of a 2.5 s wait: 1 s gives 0.4, and the second NextStage has
    // not set it back. After 2.4 s it stands at 0.96 and still runs; after 2.6 s it is over 1 and
    // the text moves.
    EXPECT_NEAR(card->GetTextTimer(), 0.4f, 1e-5f);
    card->Update(1.4f);
    EXPECT_FALSE(card->IsTextTimerIdle());
    EXPECT_TRUE(sounds_->played.empty());
    card->Update(0.2f);  // 2.6 s after the first call
    EXPECT_TRUE(card->IsTextTimerIdle());
    EXPECT_EQ(sounds_->played, (stocktest::Lines{"AddNewText"}));
    // The letters move to the level of the stage reached by then.
    for (const auto& letter : card->GetText().GetLetters())
        EXPECT_EQ(letter->level, 2) << letter->letter;
    EXPECT_FALSE(card->IsTextIdle());
    // The music dips while they move.
    Core::kernel.AttachPending();
    EXPECT_TRUE(TrackVolumeController::IsActing());
    // The dip still acts after 2 s and is over after 5 s. These steps go to the kernel alone; the
    // letters move with the card's own updates below.
    for (int i = 0; i < 20; ++i)
        Core::kernel.Update(0.1f);
    EXPECT_TRUE(TrackVolumeController::IsActing());
    for (int i = 0; i < 30; ++i)
        Core::kernel.Update(0.1f);
    EXPECT_FALSE(TrackVolumeController::IsActing());
    for (int i = 0; i < 100 && !card->IsTextIdle(); ++i)
        card->Update(0.1f);
    EXPECT_TRUE(card->IsTextIdle());
    EXPECT_EQ(sounds_->played.size(), 1u);

    // Stopping the timer moves the text at once, without the sound.
    ASSERT_TRUE(card->NextStage());
    card->StopTextTimer();
    EXPECT_TRUE(card->IsTextTimerIdle());
    // Longer than the 2.5 s wait, to show that the stopped timer does not bring the sound later.
    card->Update(3.0f);
    EXPECT_EQ(sounds_->played.size(), 1u);
    EXPECT_EQ(card->GetText().GetLetters().front()->level, 3);
}

TEST_F(LevelCard, SyncResourcesUploadsWhatShowsAndReleasesAHiddenCardsPictures)
{
    auto card = Make(kCard);
    card->SetStage(2);  // page, sign and the effect on show
    card->SyncResources();
    EXPECT_TRUE(Uploaded("lc_page"));
    EXPECT_TRUE(Uploaded("lc_sign"));
    for (const auto& entry : card->GetResources()) {
        // The loaded flag records what the pass has uploaded, while needed is a mark for the pass
        // itself and is clear again when it ends.
        EXPECT_TRUE(entry.second.loaded) << entry.first;
        EXPECT_FALSE(entry.second.needed) << entry.first;
    }
    EXPECT_EQ(Uploads(), 1);
    // The effect entry is uploaded again on every pass.
    card->SyncResources();
    card->SyncResources();
    EXPECT_EQ(Uploads(), 3);

    // With the layers hidden a pass finds no entry needed, so it releases the pictures and does
    // not upload the effect: the count stays 3.
    card->HideAllLayers();
    card->SyncResources();
    EXPECT_FALSE(Uploaded("lc_page"));
    EXPECT_FALSE(Uploaded("lc_sign"));
    for (const auto& entry : card->GetResources())
        EXPECT_FALSE(entry.second.loaded) << entry.first;
    EXPECT_EQ(Uploads(), 3);

    // The destructor releases nothing.
    card->SetStage(1);
    card->SyncResources();
    card.reset();
    EXPECT_TRUE(Uploaded("lc_page"));
    // The pictures belong to the shared resource manager and the card is gone, so the test has to
    // release them itself.
    Core::resourceManager.ReleaseResource("lc_page");
    Core::resourceManager.ReleaseResource("lc_sign");
}

TEST_F(LevelCard, VisibleTexturesAndTheTurnPagePictureDrawAtThePagePosition)
{
    auto card = Make(kCard);
    card->ShowTurnPageLayer();
    card->SyncResources();
    Clear();
    card->Draw(IPoint(300, 100));
    // The picture is 64 wide and starts at 300, so 363 is its last column and 365 lies outside;
    // down from 100 the last row is 163.
    ExpectColor(Pixel(310, 110), 255, 0, 0);
    ExpectColor(Pixel(363, 163), 255, 0, 0);
    ExpectColor(Pixel(365, 110), 0, 0, 0);
    ExpectColor(Pixel(295, 110), 0, 0, 0);

    const auto map = card->CollectVisibleTextures();
    // The map is in the page's own coordinates: it starts at 0, 0 and not at 300, 100, and the
    // sign below keeps the 20, 30 from the card file.
    EXPECT_EQ(map->GetRect(), IRect(0, 0, 295, 406));
    ASSERT_EQ(map->GetLayers().size(), 1u);
    EXPECT_EQ(map->GetLayers()[0]->texture, Core::resourceManager.GetTexture("lc_page"));
    card->SetStage(1);
    const auto both = card->CollectVisibleTextures();
    ASSERT_EQ(both->GetLayers().size(), 2u);
    EXPECT_EQ(both->GetLayers()[1]->x, 20);
    EXPECT_EQ(both->GetLayers()[1]->y, 30);
    // Hiding and syncing releases the shared pictures, which the card's destructor would leave
    // uploaded.
    card->HideAllLayers();
    card->SyncResources();
}

TEST_F(LevelCard, CardsWithoutStagesLayersTextsOrRootStayUsable)
{
    struct Case {
        const char* name;
        const char* xml;  // null: no root
        int layers;
    };
    const Case cases[] = {
        {"no stages", "<Card textId='lc_text' titleId='lc_title'><Layers><Texture textureId='lc_page'/></Layers></Card>",
         1},
        {"empty stages", "<Card textId='lc_text' titleId='lc_title'><Layers/><Stages/></Card>", 0},
        {"no layers or texts", "<Card><Stages><Stage/><Stage/></Stages></Card>", 0},
        {"no root", nullptr, 0},
    };
    // The same calls run on each card, with stages out of range on both sides; a card with nothing
    // in it must take them without a crash and end with no file name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast names the constructor that takes an element, as Card can also be built from a
        // file name.
        std::unique_ptr<Card> card = c.xml ? Make(c.xml) : std::make_unique<Card>(static_cast<const TiXmlElement*>(nullptr));
        EXPECT_EQ(static_cast<int>(card->GetLayers().size()), c.layers);
        // A card without stages still counts one, so index 0 stays usable.
        EXPECT_GE(card->GetStageCount(), 1);
        card->SetStage(-1);
        card->SetStage(5);
        card->NextStage();
        card->ShowTurnPageLayer();
        card->Update(3.0f);
        EXPECT_TRUE(card->IsCurrentStageDone());
        card->SyncResources();
        card->Draw(IPoint(0, 0));
        card->DrawText(IPoint(0, 0));
        EXPECT_EQ(card->GetCurrentStageFileName(), "");
        card->HideAllLayers();
        card->SyncResources();
    }
    auto bare = Make("<Card><Stages><Stage/></Stages></Card>");
    EXPECT_TRUE(bare->GetText().GetLetters().empty());
    EXPECT_TRUE(bare->IsTextIdle());
}

TEST_F(LevelCard, AnEightStageCardShowsThePlainTextFromStageSix)
{
    auto card = Make("<Card textId='lc_text' titleId='lc_title'><Layers/><Stages>"
                     "<Minigame type='Hidden Object' filename='h.xml'/>"
                     "<Stage/><Stage/><Stage/><Stage/><Stage/><Stage/><Stage/></Stages></Card>");
    ASSERT_EQ(card->GetStageCount(), 8);
    ASSERT_NE(card->GetWordList(), nullptr);
    card->SetStage(7);
    EXPECT_EQ(card->GetStageIndex(), 7);
    EXPECT_TRUE(card->GetWordList()->IsIdle());
    // The level stops at 6 while the stage goes on to 7, so the letters sit at levels[6] on both
    // of the last stages.
    for (const auto& letter : card->GetText().GetLetters())
        EXPECT_EQ(letter->position, FPoint(letter->levels[6].position));
    card->SetStage(6);
    EXPECT_TRUE(card->GetWordList()->IsIdle());
    for (const auto& letter : card->GetText().GetLetters())
        EXPECT_EQ(letter->level, 6);
    // From the last but one, the timer moves the text to level 6 too.
    ASSERT_TRUE(card->NextStage());
    card->StopTextTimer();
    for (int i = 0; i < 300 && !card->IsTextIdle(); ++i)
        card->Update(0.1f);
    EXPECT_TRUE(card->IsTextIdle());
}

TEST_F(LevelCard, TheSampleBooksCardsLoad)
{
    MessageBoxRecorder boxes;
    OpenSample();
    Core::resourceManager.LoadResourceFile("CardResources.xml");
    Xml::TiXmlDocument list;
    ASSERT_TRUE(list.LoadFile("Cards/!List.xml"));
    const TiXmlElement* flow = list.RootElement()->FirstChildElement("GameFlow");
    ASSERT_NE(flow, nullptr);
    std::vector<std::string> files;
    for (const TiXmlElement* e = flow->FirstChildElement("Card"); e; e = e->NextSiblingElement("Card"))
        files.push_back(e->Attribute("filename"));
    ASSERT_EQ(files.size(), 16u);
    const int kinds[] = {CardStage::HIDDEN_OBJECT, CardStage::RIDDLES, CardStage::MOSAIC,
                         CardStage::SPOT_THE_DIFFERENCE};
    int fadeTimes = 0;
    for (int element = 0; element < 4; ++element) {
        // The list holds 16 entries, four for each of four elements, and the entries of one
        // element name the same file. Loading the first of each group, at 0, 4, 8 and 12,
        // therefore covers all the files listed.
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(files[static_cast<std::size_t>(element * 4 + i)], files[static_cast<std::size_t>(element * 4)]);
        Card card(files[static_cast<std::size_t>(element * 4)]);
        SCOPED_TRACE(files[static_cast<std::size_t>(element * 4)]);
        EXPECT_EQ(card.GetStageCount(), 7);
        EXPECT_EQ(card.GetLayers().size(), 5u);
        EXPECT_EQ(card.GetTurnPageLayer(), 0);
        card.SetStageIndex(4);
        EXPECT_EQ(card.GetCurrentStageKind(), kinds[element]);
        EXPECT_FALSE(card.GetText().GetPlainText().empty());
        // The comparison adds 0 or 1, so the sum counts the cards with a fade time; one of the
        // four has it.
        fadeTimes += card.GetSimpleFadeInTime() > 0.0f;
        if (element == 0) {
            EXPECT_EQ(card.GetText().GetPlainText(), "Magic book!");
        }
        card.SetStage(6);
    }
    EXPECT_EQ(fadeTimes, 1);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
