// The page layers: fades, effect starts and window restarts, shared morphs,
// plain rectangles and the resource entries they file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "book/card_support.h"
#include "decorations/morph_support.h"
#include "foundation/Log.h"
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

// An endless effect whose emitters' particles live that long.
ParticleEffect Effect(const std::string& name, std::initializer_list<float> lifetimes)
{
    ParticleEffect effect;
    effect.name = name;
    // One emitter is built per listed lifetime, so {0.5, 2} gives two emitters; an emitter belongs
    // to the effect once it has been moved into it.
    for (float life : lifetimes) {
        auto emitter = std::make_unique<ParticleSystemVer2>();
        emitter->lifeInitial = life;
        emitter->numOfParticles = 2;
        effect.AddEmitter(std::move(emitter));
    }
    return effect;
}

// Both morphs have equal source and destination vertices, so the geometry stays put and tests can
// look at progress alone. cl_morph is a square of two triangles sharing the edge 1-2, with a
// lifetime of 2, so one second is half its progress. cl_half is a single triangle with a lifetime
// of 1 and a transparent destination, so it names no destination picture.
const char* const kMorphs =
    "<M><Morpher name='cl_morph' lifetime='2' position='0,0' time_smoothing='0' "
    "src_texture_id='cl_red' dst_texture_id='cl_blue'>"
    "<vertex src='0,0,0' dst='0,0,0'/><vertex src='9,0,0' dst='9,0,0'/>"
    "<vertex src='0,9,0' dst='0,9,0'/><vertex src='9,9,0' dst='9,9,0'/>"
    "<triangle indices='0,1,2'/><triangle indices='1,3,2'/></Morpher>"
    "<Morpher name='cl_half' lifetime='1' position='0,0' src_texture_id='cl_red' "
    "transparent_dst='1'>"
    "<vertex src='0,0,0' dst='0,0,0'/><vertex src='9,0,0' dst='9,0,0'/><vertex src='0,9,0' dst='0,9,0'/>"
    "<triangle indices='0,1,2'/></Morpher></M>";

class CardLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old working directory has to be read before the switch, or TearDown would have
        // nothing to go back to.
        saved_ = fs::current_path();
        fs::current_path(dir_.Path());
        Log::Instance().Open(dir_.Path() + "/log.htm", true);
        // The library is a singleton that outlives a single test, so it is emptied before filling
        // as well as in TearDown.
        EffectLibrary::Instance().Clear();
        // Glow's longest lifetime, 2, is the period the window tests count with; Flat's lifetime
        // of 0 gives the edge case of a period of zero.
        const ParticleEffect glow = Effect("Glow", {0.5f, 2.0f});
        const ParticleEffect flat = Effect("Flat", {0.0f});
        ASSERT_TRUE(cardtest::LoadEffects(dir_.Path() + "/fx.xml", {&glow, &flat}));
        morphtest::AddPicture(dir_.Path(), "cl_red", 10, 10, 0xFFFF0000u);
        morphtest::AddPicture(dir_.Path(), "cl_blue", 10, 10, 0xFF0000FFu);
        testsupport::WriteFile(dir_.Path() + "/Morphs.xml", kMorphs);
        MorphMap::Get().Load(dir_.Path() + "/Morphs.xml");
    }
    // Runs before the members are destroyed: the log is closed and the process has left the folder
    // by the time dir_ goes. card_ also goes later, so its layers outlive the cleared map and
    // library.
    void TearDown() override
    {
        MorphMap::Get().Clear();
        EffectLibrary::Instance().Clear();
        Log::Instance().Close();
        fs::current_path(saved_);
    }

    FakeCard& Load(const std::string& layers)
    {
        // The wrapper gives the fragment a single root, so a test can list several sibling layers.
        XmlText xml("<Layers>" + layers + "</Layers>");
        card_.LoadLayers(xml.Root());
        return card_;
    }
public:
    // Public because the lambdas in the case table are not members of the fixture. A wrong index
    // or a wrong layer type throws instead of returning null, which fails the test at once. The
    // index counts the layers that were kept, not the XML elements.
    template <class Layer>
    Layer& At(std::size_t index)
    {
        return dynamic_cast<Layer&>(*card_.layers.at(index));
    }

protected:
    // Tests read the file while the log is still open, so they rely on messages reaching it before
    // Close.
    std::string LogText() const { return testsupport::ReadFile(dir_.Path() + "/log.htm"); }

    testsupport::TempFolder dir_{"vantorel-cardlayers-"};
    fs::path saved_;
    FakeCard card_;
};

// One row of the table: the name becomes the test's suffix, so it must be unique and hold only
// letters, digits or underscores; layers is the XML inside the root; check runs once that XML is
// loaded.
struct LayerCase {
    const char* name;
    const char* layers;
    std::function<void(CardLayers&)> check;
};

class CardLayerCases : public CardLayers, public ::testing::WithParamInterface<LayerCase> {};

const LayerCase kLayerCases[] = {
    {"TextureTimeZeroShowsAndHidesAtOnce", "<Texture textureId='cl_red'/>",
     [](CardLayers& t) {
         auto& tex = t.At<CardLayerTexture>(0);
         tex.Show(0.0f);
         // No Update is needed: a time of zero skips the fading state altogether.
         EXPECT_EQ(tex.GetFade().state, CardFade::SHOWN);
         EXPECT_FLOAT_EQ(tex.GetFade().Alpha(), 1.0f);
         EXPECT_TRUE(tex.IsVisible());
         tex.FadeOut(0.0f);
         EXPECT_EQ(tex.GetFade().state, CardFade::HIDDEN);
         EXPECT_FALSE(tex.IsVisible());
         EXPECT_FALSE(tex.IsBusy());
     }},
    {"FadeOfTwoStillFadesAtExactlyTwo", "<Texture textureId='cl_red'/>",
     [](CardLayers& t) {
         auto& tex = t.At<CardLayerTexture>(0);
         tex.Show(2.0f);
         tex.Update(1.0f);
         // Alpha is elapsed time over fade time: 1 / 2 = 0.5.
         EXPECT_FLOAT_EQ(tex.GetFade().Alpha(), 0.5f);
         tex.Update(1.0f);
         // The fade ends when elapsed time exceeds the fade time, not when it equals it, so at
         // exactly 2 it still runs and the next 0.001 finishes it.
         EXPECT_EQ(tex.GetFade().state, CardFade::FADING_IN);
         tex.Update(0.001f);
         EXPECT_EQ(tex.GetFade().state, CardFade::SHOWN);
         tex.FadeOut(2.0f);
         tex.Update(0.5f);
         // Fading out runs the other way: 1 - 0.5 / 2 = 0.75.
         EXPECT_FLOAT_EQ(tex.GetFade().Alpha(), 0.75f);
         // A layer counts as not visible from the start of its fade-out, even though it is still
         // drawn with alpha 0.75 here.
         EXPECT_TRUE(tex.IsVisible() == false);
     }},
    {"StartWhileRunningKeepsTheInstanceAndKillStartsAfresh", "<Effect effectId='Glow' x='7' y='9'/>",
     [](CardLayers& t) {
         auto& fx = t.At<CardLayerEffect>(0);
         fx.Show(0.0f);
         ASSERT_NE(fx.GetEffect(), nullptr);
         EXPECT_EQ(fx.GetState(), CardLayerEffect::RUNNING);
         fx.Update(0.5f);
         fx.Show(1.0f);  // only the fade changes
         EXPECT_EQ(fx.GetState(), CardLayerEffect::FADING_IN);
         // The clock still at 0.5 shows that the second Show kept the running instance; a new one
         // would start at 0.
         EXPECT_FLOAT_EQ(fx.GetEffect()->time, 0.5f);
         EXPECT_TRUE(fx.IsBusy());
         // Hide drops the instance itself, not just its visibility, so the next Show has to make a
         // new one with its clock at zero.
         fx.Hide();
         EXPECT_EQ(fx.GetEffect(), nullptr);
         EXPECT_FALSE(fx.IsVisible());
         EXPECT_EQ(fx.GetState(), CardLayerEffect::IDLE);
         fx.Show(0.0f);
         ASSERT_NE(fx.GetEffect(), nullptr);
         EXPECT_FLOAT_EQ(fx.GetEffect()->time, 0.0f);
         EXPECT_FLOAT_EQ(fx.GetEffect()->position.x, 7.0f);
         EXPECT_FLOAT_EQ(fx.GetEffect()->position.y, 9.0f);
         // The library's prototype is never the instance nor touched by it.
         EXPECT_NE(fx.GetEffect(), EffectLibrary::Instance().Find("Glow"));
         EXPECT_FLOAT_EQ(EffectLibrary::Instance().Find("Glow")->time, 0.0f);
     }},
    {"ResetWindowCountsFromThePeriodsEndAndRunsFastUntilThen", "<Effect effectId='Glow'/>",
     [](CardLayers& t) {
         auto& fx = t.At<CardLayerEffect>(0);
         fx.Show(0.0f);
         fx.Update(0.5f);
         // A negative start counts back from the period's end: 2 - 0.5 = 1.5, and the length 0.25
         // puts the end at 1.75.
         fx.ResetWindow(-0.5f, 0.25f);  // the longest lifetime is 2: the window is 1.5 .. 1.75
         EXPECT_FLOAT_EQ(fx.GetPeriod(), 2.0f);
         // While a reset is pending, time runs 1.5 times as fast: 0.25 becomes 0.375, so the total
         // goes 0.5, 0.875, 1.25, 1.625. The window is tested against the total from before the
         // step, which is why the reset is still pending right after 1.625 is reached.
         for (float expected : {0.875f, 1.25f, 1.625f}) {
             fx.Update(0.25f);
             EXPECT_TRUE(fx.IsResetPending());
             EXPECT_FLOAT_EQ(fx.GetTotal(), expected);
         }
         fx.Update(0.25f);  // 1.625 lies in the window: restarted, at normal speed
         EXPECT_FALSE(fx.IsResetPending());
         EXPECT_FLOAT_EQ(fx.GetTotal(), 0.25f);
         EXPECT_FLOAT_EQ(fx.GetEffect()->time, 0.25f);

         // A window past the period's end wraps to its start.
         fx.ResetWindow(1.875f, 0.25f);
         // The window 1.875 .. 2.125 passes the period of 2, so it also covers 0 .. 0.125. The
         // total of 0.25 lies in neither part, so this step is a fast one: 0.25 + 0.375 = 0.625.
         fx.Update(0.25f);
         EXPECT_TRUE(fx.IsResetPending());
         EXPECT_FLOAT_EQ(fx.GetTotal(), 0.625f);
         // Hiding with the reset still pending checks that the window goes away with the instance.
         fx.Hide();
         fx.Show(0.0f);
         fx.Update(0.0625f);
         EXPECT_FALSE(fx.IsResetPending()) << "a window belongs to the instance it was set for";
         fx.ResetWindow(1.875f, 0.25f);
         fx.Update(0.0625f);  // c = 0.0625 <= 1.875 + 0.25 - 2
         EXPECT_FALSE(fx.IsResetPending());
         // The total was 0.0625, within the wrapped part that ends at 0.125, so the effect
         // restarted and then moved on by 0.0625. Without a restart it would read 0.125, or
         // 0.15625 at the fast rate.
         EXPECT_FLOAT_EQ(fx.GetTotal(), 0.0625f);
     }},
    {"ResetWithoutInstanceStoresNothing", "<Effect effectId='Glow'/>",
     [](CardLayers& t) {
         auto& fx = t.At<CardLayerEffect>(0);
         // Called before Show, when there is no instance to take a period from, so the period
         // stays 0 and the request is dropped rather than kept for later.
         fx.ResetWindow(-0.5f, 0.25f);
         EXPECT_FALSE(fx.IsResetPending());
         EXPECT_FLOAT_EQ(fx.GetPeriod(), 0.0f);
         fx.Show(0.0f);
         fx.Update(0.25f);
         EXPECT_FALSE(fx.IsResetPending());
         // A pending window would have given 0.375.
         EXPECT_FLOAT_EQ(fx.GetTotal(), 0.25f);  // not sped up
     }},
    {"TwoMorpherLayersShareOneMorph",
     "<Morpher morpherId='cl_morph' x='10'/><Morpher morpherId='cl_morph' x='30' cycled='1'/>",
     [](CardLayers& t) {
         auto& first = t.At<CardLayerMorpher>(0);
         auto& second = t.At<CardLayerMorpher>(1);
         ASSERT_EQ(first.GetMorpher(), second.GetMorpher());
         const std::shared_ptr<Morpher> morph = first.GetMorpher();
         EXPECT_TRUE(morph->cycled);  // the second layer set it; nobody clears it
         first.Show(0.0f);
         first.Update(1.0f);
         // Lifetime 2, so one second is half way.
         EXPECT_FLOAT_EQ(morph->GetProgress(), 0.5f);
         EXPECT_TRUE(first.IsBusy());
         second.Show(0.0f);
         EXPECT_FLOAT_EQ(morph->GetProgress(), 0.0f) << "showing one restarts the other's morph";
         // Show writes the layer's own position into the shared morph, so the last layer shown
         // decides where it stands.
         EXPECT_FLOAT_EQ(morph->x, 30.0f);
         // Visibility is kept per layer while progress and position live in the shared morph, so
         // hiding one layer leaves the other visible.
         second.Hide();
         EXPECT_TRUE(first.IsVisible());
         EXPECT_FALSE(second.IsVisible());
         // Jumps straight to the end of the morph and makes the layer visible without a Show
         // before it.
         second.ShowFinished();
         EXPECT_FLOAT_EQ(morph->GetProgress(), 1.0f);
         EXPECT_TRUE(second.IsVisible());
     }},
    {"PlainRectangleTimeZeroIsOpaqueThenShown", "<PlainRectangle rectangleId='r' color='#10203040'/>",
     [](CardLayers& t) {
         auto& rect = t.At<CardLayerPlainRectangle>(0);
         // The colour's hex pairs go to the constructor in the order they are written.
         EXPECT_EQ(rect.GetColor(), Color(0x10, 0x20, 0x30, 0x40));
         rect.Show(1.0f);  // the slot's show does nothing on a rectangle
         EXPECT_FALSE(rect.IsVisible());
         rect.FadeIn(0.0f);
         // Unlike a texture shown with time zero, the rectangle stays in the fading state until
         // the next Update, but its alpha is already 1, so nothing flickers in between.
         EXPECT_EQ(rect.GetFade().state, CardFade::FADING_IN);
         EXPECT_FLOAT_EQ(rect.GetFade().Alpha(), 1.0f);
         rect.Update(0.01f);
         EXPECT_EQ(rect.GetFade().state, CardFade::SHOWN);
         rect.FadeOut(0.0f);
         EXPECT_FLOAT_EQ(rect.GetFade().Alpha(), 0.0f);
         EXPECT_TRUE(rect.IsVisible() == false);
         EXPECT_EQ(rect.GetTexture(), nullptr);
     }},
};

// The generator replaces the default numeric suffixes, so a failing case is reported by its row's
// name.
INSTANTIATE_TEST_SUITE_P(Edges, CardLayerCases, ::testing::ValuesIn(kLayerCases),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

}  // namespace

TEST_P(CardLayerCases, Behaves)
{
    Load(GetParam().layers);
    // Stops here if nothing was loaded, since the checks index into the layers without testing the
    // count.
    ASSERT_FALSE(card_.layers.empty());
    GetParam().check(*this);
}

TEST_F(CardLayers, PeriodOfZeroRestartsAtTheNextVisibleUpdate)
{
    auto& fx = dynamic_cast<CardLayerEffect&>(*Load("<Effect effectId='Flat'/>").layers.at(0));
    fx.Show(0.0f);
    fx.Update(0.75f);
    ASSERT_TRUE(fx.IsVisible());
    // The window 0.5 .. 0.6 does not hold the current total of 0.75; with a period of zero that
    // does not matter, and the next update restarts anyway.
    fx.ResetWindow(0.5f, 0.1f);
    EXPECT_TRUE(fx.IsResetPending());
    fx.Update(0.25f);
    EXPECT_FALSE(fx.IsResetPending());
    // Restarted and then advanced by 0.25; running on would have given at least 1.
    EXPECT_FLOAT_EQ(fx.GetTotal(), 0.25f);
}

TEST_F(CardLayers, MissingPrototypeOrMorphGivesALayerThatShowsNothing)
{
    // Both ids are present but unknown, so the layers are still created, unlike elements that lack
    // an id.
    Load("<Effect effectId='NoSuchEffect'/><Morpher morpherId='NoSuchMorph'/>");
    auto& fx = dynamic_cast<CardLayerEffect&>(*card_.layers.at(0));
    auto& morph = dynamic_cast<CardLayerMorpher&>(*card_.layers.at(1));
    fx.Show(0.0f);
    fx.Update(0.5f);
    EXPECT_EQ(fx.GetEffect(), nullptr);
    EXPECT_FALSE(fx.IsVisible());
    EXPECT_FALSE(fx.IsBusy());
    // There is no instance even after Show, so the window is not stored.
    fx.ResetWindow(0.0f, 1.0f);
    EXPECT_FALSE(fx.IsResetPending());
    EXPECT_NE(LogText().find("Effect \"NoSuchEffect\" not found!"), std::string::npos);

    // The calls run with no morph behind the layer; each must leave it hidden and idle.
    morph.Show(0.0f);
    morph.ShowFinished();
    morph.Update(1.0f);
    morph.RequestResources(true);
    morph.ReleaseResources();
    EXPECT_FALSE(morph.IsVisible());
    EXPECT_FALSE(morph.IsBusy());
    EXPECT_EQ(morph.GetTexture(), nullptr);
    // Only the effect's entry: the morph had no pictures to file.
    ASSERT_EQ(card_.resources.size(), 1u);
    // The entry is keyed by the id from the XML, whether or not the library knows that effect.
    EXPECT_EQ(card_.resources.begin()->first, "eff_NoSuchEffect");
}

TEST_F(CardLayers, ElementsWithoutIdsAreSkippedWithALogLine)
{
    // Five elements, one survivor: three lack their id, Picture is not a known layer name, and the
    // rectangle stays.
    Load("<Texture x='1'/><Effect/><Morpher cycled='1'/><Picture textureId='cl_red'/><PlainRectangle/>");
    ASSERT_EQ(card_.layers.size(), 1u);  // a rectangle needs no id
    EXPECT_NE(dynamic_cast<CardLayerPlainRectangle*>(card_.layers[0].get()), nullptr);
    const std::string log = LogText();
    for (const char* line : {"Card layer \"Texture\" without \"textureId\" skipped",
                             "Card layer \"Effect\" without \"effectId\" skipped",
                             "Card layer \"Morpher\" without \"morpherId\" skipped"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("Picture"), std::string::npos) << "another element name is skipped silently";
}

TEST_F(CardLayers, ResourceEntriesAreKeyedAddedOnceAndMarkedByActivity)
{
    Load("<Texture textureId='cl_red'/><Effect effectId='cl_red'/><Texture textureId='cl_red' x='5'/>"
         "<Morpher morpherId='cl_morph'/><Morpher morpherId='cl_half'/>");
    ASSERT_EQ(card_.layers.size(), 5u);
    std::vector<std::string> keys;
    for (const auto& [key, entry] : card_.resources)
        keys.push_back(key);
    // Five layers make three entries: both textures and both morphs share cl_red, cl_blue comes
    // from cl_morph's destination, and cl_half adds none for its transparent one. The table
    // iterates in key order, so the list can be compared directly.
    EXPECT_EQ(keys, (std::vector<std::string>{"cl_blue", "cl_red", "eff_cl_red"}));
    EXPECT_TRUE(card_.resources["eff_cl_red"].isEffect);
    // The prefix is part of the key only; the entry's name remains the plain id.
    EXPECT_EQ(card_.resources["eff_cl_red"].name, "cl_red");
    EXPECT_FALSE(card_.resources["cl_red"].isEffect);

    auto& tex = dynamic_cast<CardLayerTexture&>(*card_.layers[0]);
    auto& fx = dynamic_cast<CardLayerEffect&>(*card_.layers[1]);
    auto& morph = dynamic_cast<CardLayerMorpher&>(*card_.layers[3]);
    // Without force, a request marks an entry by whether its layer is visible, and none has been
    // shown yet.
    for (const auto& layer : card_.layers)
        layer->RequestResources(false);
    for (const auto& [key, entry] : card_.resources)
        EXPECT_FALSE(entry.needed) << key << ": every layer is hidden";

    // With force, the entry is marked as needed although the layer is still hidden.
    fx.RequestResources(true);
    EXPECT_TRUE(card_.resources["eff_cl_red"].needed);
    EXPECT_FALSE(card_.resources["cl_red"].needed) << "a texture and an effect of one name are apart";
    morph.Show(0.0f);
    // The morph is visible now, so an unforced request marks both its source and its destination
    // picture.
    morph.RequestResources(false);
    EXPECT_TRUE(card_.resources["cl_blue"].needed);
    EXPECT_TRUE(card_.resources["cl_red"].needed);

    // A texture releases its own entry only when it is loaded and not needed.
    card_.resources["cl_red"].loaded = true;
    tex.Show(0.0f);
    // Releasing hides the layer in either case; the entry is still marked as needed by the morph,
    // so it stays loaded.
    tex.ReleaseResources();
    EXPECT_FALSE(tex.IsVisible());
    EXPECT_TRUE(card_.resources["cl_red"].loaded);
    card_.resources["cl_red"].needed = false;
    tex.ReleaseResources();
    EXPECT_FALSE(card_.resources["cl_red"].loaded);

    // The effect and the morph release without touching the table.
    card_.resources["eff_cl_red"].loaded = true;
    card_.resources["eff_cl_red"].needed = false;
    // Loaded and not needed is the state in which a texture layer would release its entry; the
    // effect layer leaves it alone.
    fx.ReleaseResources();
    EXPECT_TRUE(card_.resources["eff_cl_red"].loaded);
    card_.resources["cl_blue"].loaded = true;
    morph.ReleaseResources();
    EXPECT_FALSE(morph.IsVisible());
    EXPECT_TRUE(card_.resources["cl_blue"].loaded);
    // Indexing the table creates an entry for a missing key, so a count of three also shows that
    // no lookup above went astray.
    EXPECT_EQ(card_.resources.size(), 3u);
}

TEST_F(CardLayers, MorpherLayerReadsItsFlagsAndRestartsOnForcedRequests)
{
    // The flags accept "1" and lower-case "true"; "yes" and "TRUE" read as false rather than as an
    // error.
    Load("<Morpher morpherId='cl_morph' x='4' y='6' cycled='true' mutable='1'/><Morpher morpherId='cl_half' "
         "cycled='yes' mutable='TRUE'/>");
    auto& morph = dynamic_cast<CardLayerMorpher&>(*card_.layers[0]);
    auto& half = dynamic_cast<CardLayerMorpher&>(*card_.layers[1]);
    EXPECT_TRUE(morph.IsCycled());
    EXPECT_TRUE(morph.IsMutable());
    EXPECT_FALSE(half.IsCycled());
    EXPECT_FALSE(half.IsMutable());
    EXPECT_EQ(half.GetTexture(), nullptr) << "a transparent destination has no picture";
    EXPECT_EQ(morph.GetTexture(), Core::resourceManager.GetTexture("cl_blue"));
    const std::shared_ptr<Morpher> shared = morph.GetMorpher();
    // Loading alone already places and activates the shared morph, before any Show.
    EXPECT_FLOAT_EQ(shared->x, 4.0f);
    EXPECT_FLOAT_EQ(shared->y, 6.0f);
    EXPECT_TRUE(shared->active);
    // Moves the morph off zero, so that the restart by the forced request can be seen.
    shared->SetProgress(0.5f);
    morph.RequestResources(true);
    EXPECT_FLOAT_EQ(shared->GetProgress(), 0.0f);
    EXPECT_FALSE(morph.IsVisible()) << "a forced request does not show the layer";
    // The layer passes the lifetime on to the shared morph, replacing the 2 from the XML.
    morph.SetLifetime(4.0f);
    EXPECT_FLOAT_EQ(shared->lifetime, 4.0f);

    // Cycled, it stays busy; otherwise until it has run its lifetime.
    morph.Show(0.0f);
    // 9 is well past the lifetime of 4, yet a cycled morph never counts as finished.
    morph.Update(9.0f);
    EXPECT_TRUE(morph.IsBusy());
    half.Show(0.0f);
    half.Update(0.75f);
    EXPECT_TRUE(half.IsBusy());
    // 0.75 + 0.5 = 1.25 passes the lifetime of 1: the layer is no longer busy, but it stays
    // visible at its end state.
    half.Update(0.5f);
    EXPECT_FALSE(half.IsBusy());
    EXPECT_TRUE(half.IsVisible());
}
