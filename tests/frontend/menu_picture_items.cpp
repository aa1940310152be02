// Pictures, candles, the book's shadow, single effects and the random effect
// spot in its three modes.

#include "menu_support.h"

#include "foundation/files_fixture.h"

#include <fstream>
#include "game/decorations/MorphMap.h"
#include "game/frontend/MenuEffectItems.h"
#include "game/frontend/MenuMixedItems.h"
#include "game/frontend/MenuPictureItems.h"

namespace {

using Menu::BookShadow;
using Menu::EffectRandomItem;

// Each test loads one item from an XML string, drives it with explicit time steps and reads back
// its public state, its log messages or the drawn pixels. Pauses and repeat counts are random, so
// the tests check ranges, or overwrite the drawn count where an exact sequence matters. The morph
// map is shared by the whole process, so tests that depend on its contents clear it before loading
// their item. Effect starts are not reported by the items; they are inferred by comparing an
// effect slot before and after an update.
class PictureItems : public menutest::MenuTest {};

TEST_F(PictureItems, TheBookShadowFadesOutWhileGrowingAndShowRestartsIt)
{
    AddPicture("MainMenuBookTableShadow", 40, 40);
    BookShadow& shadow = LoadOne<BookShadow>(
        "<BookShadow z='1' id='MainMenuBookTableShadow'><Position x='100' y='100'/></BookShadow>");
    shadow.AcceptMessage(Message("other"));
    EXPECT_EQ(shadow.state, BookShadow::kShown);

    shadow.AcceptMessage(Message("hide"));
    // Hiding takes one second: alpha falls from 1 to 0 while scale grows from 1 to 1.5, so half a
    // second gives 0.5 and 1 + 0.5 x 0.5 = 1.25.
    shadow.Update(0.5f);
    EXPECT_EQ(shadow.state, BookShadow::kHiding);
    EXPECT_NEAR(shadow.alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(shadow.scale, 1.25f, 1e-5f);
    // Half-way: 40 x 1.25 = 50 pixels at half opacity over black.
    Clear();
    list_.Draw();
    ExpectColor(Pixel(102, 102), 128, 128, 128, 4);
    // Unscaled, the picture would end at 140, so a lit pixel at 147 proves the growth. It spreads
    // from the top left corner at 100 to 150, which leaves 152 black.
    ExpectColor(Pixel(147, 147), 128, 128, 128, 4);
    ExpectColor(Pixel(152, 152), 0, 0, 0);

    // "show" in the middle of hiding starts showing from its own start.
    shadow.AcceptMessage(Message("show"));
    // The message itself resets the values, before any update: alpha jumps from 0.5 to 0 and scale
    // from 1.25 to 1.5.
    EXPECT_EQ(shadow.alpha, 0.0f);
    EXPECT_EQ(shadow.scale, 1.5f);
    // After 1.9 s alpha has already reached 1 but the state is still kShowing. The next 0.11 s
    // brings the sum to 2.01 s, with enough margin that rounding in the added steps cannot leave
    // it short of the end.
    for (int i = 0; i < 19; ++i)
        shadow.Update(0.1f);
    EXPECT_EQ(shadow.state, BookShadow::kShowing);
    EXPECT_EQ(shadow.alpha, 1.0f);
    shadow.Update(0.11f);
    EXPECT_EQ(shadow.state, BookShadow::kShown);
    EXPECT_EQ(shadow.scale, 1.0f);

    shadow.AcceptMessage(Message("hide"));
    shadow.Update(1.0f);
    EXPECT_EQ(shadow.state, BookShadow::kHidden);
    // A hidden shadow rests at the values from which showing starts, alpha 0 and scale 1.5.
    EXPECT_EQ(shadow.alpha, 0.0f);
    EXPECT_EQ(shadow.scale, 1.5f);
}

TEST_F(PictureItems, ACandleBurnsItsFlameAtTheEffectPoint)
{
    AddPicture("CandleBody", 8, 20);
    auto& candle = LoadOne<Menu::CandleItem>(
        "<Candle z='0' id='c' texture='CandleBody'><Effect x='4' y='21' id='Spark'/></Candle>");
    // The texture attribute has no '#', yet it must resolve to the same texture as the prefixed
    // name.
    EXPECT_EQ(candle.texture, Core::resourceManager.GetTexture("#CandleBody"));
    ASSERT_TRUE(candle.flame.IsPlaying());
    EXPECT_EQ(candle.flame.effect->position, FPoint(4, 21));
    list_.Update(0.5f);
    EXPECT_TRUE(candle.flame.IsPlaying());
}

TEST_F(PictureItems, AFinishedEffectItemNeverRestarts)
{
    files_test::LogCapture log;
    auto& item = LoadOne<Menu::EffectItem>("<Effect id='Burst'/>");
    EXPECT_EQ(item.GetKind(), 1);
    ASSERT_TRUE(item.effect.IsPlaying());
    // 100 steps of 0.05 s make 5 s, far longer than the burst of about 0.3 s. Drawing afterwards
    // checks that an item whose effect is over can still be drawn.
    for (int i = 0; i < 100; ++i)
        list_.Update(0.05f);
    EXPECT_FALSE(item.effect.IsPlaying());
    list_.Draw();

    // An unknown effect name leaves the slot not playing, and the item must still survive an
    // update and a draw.
    auto& missing = LoadOne<Menu::EffectItem>("<Effect id='NoSuchEffect'/>");
    EXPECT_FALSE(missing.effect.IsPlaying());
    list_.Update(0.1f);
    list_.Draw();
}

// The times, in steps of 0.05 s, at which the random slot starts an effect.
std::vector<float> RandomStarts(EffectRandomItem& item, float seconds)
{
    std::vector<float> starts;
    // Taking the current state as the baseline keeps an effect that already plays on entry from
    // counting as a start.
    bool was = item.mainEffect.IsPlaying();
    for (int i = 1; i <= int(seconds / 0.05f); ++i) {
        item.Update(0.05f);
        const bool now = item.mainEffect.IsPlaying();
        // Only a change from not playing to playing counts. An effect replaced within a single
        // update would go unseen, which is fine here because a pause separates the effects. A
        // start seen in step 70 is recorded as 3.5 s.
        if (now && !was)
            starts.push_back(float(i) * 0.05f);
        was = now;
    }
    return starts;
}

TEST_F(PictureItems, WithoutAStaticAnimationRandomEffectsFollowPausesOfThreeToSixSeconds)
{
    // With the map emptied, the name NoMorph cannot be found, which forces the second element onto
    // the fallback.
    MorphMap::Get().Clear();
    // Mode 0, and mode 3 whose morpher the map lacks, behave alike.
    for (const char* element : {"<EffectRandom id='r'><Item name='Burst'/><Item name='Flash'/></EffectRandom>",
                                "<EffectRandom id='r'><Static morpher='NoMorph' x='1' y='2'/>"
                                "<Item name='Burst'/></EffectRandom>"}) {
        auto& item = LoadOne<EffectRandomItem>(element);
        const std::vector<float> starts = RandomStarts(item, 30.0f);
        // At most about 6.4 s pass from one start to the next, so 30 s must hold three. The
        // assertion also guards the reading of starts[0].
        ASSERT_GE(starts.size(), 3u) << element;
        EXPECT_GE(starts[0], 3.0f);
        // The longest pause is 6 s; the extra 0.05 s is one step, since a start is noticed only
        // once its update is done.
        EXPECT_LE(starts[0], 6.05f);
        // Each pause counts from the end of the effect before it (about 0.3 s).
        for (std::size_t i = 1; i < starts.size(); ++i) {
            // The shortest gap is a 3 s pause plus the effect's 0.3 s, with a little slack; the
            // longest is 6 s plus the effect and some steps.
            EXPECT_GE(starts[i] - starts[i - 1], 3.2f) << element;
            EXPECT_LE(starts[i] - starts[i - 1], 7.0f) << element;
        }
    }

    auto& none = LoadOne<EffectRandomItem>("<EffectRandom id='none'/>");
    EXPECT_EQ(none.mode, EffectRandomItem::kPauses);
    // With no effects to choose from, 20 s spans several pauses. Nothing may start, and the timer
    // must not be left below zero when a pause runs out.
    EXPECT_TRUE(RandomStarts(none, 20.0f).empty());
    EXPECT_GE(none.pauseTimer, 0.0f);
}

TEST_F(PictureItems, TheStaticEffectPlaysItsRepeatsThenOneRandomEffect)
{
    auto& item = LoadOne<EffectRandomItem>(
        "<EffectRandom id='r'><Static effect='Burst'/><Item name='Flash'/></EffectRandom>");
    ASSERT_EQ(item.mode, EffectRandomItem::kStaticEffect);
    EXPECT_GE(item.repeatCount, 2);
    EXPECT_LE(item.repeatCount, 6);
    // The drawn count is replaced by 2 so that the sequence checked below is the same in every
    // run.
    item.repeatCount = 2;
    ASSERT_TRUE(item.staticEffect.IsPlaying());

    // "S" a start of the static effect, "R" of a random one. A slot restarted
    // within one update shows as a new effect or one whose clock went back.
    struct Watch {
        // The pointer is only compared, not followed, because the effect it names may be gone by
        // then. The address alone is not enough: a new effect can be allocated at the old one's
        // address, and then only its smaller clock gives it away.
        const ParticleEffect* effect = nullptr;
        float time = 0.0f;
        bool Restarted(const EffectInstance& slot)
        {
            const ParticleEffect* now = slot.effect.get();
            const bool restarted = now && (now != effect || now->time < time);
            effect = now;
            time = now ? now->time : 0.0f;
            return restarted;
        }
    } still, random;
    std::string sequence = "S";
    // The static effect already plays after loading and is the first "S" in the sequence. This
    // call records it so that the loop does not count it again.
    still.Restarted(item.staticEffect);
    for (int i = 0; i < 400 && sequence.size() < 4; ++i) {
        item.Update(0.05f);
        EXPECT_FALSE(item.staticEffect.IsPlaying() && item.mainEffect.IsPlaying());
        if (still.Restarted(item.staticEffect))
            sequence += 'S';
        if (random.Restarted(item.mainEffect))
            sequence += 'R';
    }
    // A count of 2 gives two static runs including the one begun at loading, then one random
    // effect, then the static effect again.
    EXPECT_EQ(sequence, "SSRS");
    EXPECT_GE(item.repeatCount, 1);
    EXPECT_LE(item.repeatCount, 5);
}

}  // namespace

namespace {

TEST_F(PictureItems, TheStaticMorphCountsItsReturnsThenGivesWayToOneRandomEffect)
{
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the map reads it.
    std::ofstream("spot_morphers.xml", std::ios::binary)
        << "<M><Morpher name='SpotMorph' lifetime='0.5' position='0,0' transparent_src='1' dst_texture_id='none'>"
           "<vertex src='0,0,0' dst='4,4,0'/><vertex src='4,0,0' dst='4,0,0'/><vertex src='0,4,0' dst='0,4,0'/>"
           "<triangle indices='0,1,2'/></Morpher></M>";
    MorphMap::Get().Clear();
    MorphMap::Get().Load("spot_morphers.xml");
    auto& item = LoadOne<EffectRandomItem>(
        "<EffectRandom id='r'><Static morpher='SpotMorph' x='3' y='4'/><Item name='Flash'/></EffectRandom>");
    ASSERT_EQ(item.mode, EffectRandomItem::kStaticMorpher);
    ASSERT_NE(item.morpher, nullptr);
    // The map's own morph: every holder of the name sees it move.
    EXPECT_EQ(item.morpher, MorphMap::Get().Find("SpotMorph"));
    EXPECT_TRUE(item.morpher->cycled && item.morpher->visible && item.morpher->active);
    EXPECT_EQ(item.morpher->x, 3.0f);
    EXPECT_EQ(item.morpher->y, 4.0f);
    EXPECT_GE(item.repeatCount, 3);
    EXPECT_LE(item.repeatCount, 7);
    item.repeatCount = 2;

    // Two returns to the start (about 1 s each), then the random effect with the morph hidden.
    float t = 0.0f;
    while (!item.mainEffect.IsPlaying() && t < 5.0f) {
        item.Update(0.05f);
        t += 0.05f;
    }
    // A cycled morph with a lifetime of 0.5 s needs 1 s to go out and come back, so two returns
    // take 2 s. The tolerance is three steps.
    EXPECT_NEAR(t, 2.0f, 0.15f);
    EXPECT_FALSE(item.morpher->visible);
    EXPECT_FALSE(item.morpher->active);
    // The count is drawn anew by the time the random effect starts, not when the morph resumes.
    EXPECT_GE(item.repeatCount, 3);
    // When it has finished the morph starts again from its start.
    while (item.mainEffect.IsPlaying())
        item.Update(0.05f);
    item.Update(0.05f);
    EXPECT_TRUE(item.morpher->visible);
    EXPECT_TRUE(item.morpher->active);
    // The lower bound is 2 here instead of 3, which allows for one having been taken off the new
    // count by this point.
    EXPECT_GE(item.repeatCount, 2);
    // The map outlives the test, so SpotMorph is removed before other tests look up names in it.
    MorphMap::Get().Clear();
}

}  // namespace

namespace {

TEST_F(PictureItems, AMissingEffectIsLoggedOnceAndAMissingStaticEffectWaitsLikePauses)
{
    files_test::LogCapture log;
    auto& spot = LoadOne<EffectRandomItem>(
        "<EffectRandom id='r'><Static effect='NoStatic'/><Item name='Flash'/></EffectRandom>");
    // 8 s is longer than the longest first pause, so at least one start must fall inside.
    const std::vector<float> starts = RandomStarts(spot, 8.0f);
    ASSERT_FALSE(starts.empty());
    EXPECT_GE(starts[0], 3.0f);
    EXPECT_LE(starts[0], 6.05f);
    EXPECT_EQ(log.Count("Effect \"NoStatic\" not found!"), 1);

    auto& chest = LoadOne<Menu::ChestItem>("<Chest id='c'><Item effect='NoLoop' type='static'/></Chest>");
    for (int i = 0; i < 50; ++i)
        chest.Update(0.05f);
    // The entry stays current for 2.5 s although its effect cannot be created, and those 50
    // updates may log the missing name only once.
    EXPECT_EQ(chest.current, chest.staticEntry);
    EXPECT_EQ(log.Count("Effect \"NoLoop\" not found!"), 1);
}

}  // namespace
