/*
 * Checks shows that combine texture, effect and morpher layers, driven by stages of timed
 * commands. Make parses a show from a string and resets it, then the tests step it with Update or
 * jump between stages and look at the layers. The fixture prepares what a show reaches through
 * global state: the working folder, the log, the effect library and the morph lookup. It puts them
 * back or empties them afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/MessageBoxSink.h"
#include "particles/EffectLibrary.h"
#include "particles/MixedEffect.h"
#include "particles/MorphSeam.h"
#include "particles/ParticleEffect.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using testsupport::WriteFile;

namespace {

// Records what a layer does to its morph. Progress starts at -1, a value the tests never expect,
// so a missing SetProgress call shows up.
class FakeMorph : public MorpherInterface {
public:
    void SetProgress(float p) override { progress = p; }
    void Update(float dt) override { updated += dt; }
    void Draw() override { ++draws; }

    float progress = -1.0f;
    float updated = 0.0f;
    int draws = 0;
};

// An endless glow, so a restart would be visible as a fresh time.
const char* const kEffects =
    "<Effects version='2'><Effect name='Glow'>"
    "<ParticleSystem name='g' numOfParticles='3' emitterType='ellipse' ellipseRHor='4'/>"
    "</Effect></Effects>";

class MixedEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Files are opened by relative names, so the test moves into its temporary folder and has
        // to remember the way back.
        saved_ = fs::current_path();
        fs::current_path(dir_.Path());
        Log::Instance().Open(dir_.Path() + "/log.htm", true);
        EffectLibrary::Instance().Clear();
        WriteFile(dir_.Path() + "/fx.xml", kEffects);
        ASSERT_TRUE(EffectLibrary::Instance().ReadXmlFile("fx.xml", "Common"));
        morph_ = std::make_shared<FakeMorph>();
        // The lookup captures the fixture, so TearDown must put the previous one back before the
        // fixture is destroyed. Only the id "m" is known.
        previousLookup_ = SetMorphMapLookup([this](const std::string& name) {
            return name == "m" ? std::static_pointer_cast<MorpherInterface>(morph_) : nullptr;
        });
    }
    void TearDown() override
    {
        SetMorphMapLookup(previousLookup_);
        EffectLibrary::Instance().Clear();
        Log::Instance().Close();
        // Leaves the temporary folder before its member object is destroyed, after the log file in
        // it has been closed.
        fs::current_path(saved_);
    }

    std::unique_ptr<MixedEffect> Make(const std::string& body)
    {
        // Parse adds to what the document already holds, and RootElement returns the first
        // element, so a second call without Clear would build the old show again.
        doc_.Clear();
        doc_.Parse(("<Show x='10' y='20'>" + body + "</Show>").c_str());
        auto effect = std::make_unique<MixedEffect>(doc_.RootElement());
        // Reset enters stage 0. Commands without a delay have run when Make returns, and several
        // tests rely on that before their first Update.
        effect->Reset();
        return effect;
    }

    testsupport::TempFolder dir_{"vantorel-mixed-"};
    fs::path saved_;
    TiXmlDocument doc_;
    std::shared_ptr<FakeMorph> morph_;
    MorphMapLookup previousLookup_;
};

// One layer of each kind and one unknown tag.
const char* const kLayers = "<Layers><Texture textureId='a'/><Effect effectId='Glow' x='5'/>"
                            "<Morpher morpherId='m' x='3' y='4' cycled='true'/><Other/></Layers>";

std::string Stages(const std::string& stages) { return std::string(kLayers) + "<Stages>" + stages + "</Stages>"; }

}  // namespace

TEST_F(MixedEffectTest, DelayedFadeInWaitsThenFadesAndStays)
{
    auto show = Make(Stages("<S><ShowTexture textureId='a' time='2' delay='1'/></S>"));
    MixedEffectTexture* tex = show->GetTextureLayer("a");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(show->GetLayers().size(), 3u);  // "Other" makes no layer
    show->Update(0.9f);
    EXPECT_EQ(tex->GetMode(), MixedEffectTexture::HIDDEN);
    EXPECT_FLOAT_EQ(tex->GetAlpha(), 0.0f);
    show->Update(0.2f);  // the delay has passed: the fade starts this frame
    EXPECT_EQ(tex->GetMode(), MixedEffectTexture::FADING_IN);
    // The fade counts from the frame after it began: 1.0 of 2 seconds gives 0.5. The 0.1 by which
    // the delay was overshot is not added, or this would be 0.55.
    show->Update(1.0f);
    EXPECT_NEAR(tex->GetAlpha(), 0.5f, 1e-5f);
    show->Update(1.1f);
    EXPECT_EQ(tex->GetMode(), MixedEffectTexture::SHOWN);
    show->Update(10.0f);
    EXPECT_FLOAT_EQ(tex->GetAlpha(), 1.0f);
}

TEST_F(MixedEffectTest, NextStageCompletesTheCurrentOneAndStartsTheNext)
{
    auto show = Make(Stages("<S><ShowTexture textureId='a' time='2'/></S>"
                            "<S><HideTexture textureId='a' time='1' delay='1'/></S>"));
    MixedEffectTexture* tex = show->GetTextureLayer("a");
    show->Update(0.0f);
    show->Update(1.0f);
    ASSERT_NEAR(tex->GetAlpha(), 0.5f, 1e-5f);
    // Leaving a stage completes its commands first, so the half-done fade jumps to 1 before the
    // next stage begins.
    ASSERT_TRUE(show->NextStage());
    EXPECT_EQ(show->GetCurrentStage(), 1);
    EXPECT_FLOAT_EQ(tex->GetAlpha(), 1.0f);
    show->Update(0.5f);
    EXPECT_FLOAT_EQ(tex->GetAlpha(), 1.0f);  // the hide still waits for its delay
    show->Update(0.6f);
    EXPECT_EQ(tex->GetMode(), MixedEffectTexture::FADING_OUT);
}

TEST_F(MixedEffectTest, StageBoundsAndJumps)
{
    auto show = Make(Stages("<S/><S/><S><ShowTexture textureId='a'/></S>"));
    EXPECT_FALSE(show->PrevStage());
    EXPECT_EQ(show->GetCurrentStage(), 0);
    // A stage number out of range is held to the nearest valid one: 99 becomes 2, and -5 below
    // becomes 0. NextStage and PrevStage instead return false at the ends and stay where they are.
    show->GoToStage(99);
    EXPECT_EQ(show->GetCurrentStage(), 2);
    EXPECT_FLOAT_EQ(show->GetTextureLayer("a")->GetAlpha(), 1.0f);
    EXPECT_FALSE(show->NextStage());
    EXPECT_EQ(show->GetCurrentStage(), 2);
    // Going back replays the show from the start up to stage 1. The texture was shown only in
    // stage 2, so it is hidden again.
    EXPECT_TRUE(show->PrevStage());
    EXPECT_EQ(show->GetCurrentStage(), 1);
    EXPECT_FLOAT_EQ(show->GetTextureLayer("a")->GetAlpha(), 0.0f);  // rebuilt from nothing
    show->GoToStage(-5);
    EXPECT_EQ(show->GetCurrentStage(), 0);

    // With no stages at all, every kind of movement does nothing and the current stage stays 0.
    auto empty = Make(kLayers);
    EXPECT_FALSE(empty->NextStage());
    EXPECT_FALSE(empty->PrevStage());
    empty->GoToLastStage();
    empty->Update(1.0f);
    EXPECT_EQ(empty->GetCurrentStage(), 0);
}

TEST_F(MixedEffectTest, RepeatedStartRestartsOnlyTheFade)
{
    auto show = Make(Stages("<S><StartEffect effectId='Glow' time='1'/></S><S/>"));
    MixedEffectEffect* layer = show->GetEffectLayer("Glow");
    ParticleEffect* effect = layer->GetEffect();
    ASSERT_NE(effect, nullptr);
    // The layer's own offset. The show's x of 10 is not part of it.
    EXPECT_FLOAT_EQ(effect->position.x, 5.0f);
    show->Update(2.0f);
    EXPECT_FALSE(layer->IsFading());
    const float time = effect->time;
    // The second stage is empty. Leaving the first one runs its StartEffect again, which keeps the
    // same running effect and its time but starts the fade anew from 0.
    ASSERT_TRUE(show->NextStage());
    EXPECT_EQ(layer->GetEffect(), effect);
    EXPECT_FLOAT_EQ(effect->time, time);
    EXPECT_TRUE(layer->IsFading());
    EXPECT_FLOAT_EQ(layer->GetAlpha(), 0.0f);
}

// The glow is endless, so only FinishEffect can bring it to an end.
TEST_F(MixedEffectTest, EffectCommandsFinishAndKill)
{
    auto show = Make(Stages("<S><StartEffect effectId='Glow'/><FinishEffect effectId='Glow' delay='1'/></S>"
                            "<S><KillEffect effectId='Glow'/></S>"));
    MixedEffectEffect* layer = show->GetEffectLayer("Glow");
    ASSERT_NE(layer->GetEffect(), nullptr);
    // Passes the delay of 1 second, after which the particles need time to die out. The loop
    // allows up to 20 seconds for that.
    show->Update(1.5f);
    for (int i = 0; i < 200 && !layer->GetEffect()->finished; ++i)
        show->Update(0.1f);
    // A finished effect stays in its layer until it is killed.
    ASSERT_NE(layer->GetEffect(), nullptr);
    EXPECT_TRUE(layer->GetEffect()->finished);
    ASSERT_TRUE(show->NextStage());
    EXPECT_EQ(layer->GetEffect(), nullptr);
}

TEST_F(MixedEffectTest, MorpherAttachesAndJumpShowsItsEnd)
{
    auto show = Make(Stages("<S><ShowMorpher morpherId='m' time='4'/></S><S/><S/>"));
    MixedEffectMorpher* layer = show->GetMorpherLayer("m");
    ASSERT_EQ(layer->GetMorpher(), morph_.get());
    EXPECT_TRUE(layer->IsShown());
    // Showing a morph sets it to its start and copies the command's time to its lifetime, and the
    // layer's position and cycled flag to the morph.
    EXPECT_FLOAT_EQ(morph_->progress, 0.0f);
    EXPECT_FLOAT_EQ(morph_->lifetime, 4.0f);
    EXPECT_TRUE(morph_->active && morph_->cycled);
    EXPECT_EQ(morph_->direction, 1);
    EXPECT_FLOAT_EQ(morph_->x, 3.0f);
    EXPECT_FLOAT_EQ(morph_->y, 4.0f);
    show->Update(0.25f);
    EXPECT_FLOAT_EQ(morph_->updated, 0.25f);

    // The jump passes over stage 0 and completes its command, so the morph stands at its end, 1.0,
    // and stays visible.
    show->GoToStage(2);
    EXPECT_TRUE(layer->IsShown());
    EXPECT_FLOAT_EQ(morph_->progress, 1.0f);
    show->Draw();
    EXPECT_EQ(morph_->draws, 1);
}

TEST_F(MixedEffectTest, MorphTheMapLacksShowsNothing)
{
    // Must come before Make, because the morph is looked up when stage 0 starts. TearDown restores
    // the earlier lookup in any case.
    SetMorphMapLookup(nullptr);
    auto show = Make(Stages("<S><ShowMorpher morpherId='m'/></S>"));
    EXPECT_EQ(show->GetMorpherLayer("m")->GetMorpher(), nullptr);
    show->Update(1.0f);
    show->Draw();
    EXPECT_EQ(morph_->draws, 0);
}

// Ids need not be unique. The lookup by id returns the later layer, and the earlier one stays in
// the list, out of reach of commands.
TEST_F(MixedEffectTest, CommandsActOnTheLaterOfTwoLayersWithOneId)
{
    auto show = Make("<Layers><Texture textureId='a'/><Texture textureId='a' x='7'/></Layers>"
                     "<Stages><S><ShowTexture textureId='a'/></S></Stages>");
    ASSERT_EQ(show->GetLayers().size(), 2u);
    auto* first = static_cast<MixedEffectTexture*>(show->GetLayers()[0].get());
    auto* second = static_cast<MixedEffectTexture*>(show->GetLayers()[1].get());
    EXPECT_EQ(show->GetTextureLayer("a"), second);
    EXPECT_FLOAT_EQ(first->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(second->GetAlpha(), 1.0f);
}

TEST_F(MixedEffectTest, MissingLayerIsReportedOncePerId)
{
    // Has to exist before Make, since the messages appear while stage 0 starts.
    MessageBoxRecorder boxes;
    auto show = Make(Stages("<S><ShowTexture textureId='x'/><HideTexture textureId='x'/>"
                            "<StartEffect effectId='Nope'/><ShowMorpher morpherId='q'/><Dance/></S>"));
    const auto shown = boxes.Shown();
    // Two commands name texture "x" but give one message. The unknown command "Dance" gives none.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "Error!");
    EXPECT_EQ(shown[0].text, "Cannot find texture \"x\" among layers");
    EXPECT_EQ(shown[1].text, "Cannot find effect \"Nope\" among layers");
    EXPECT_EQ(shown[2].text, "Cannot find morpher \"q\" among layers");
    show->Update(1.0f);
    EXPECT_FALSE(show->NextStage());
}

TEST_F(MixedEffectTest, LoadReplacesTheHeldEffectAndEmptiesTheSlotOnFailure)
{
    WriteFile(dir_.Path() + "/one.xml", "<Show>" + Stages("<S/><S/>") + "</Show>");
    WriteFile(dir_.Path() + "/two.xml", "<Show>" + Stages("<S/>") + "</Show>");
    std::unique_ptr<MixedEffect> slot;
    LoadMixedEffect("one.xml", slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetStageCount(), 2u);
    LoadMixedEffect("two.xml", slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetStageCount(), 1u);

    MessageBoxRecorder boxes;
    // A failed load must not leave the previous effect in the slot, so the caller can test the
    // pointer for null.
    LoadMixedEffect("missing.xml", slot);
    EXPECT_EQ(slot, nullptr);
}

TEST(MixedEffectSample, TheStairsWizardShowLoads)
{
    const fs::path previous = fs::current_path();
    fs::current_path(VANTOREL_SAMPLE_DIR);
    MessageBoxRecorder boxes;
    std::unique_ptr<MixedEffect> show;
    LoadMixedEffect("Introduction/Scene 2/WizardMixedEffect.xml", show);
    // Restored before the first ASSERT, which leaves the test at once on failure and would keep
    // later tests in the sample folder.
    fs::current_path(previous);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->GetStageCount(), 3u);
    // Only messages about missing layers count as failures. This test runs without the fixture, so
    // others are let through.
    for (const auto& box : boxes.Shown())
        EXPECT_EQ(box.text.find("Cannot find"), std::string::npos) << box.text;
}
