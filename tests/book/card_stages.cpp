// Page stages: reading, the order and timing of their actions, finishing, the
// game kinds and the message the book hands "OnInitMiniGame".

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "book/card_support.h"
#include "decorations/morph_support.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "game/book/CardLayerEffect.h"
#include "game/book/CardLayerMorpher.h"
#include "game/book/CardLayerPlainRectangle.h"
#include "game/book/CardLayerTexture.h"
#include "game/decorations/MorphMap.h"
#include "particles/ParticleSystemVer2.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using cardtest::FakeCard;
using cardtest::XmlText;

namespace {

// The order matters, since the accessors below pick layers by index. "Missing" names an effect
// that is not put into the library, yet its layer still takes index 2.
const char* const kLayers =
    "<Layers><Texture textureId='cs_red'/><Effect effectId='Glow' x='3'/><Effect effectId='Missing'/>"
    "<Morpher morpherId='cs_morph'/><PlainRectangle rectangleId='veil' color='0;0;0;255'/></Layers>";

// Stages are built from short texts against one card whose five layers the tests inspect directly.
// A stage only gives orders to the layers; a test that wants a fade or an effect to advance has to
// update the layer itself.
class CardStages : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = fs::current_path();
        fs::current_path(dir_.Path());
        Log::Instance().Open(dir_.Path() + "/log.htm", true);
        // The library is shared by the whole process, so entries of other tests are dropped before
        // "Glow" is read in. TearDown empties it and the morph table again.
        EffectLibrary::Instance().Clear();
        ParticleEffect glow;
        glow.name = "Glow";
        auto emitter = std::make_unique<ParticleSystemVer2>();
        emitter->lifeInitial = 2.0f;
        glow.AddEmitter(std::move(emitter));
        ASSERT_TRUE(cardtest::LoadEffects(dir_.Path() + "/fx.xml", {&glow}));
        morphtest::AddPicture(dir_.Path(), "cs_red", 10, 10, 0xFFFF0000u);
        // The lifetime of 9 differs from the times the tests give their actions, so a changed
        // lifetime can be told from the one in the file.
        testsupport::WriteFile(dir_.Path() + "/Morphs.xml",
                               "<M><Morpher name='cs_morph' lifetime='9' position='0,0' src_texture_id='cs_red' "
                               "transparent_dst='1'><vertex src='0,0,0' dst='0,0,0'/><vertex src='9,0,0' "
                               "dst='9,0,0'/><vertex src='0,9,0' dst='0,9,0'/><triangle indices='0,1,2'/>"
                               "</Morpher></M>");
        MorphMap::Get().Load(dir_.Path() + "/Morphs.xml");
        XmlText layers(kLayers);
        card_.LoadLayers(layers.Root());
        // The accessors index up to 4 without a check. A fatal failure here keeps the test body
        // from running, while TearDown still does its work.
        ASSERT_EQ(card_.layers.size(), 5u);
    }
    void TearDown() override
    {
        MorphMap::Get().Clear();
        EffectLibrary::Instance().Clear();
        Log::Instance().Close();
        fs::current_path(saved_);
    }

    // The document dies when this returns, so whatever a stage needs from its element has to be
    // taken during construction. The stage works on the layers of card_, which outlives it, as the
    // tests hold their stages in local variables.
    std::unique_ptr<CardStage> Stage(const std::string& text)
    {
        XmlText xml(text);
        return std::make_unique<CardStage>(xml.Root(), card_);
    }
    // The casts are to references, so a layer list in another order ends in std::bad_cast instead
    // of a null pointer.
    CardLayerTexture& Texture() { return dynamic_cast<CardLayerTexture&>(*card_.layers[0]); }
    CardLayerEffect& Effect() { return dynamic_cast<CardLayerEffect&>(*card_.layers[1]); }
    CardLayerMorpher& Morph() { return dynamic_cast<CardLayerMorpher&>(*card_.layers[3]); }
    CardLayerPlainRectangle& Veil() { return dynamic_cast<CardLayerPlainRectangle&>(*card_.layers[4]); }
    // Reads the file while the log is still open, so it relies on each line having reached the
    // file by the time it is written.
    std::string LogText() const { return testsupport::ReadFile(dir_.Path() + "/log.htm"); }

    testsupport::TempFolder dir_{"vantorel-cardstages-"};
    fs::path saved_;
    FakeCard card_;
};

}  // namespace

TEST_F(CardStages, ActionsRunByDelayWithEqualDelaysInFileOrder)
{
    // The freeze time serves as a label in the recorded list: 11 marks the second of the two
    // actions with delay 1. The file order is 2, 0, 1, 1, -1, and the expected order of running is
    // 0, -1, 1, 11, 2.
    auto stage = Stage("<Stage><Freeze delay='2' time='2'/><Freeze delay='0' time='0'/>"
                       "<Freeze delay='1' time='1'/><Freeze delay='1' time='11'/><Freeze delay='-1' time='-1'/></Stage>");
    ASSERT_EQ(stage->GetActions().size(), 5u);
    stage->Start();
    EXPECT_EQ(card_.freezes, (std::vector<float>{0.0f})) << "delay 0 runs inside Start";
    EXPECT_FALSE(stage->IsDone());
    stage->Update(0.0f);
    EXPECT_EQ(card_.freezes, (std::vector<float>{0.0f, -1.0f})) << "a negative delay runs at the first update";
    stage->Update(1.0f);
    EXPECT_EQ(card_.freezes, (std::vector<float>{0.0f, -1.0f, 1.0f, 11.0f}));
    // 1 + 0.999 is still short of the delay of 2, so the last action waits; the next 0.001 makes
    // it due and the stage done.
    stage->Update(0.999f);
    EXPECT_FALSE(stage->IsDone());
    stage->Update(0.001f);
    EXPECT_EQ(card_.freezes.back(), 2.0f);
    EXPECT_TRUE(stage->IsDone());
    // Finishing adds a freeze of 0 to the record, which back() tells from the 2 that was there
    // before.
    stage->Finish();
    EXPECT_EQ(card_.freezes.back(), 0.0f) << "a finished freeze stops at once";
}

TEST_F(CardStages, DelayedShowMorpherRestartsAtStartAndShowsWhenDue)
{
    auto stage = Stage("<Stage><ShowMorpher morpherId='cs_morph' delay='1' time='4'/></Stage>");
    const std::shared_ptr<Morpher> morph = Morph().GetMorpher();
    EXPECT_FLOAT_EQ(morph->lifetime, 4.0f) << "the action's time is the morph's lifetime from loading on";
    // Any progress other than 0 would do here: it makes the reset in Start visible although the
    // action itself is still a second away.
    morph->SetProgress(0.7f);
    stage->Start();
    EXPECT_FLOAT_EQ(morph->GetProgress(), 0.0f);
    EXPECT_FALSE(Morph().IsVisible());
    EXPECT_TRUE(card_.resources["cs_red"].needed) << "the next resource pass uploads the morph";
    // Two steps of 0.5 make up the delay of 1. The morph must stay hidden after the first and
    // appear with the second.
    stage->Update(0.5f);
    EXPECT_FALSE(Morph().IsVisible());
    stage->Update(0.5f);
    EXPECT_TRUE(Morph().IsVisible());
    EXPECT_TRUE(stage->IsDone());

    // The expected 4 is what the earlier stage left in the shared morph. A missing time must
    // neither set 0 nor bring back the 9 of the file.
    auto keep = Stage("<Stage><ShowMorpher morpherId='cs_morph' delay='0'/></Stage>");
    EXPECT_FLOAT_EQ(morph->lifetime, 4.0f) << "without time the lifetime stays";
}

TEST_F(CardStages, FinishKeepsARunningEffectAndTheWaitingTextureFadesAgain)
{
    auto stage = Stage("<Stage><StartEffect effectId='Glow' delay='0'/>"
                       "<ShowTexture textureId='cs_red' time='2' delay='3'/></Stage>");
    stage->Start();
    ASSERT_NE(Effect().GetEffect(), nullptr);
    // The picture is asked for at Start, three seconds before the texture is shown, so that it can
    // be loaded in the meantime.
    EXPECT_TRUE(card_.resources["cs_red"].needed);
    stage->Update(1.0f);
    // Finishing with 2 of the 3 seconds left puts the texture straight into its end state. The
    // effect was started at delay 0 and has not been updated, so its time is still 0.
    stage->Finish();
    EXPECT_FLOAT_EQ(Effect().GetEffect()->time, 0.0f) << "the stage moves no layer itself";
    // Moving the effect by hand gives the second Finish something it could spoil: a restart would
    // put the time back to 0.
    Effect().Update(0.5f);
    stage->Finish();
    EXPECT_FLOAT_EQ(Effect().GetEffect()->time, 0.5f) << "finishing does not restart the effect";
    EXPECT_EQ(Texture().GetFade().state, CardFade::SHOWN);
    EXPECT_TRUE(stage->IsDone());

    // The finished ShowTexture still counts down its delay and fades in again.
    stage->Update(1.5f);
    EXPECT_EQ(Texture().GetFade().state, CardFade::SHOWN);
    stage->Update(0.5f);
    EXPECT_EQ(Texture().GetFade().state, CardFade::FADING_IN);
    EXPECT_FLOAT_EQ(Texture().GetFade().Alpha(), 0.0f);
}

TEST_F(CardStages, EmptyStageIsDoneAtOnce)
{
    auto stage = Stage("<Stage/>");
    // With no action to wait for, the stage is done even before Start.
    EXPECT_TRUE(stage->IsDone());
    stage->Start();
    EXPECT_TRUE(stage->IsDone());
    EXPECT_EQ(stage->GetKind(), CardStage::PLAIN);
}

TEST_F(CardStages, EveryActionRunsAndFinishesOnItsLayer)
{
    // The delays fall into three groups, at 0, 0.5 and 1 second, checked one after the other. The
    // layers are not updated in between, so each fade stays in the state its action set.
    auto stage = Stage("<Stage><ShowTexture textureId='cs_red' time='1' delay='0'/>"
                       "<HideTexture textureId='cs_red' time='1' delay='1'/>"
                       "<StartEffect effectId='Glow' delay='0' time='0.5'/>"
                       "<ResetEffect effectId='Glow' delay='0.5' windowFrom='-1' windowSize='0.5'/>"
                       "<FinishEffect effectId='Glow' delay='1'/>"
                       "<ShowPlainRectangle rectangleId='veil' time='2' delay='0'/>"
                       "<HidePlainRectangle rectangleId='veil' time='2' delay='1'/>"
                       "<HideMorpher morpherId='cs_morph' delay='0'/></Stage>");
    stage->Start();
    EXPECT_EQ(Texture().GetFade().state, CardFade::FADING_IN);
    EXPECT_EQ(Effect().GetState(), CardLayerEffect::FADING_IN);
    EXPECT_EQ(Veil().GetFade().state, CardFade::FADING_IN);
    stage->Update(0.5f);
    EXPECT_TRUE(Effect().IsResetPending());
    stage->Update(0.5f);
    EXPECT_EQ(Texture().GetFade().state, CardFade::FADING_OUT);
    EXPECT_EQ(Veil().GetFade().state, CardFade::FADING_OUT);
    EXPECT_FLOAT_EQ(Veil().GetFade().duration, 2.0f);
    // Done means that every action has run, not that the fades have ended: texture and rectangle
    // are both still fading out here.
    EXPECT_TRUE(stage->IsDone());

    stage->Finish();
    // The two kinds of layer finish differently. The texture is hidden at once, whereas the
    // rectangle keeps its fading state with a duration of 0, which already gives alpha 0.
    EXPECT_EQ(Texture().GetFade().state, CardFade::HIDDEN);
    EXPECT_EQ(Veil().GetFade().state, CardFade::FADING_OUT);
    EXPECT_FLOAT_EQ(Veil().GetFade().duration, 0.0f);
    EXPECT_FLOAT_EQ(Veil().GetFade().Alpha(), 0.0f);

    // Neither action has come due, and the stage was not even started, so the end states can only
    // come from Finish. The morph had been hidden by the first stage, so its being visible is a
    // real change.
    auto kill = Stage("<Stage><KillEffect effectId='Glow' delay='5'/><ShowMorpher morpherId='cs_morph' delay='5'/>"
                      "</Stage>");
    kill->Finish();
    EXPECT_EQ(Effect().GetEffect(), nullptr);
    EXPECT_TRUE(Morph().IsVisible());
    EXPECT_FLOAT_EQ(Morph().GetMorpher()->GetProgress(), 1.0f) << "a finished morph stands at its end";
}

TEST_F(CardStages, FailedLookupsAndAMissingPrototypeStillBecomeDone)
{
    auto stage = Stage("<Stage><ShowTexture textureId='nothing' time='0' delay='1'/>"
                       "<StartEffect effectId='Missing' delay='1'/><HideMorpher morpherId='gone' delay='1'/></Stage>");
    // Lookups happen while the stage is built, before Start. "Missing" is not in the list because
    // a layer with that id exists; what it lacks is the effect in the library.
    EXPECT_EQ(card_.missing, (std::vector<std::string>{"nothing", "gone"}));
    stage->Start();
    stage->Update(1.0f);
    // Actions without a layer still count down and count as run, so a wrong id in a page cannot
    // hold up the stage.
    EXPECT_TRUE(stage->IsDone());
    EXPECT_FALSE(card_.layers[2]->IsVisible());
    EXPECT_FALSE(card_.layers[2]->IsBusy());
}

TEST_F(CardStages, BadTimingsReadZeroWithALogLineAndUnknownActionsAreSkipped)
{
    auto stage = Stage("<Stage><ShowTexture textureId='cs_red' time='2' delay='nan'/>"
                       "<HideTexture textureId='cs_red' delay='inf'/><Wobble delay='1'/>"
                       "<ResetEffect effectId='Glow' delay='0'/><StartEffect effectId='Glow' time='nan'/></Stage>");
    // Five elements give four actions, as "Wobble" is dropped. The times that are absent or not
    // finite read 0, which leaves the 2 of "ShowTexture" as the only other value.
    ASSERT_EQ(stage->GetActions().size(), 4u);
    for (const CardStageAction& action : stage->GetActions()) {
        EXPECT_FLOAT_EQ(action.time, action.kind == CardStageAction::SHOW_TEXTURE ? 2.0f : 0.0f);
        EXPECT_EQ(action.windowFrom, 0.0f);
    }
    stage->Start();
    // A delay kept as NaN would compare false with every limit and one kept as infinity would
    // never run down, so both have to become 0 for the stage to end.
    EXPECT_TRUE(stage->IsDone()) << "0 delays run at once: nothing waits for ever";
    const std::string log = LogText();
    for (const char* line : {"\"ShowTexture\" has \"delay\" = \"nan\", not a finite number; 0 is used",
                             "\"HideTexture\" has \"delay\" = \"inf\", not a finite number; 0 is used",
                             "\"HideTexture\" lacks \"time\"; 0 is used", "\"Wobble\" is unknown; skipped",
                             "\"ResetEffect\" lacks \"windowFrom\"; 0 is used",
                             "\"ResetEffect\" lacks \"windowSize\"; 0 is used",
                             "\"StartEffect\" lacks \"delay\"; 0 is used",
                             "\"StartEffect\" has \"time\" = \"nan\""})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // "ShowTexture" has both attributes, one of them bad, and a bad value must not be reported as
    // a missing one too.
    EXPECT_EQ(log.find("\"ShowTexture\" lacks"), std::string::npos);
}

TEST_F(CardStages, StageKindsAndFileNames)
{
    struct Case {
        const char* element;
        int kind;
        const char* fileName;
        const char* logged;
    };
    // A type on a plain "Stage" is ignored along with its file name, and "Game" is read like
    // "Minigame". The type is compared with case, so "riddles" is unknown and falls back to PLAIN.
    // A mosaic drops its file name, and a missing file name is logged but leaves the kind as it
    // is.
    const Case cases[] = {
        {"<Stage type='Riddles' filename='x.xml'/>", CardStage::PLAIN, "", nullptr},
        {"<Minigame type='Hidden Object' filename='hidden/a.xml'/>", CardStage::HIDDEN_OBJECT, "hidden/a.xml", nullptr},
        {"<Minigame type='Riddles' filename='r.xml'/>", CardStage::RIDDLES, "r.xml", nullptr},
        {"<Minigame type='Mosaic' filename='m.xml'/>", CardStage::MOSAIC, "", nullptr},
        {"<Game type='Spot The Difference' filename='d.xml'/>", CardStage::SPOT_THE_DIFFERENCE, "d.xml", nullptr},
        {"<Minigame type='riddles' filename='r.xml'/>", CardStage::PLAIN, "", "unknown type \"riddles\""},
        {"<Minigame filename='r.xml'/>", CardStage::PLAIN, "", "\"Minigame\" without \"type\""},
        {"<Minigame type='Spot The Difference'/>", CardStage::SPOT_THE_DIFFERENCE, "",
         "type \"Spot The Difference\" without \"filename\""},
    };
    for (const Case& c : cases) {
        auto stage = Stage(c.element);
        EXPECT_EQ(stage->GetKind(), c.kind) << c.element;
        EXPECT_EQ(stage->GetFileName(), c.fileName) << c.element;
        if (c.logged) {
            // The log grows from case to case, but the expected lines all differ, so an earlier
            // case cannot satisfy a later one.
            EXPECT_NE(LogText().find(c.logged), std::string::npos) << c.element;
        }
    }
}

TEST(CardStageWords, MessageCarriesTheGameWordAndTheCardIndex)
{
    const struct {
        int kind;
        // The kinds are written as numbers here, so the test also notices a renumbering that tests
        // using the names would let pass. Kind 0 has no word, yet publisher and index are still
        // filled in.
        const char* word;
    } words[] = {{1, "hidden"}, {2, "riddles"}, {3, "mosaic"}, {4, "difference"}, {0, ""}};
    for (const auto& w : words) {
        const Message message = MakeInitMiniGameMessage(w.kind, 7);
        EXPECT_EQ(message.getPublisher(), "OnInitMiniGame");
        EXPECT_EQ(message.getData(), w.word);
        EXPECT_EQ(message.getIntegerParam(), 7);
    }
}
