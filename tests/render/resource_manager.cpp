// Lookups, groups and their counts, effect textures and the shutdown writes of
// the resource manager, with a factory that records what it is asked.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include <tinyxml.h>

#include "foundation/MessageBoxSink.h"
#include "foundation/Timer.h"
#include "foundation/files_fixture.h"
#include "render/DynamicText.h"
#include "render/Image.h"
#include "resource_support.h"

namespace {

using namespace resourcetest;

// Each test gets a new folder and a manager of its own, so nothing carries over from one test to
// the next. A test loads an XML list or asks for a path, makes group or single-resource calls on
// the manager, and then compares what reached the recording factory or sound system with the
// expected events.
class ResourceManagerTest : public ::testing::Test {
protected:
    // Rewrites the same list.xml on each call and has the manager read it at once, so the
    // resources exist as soon as this returns.
    void Load(const std::string& xml) { fakes.manager.LoadResourceFile(WriteText(dir, "list.xml", xml)); }
    // Uploads minus releases of a texture id so far.
    int Uploaded(const std::string& id) { return events().Count("up " + id) - events().Count("down " + id); }
    Recorder& events() { return fakes.events(); }
    Core::ResourceManagerImpl& manager() { return fakes.manager; }

    // Declared before the fakes, so it is destroyed after them and the folder outlasts the manager
    // that read from it.
    testsupport::TempFolder dir{"vantorel-resources-"};
    ManagerWithFakes fakes;
};

TEST_F(ResourceManagerTest, TextureIdsWithAndWithoutHashAreOneTexture) {
    // With upload="false" the section is only registered. The tests that count uploads rely on
    // this to start from zero.
    Load(R"(<Resources><Textures upload="false"><texture id="#a" path="a.png"/></Textures></Resources>)");
    Render::Texture* plain = manager().GetTexture("a");
    EXPECT_EQ(plain, manager().GetTexture("#a"));
    // The list wrote "#a", but the id is kept without the hash, and both spellings lead to that
    // one entry.
    EXPECT_EQ("a", plain->id);
    EXPECT_TRUE(manager().HasTexture("#a"));
    EXPECT_FALSE(manager().HasTexture("b"));
}

TEST_F(ResourceManagerTest, AnUnknownIdMakesOneTextureFromThatFileOnce) {
    const std::string path = dir / "nowhere.png";
    // No list is loaded and the file does not exist, yet a texture comes back with the path as its
    // id. The second argument sets the filter to 1, and the later call without it still finds the
    // same object.
    Render::Texture* first = manager().GetTexture(path, true);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(path, first->id);
    EXPECT_EQ(1, first->filter);
    EXPECT_EQ(first, manager().GetTexture(path));
    EXPECT_TRUE(manager().HasTexture(path));
}

// Each step is one group call; after it the texture of group G is uploaded or
// not, and the texture table counts the group so many times.
struct GroupStep {
    // Has to be spelled exactly as one of the four names compared in Counts. Any other string
    // calls nothing, and the step would then only check the state left by the step before.
    const char* call;
    bool uploaded;
    int count;
};

// The name becomes the last part of the test's name, so it must be unique in the list and made of
// letters, digits or underscores.
struct GroupCase {
    const char* name;
    std::vector<GroupStep> steps;
};

class GroupCountTest : public ResourceManagerTest, public ::testing::WithParamInterface<GroupCase> {};

// The steps of a case run on one manager without a reset, so each expected state depends on all
// the steps before it.
TEST_P(GroupCountTest, Counts) {
    Load(R"(<Resources><Textures group="G" upload="false"><texture id="t" path="t.png"/></Textures></Resources>)");
    for (const GroupStep& step : GetParam().steps) {
        const std::string call = step.call;
        if (call == "UploadGroup") manager().UploadGroup("G");
        if (call == "ReleaseGroup") manager().ReleaseGroup("G");
        if (call == "AutoUploadGroup") manager().AutoUploadGroup("G");
        if (call == "AutoReleaseGroup") manager().AutoReleaseGroup("G");
        // Compares with exactly 1, so a second upload of a texture that is already up fails the
        // step just as a missing one does.
        EXPECT_EQ(step.uploaded ? 1 : 0, Uploaded("t")) << call;
        EXPECT_EQ(step.count, manager().GetTextureUploadCount("G")) << call;
    }
}

// Explicit uploads raise the count to 1 at most, while counted ones add 1 each time. A counted
// release lowers it by 1 and frees the texture on reaching 0, but ReleaseGroup goes straight to 0.
// In the last case the count runs 1, 2, 2, 0: the explicit upload neither adds to a count of two
// nor cuts it back.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupCountTest,
    ::testing::Values(GroupCase{"ExplicitTwiceThenRelease",
                                {{"UploadGroup", true, 1}, {"UploadGroup", true, 1}, {"ReleaseGroup", false, 0}}},
                      GroupCase{"CountedTwiceThenReleasedTwice",
                                {{"AutoUploadGroup", true, 1},
                                 {"AutoUploadGroup", true, 2},
                                 {"AutoReleaseGroup", true, 1},
                                 {"AutoReleaseGroup", false, 0}}},
                      GroupCase{"ReleaseThenCounted", {{"ReleaseGroup", false, 0}, {"AutoUploadGroup", true, 1}}},
                      GroupCase{"ExplicitLeavesACountOfTwo",
                                {{"AutoUploadGroup", true, 1},
                                 {"AutoUploadGroup", true, 2},
                                 {"UploadGroup", true, 2},
                                 {"ReleaseGroup", false, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceManagerTest, GroupCallsLogTheirLinesAndReachTheSoundSystem) {
    files_test::LogCapture log;
    // No list names this group, so the texture table knows nothing of it. The calls must still be
    // logged and passed on to the sound system.
    manager().UploadGroup("OnlySound");
    manager().ReleaseGroup("OnlySound");
    manager().AutoUploadGroup("OnlySound");
    manager().AutoReleaseGroup("OnlySound");
    EXPECT_EQ(1, log.Count("Upload group: OnlySound"));
    EXPECT_EQ(1, log.Count("Release group: OnlySound"));
    EXPECT_EQ(1, log.Count("Automatic upload group: OnlySound"));
    EXPECT_EQ(1, log.Count("Automatic release group: OnlySound"));
    const std::vector<std::string> expected = {"samples up OnlySound", "samples down OnlySound",
                                               "samples up OnlySound", "samples down OnlySound"};
    EXPECT_EQ(expected, fakes.samples->recorder.Events());
    // The explicit upload and the counted upload call the group hooks; releases do not.
    EXPECT_EQ(2, events().Count("begin OnlySound"));
    EXPECT_EQ(2, events().Count("end"));
}

TEST_F(ResourceManagerTest, SingleResourcesUploadAndReleaseInEveryTable) {
    // The id "x" stands in three tables at once, so one call by id has to reach the texture, the
    // volume texture and the shader.
    Load(R"(<Resources>
        <Textures group="G" upload="false"><texture id="x" path="x.png"/></Textures>
        <Textures3D group="G" upload="false"><texture3D id="x" path="x.dds"/></Textures3D>
        <Shaders group="G"><shader id="x"/></Shaders>
      </Resources>)");
    manager().UploadResource("x");
    // The repeated upload must leave no second set of events, and the unknown id below must leave
    // none at all.
    manager().UploadResource("x");
    manager().ReleaseResource("x");
    manager().UploadResource("nothing");
    const std::vector<std::string> expected = {"up x", "vol up x", "shader up x", "down x", "vol down x",
                                               "shader down x"};
    EXPECT_EQ(expected, events().Events());
    // Uploading a single resource does not count as uploading its group, even when it is the
    // group's only texture.
    EXPECT_EQ(0, manager().GetTextureUploadCount("G"));
}

TEST_F(ResourceManagerTest, EffectTexturesFollowTheirGroups) {
    const std::string common = dir / "spark.png";
    const std::string shared = dir / "smoke.png";
    Render::Texture* spark = manager().GetEffectTexture(common, "Common", true);
    ASSERT_NE(nullptr, spark);
    EXPECT_EQ(1, spark->filter);
    EXPECT_EQ(1, Uploaded(common));  // "Common" is uploaded at once

    // The same path asked for under two groups gives one shared texture, which then belongs to
    // both. Neither group is uploaded yet, so the texture is not either.
    Render::Texture* smoke = manager().GetEffectTexture(shared, "Level1", false);
    EXPECT_EQ(smoke, manager().GetEffectTexture(shared, "Level2", false));
    EXPECT_EQ(0, Uploaded(shared));
    manager().UploadGroup("Level1");
    EXPECT_EQ(1, Uploaded(shared));
    // The texture is already up through Level1, so this adds a second holder and no second "up"
    // event. From here it stays until both groups have let go.
    manager().UploadGroup("Level2");
    EXPECT_EQ(1, events().Count("up " + shared));
    manager().ReleaseGroup("Level1");
    EXPECT_EQ(1, Uploaded(shared));
    manager().ReleaseEffectTexture(shared);  // Level2 still holds it
    EXPECT_EQ(1, Uploaded(shared));
    manager().ReleaseGroup("Level2");
    EXPECT_EQ(0, Uploaded(shared));

    // With no group holding the texture, the single calls upload and release it directly.
    manager().UploadEffectTexture(shared);
    EXPECT_EQ(1, Uploaded(shared));
    manager().ReleaseEffectTexture(shared);
    EXPECT_EQ(0, Uploaded(shared));
}

TEST_F(ResourceManagerTest, UnknownEffectPathsAreLogged) {
    files_test::LogCapture log;
    // This path was never passed to GetEffectTexture, so each call only leaves its log line.
    manager().UploadEffectTexture("none.png");
    manager().ReleaseEffectTexture("none.png");
    EXPECT_EQ(1, log.Count("Try to upload: none.png"));
    EXPECT_EQ(1, log.Count("Try to release: none.png"));
}

TEST_F(ResourceManagerTest, VolumeTextureHashRuleAndNotFoundReports) {
    Load(R"(<Resources><Textures3D upload="false"><texture3D id="v" path="v.dds"/></Textures3D></Resources>)");
    MessageBoxRecorder boxes;
    Render::VolumeTexture* volume = manager().GetVolumeTexture("v");
    ASSERT_NE(nullptr, volume);
    // Cleared first, so the 1 found afterwards can only come from the lookup's second argument.
    volume->filter = 0;
    EXPECT_EQ(volume, manager().GetVolumeTexture("#v", true));
    EXPECT_EQ(1, volume->filter);
    // A miss without the hash is silent and returns null. The same miss with the hash also shows a
    // message box, whose text names the id without the hash.
    EXPECT_EQ(nullptr, manager().GetVolumeTexture("w"));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(nullptr, manager().GetVolumeTexture("#w"));
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ("Resource not found. id=w", boxes.Shown()[0].caption);
    EXPECT_EQ("Resource not found. id=w", boxes.Shown()[0].text);
}

TEST_F(ResourceManagerTest, AnimationsAreCopiesAndAnAbsentOneIsReportedOnce) {
    Load(R"(<Resources><Animations><animation id="walk"/></Animations></Resources>)");
    MessageBoxRecorder boxes;
    auto first = manager().GetAnimation("walk");
    auto second = manager().GetAnimation("walk");
    ASSERT_TRUE(first && second);
    // Two different objects with the same id show that the manager hands out clones, so a caller
    // can play its own without moving another's.
    EXPECT_NE(first, second);
    // The cast holds because the recording factory makes no other kind of animation, and Clone
    // carries the id over.
    EXPECT_EQ("walk", static_cast<FakeAnimation*>(first.get())->id);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(manager().GetAnimation("run"));
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ("Resource not found. id=run", boxes.Shown()[0].text);
}

TEST_F(ResourceManagerTest, DynamicTextsAreInvalidatedUntilTheyUnregister) {
    struct Text : Core::DynamicText {
        int invalidated = 0;
        void Invalidate() override { ++invalidated; }
    } a, b;
    manager().RegisterDynamicText(&a);
    manager().RegisterDynamicText(&b);
    // Both texts are registered for this call and only b for the next, which gives the counts 1
    // and 2.
    manager().InvalidateDynamicTexts();
    manager().UnregisterDynamicText(&a);
    manager().InvalidateDynamicTexts();
    EXPECT_EQ(1, a.invalidated);
    EXPECT_EQ(2, b.invalidated);
}

TEST_F(ResourceManagerTest, ParticleGroupsAreWrittenByGroupInAscendingOrder) {
    files_test::InTempDir inDir;
    // The groups are registered out of order and b1.png is put into both, so the sorting and the
    // repeated entry can be told apart from plain insertion order. The pictures need not exist.
    manager().GetEffectTexture("fx/b1.png", "beta", false);
    manager().GetEffectTexture("fx/a1.png", "alpha", false);
    manager().GetEffectTexture("fx/a2.png", "alpha", false);
    manager().GetEffectTexture("fx/b1.png", "alpha", false);
    manager().WriteParticleGroups();

    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile("ParticleGroups.xml"));
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("Groups", root->Value());
    // Flattens the tree into one list, a "group" entry followed by its paths, so that a single
    // comparison checks nesting and order together.
    std::vector<std::string> seen;
    for (const TiXmlElement* group = root->FirstChildElement("group"); group;
         group = group->NextSiblingElement("group")) {
        seen.push_back(std::string("group ") + group->Attribute("name"));
        for (const TiXmlElement* texture = group->FirstChildElement("texture"); texture;
             texture = texture->NextSiblingElement("texture"))
            seen.push_back(texture->Attribute("path"));
    }
    const std::vector<std::string> expected = {"group alpha", "fx/a1.png", "fx/a2.png", "fx/b1.png",
                                               "group beta",  "fx/b1.png"};
    EXPECT_EQ(expected, seen);
}

TEST_F(ResourceManagerTest, ReleaseAllTexturesReleasesTheUploadedOnes) {
    Load(R"(<Resources><Textures upload="false"><texture id="a" path="a.png"/><texture id="b" path="b.png"/>
        </Textures></Resources>)");
    // Only "b" is uploaded, so the release of everything must leave "a" without a "down" event.
    manager().UploadResource("b");
    manager().ReleaseAllTextures();
    EXPECT_EQ(0, Uploaded("b"));
    EXPECT_EQ(0, events().Count("down a"));
}

// A clock that moves only when the test adds to it. At the 1000 ticks per second set below, 100
// ticks are 0.1 s.
std::atomic<std::int64_t> ticks{0};
std::int64_t ManualTicks() { return ticks.load(); }

// Time spent inside uploads is left out of the frame timer exactly once, also
// when a provider throws and when uploads nest.
TEST_F(ResourceManagerTest, AThrowingProviderLeavesTheLockFreeAndTheTimerRunning) {
    // The counter belongs to the class and not to one timer, so it has to be put back at the end
    // or later tests would run on this clock.
    Timer::SetCounter(&ManualTicks, 1000);
    ticks = 0;
    Timer timer;
    timer.Start();
    manager().SetFrameTimer(&timer);
    struct SlowFactory : RecordingFactory {
        void UploadTexture(Render::Texture* texture) override {
            // Time passes before the base call, which may throw, so the failed upload takes its
            // 0.1 s as well.
            ticks += 100;  // the upload takes 0.1 s
            RecordingFactory::UploadTexture(texture);
        }
    };
    auto slow = std::make_shared<SlowFactory>();
    slow->throwOnUpload = "bad";
    // Replaces the fixture's factory, so from here the events are in slow->recorder and events()
    // no longer sees them.
    manager().SetFactory(slow);
    files_test::LogCapture log;
    // Nested: the section holds the scope while each texture uploads in its own.
    Load(R"(<Resources><Textures group="G"><texture id="bad" path="bad.png"/><texture id="good" path="g.png"/>
        </Textures></Resources>)");
    EXPECT_EQ(1, slow->recorder.Count("up bad"));
    EXPECT_EQ(1, slow->recorder.Count("up good"));
    // The exception's text ends up in the log, and the section still goes on to upload "good".
    EXPECT_EQ(1, log.Count("no picture here"));
    manager().ReleaseGroup("G");
    manager().UploadGroup("G");  // "bad" counted as uploaded: both again
    EXPECT_EQ(2, slow->recorder.Count("up bad"));
    EXPECT_EQ(2, slow->recorder.Count("up good"));

    ticks += 5;
    // Four uploads took 400 ticks and only 5 passed outside them, so the timer must show 5 / 1000
    // = 0.005 s. Leaving an upload in, or taking the nested time out twice, would miss this value.
    EXPECT_NEAR(0.005f, timer.GetElapsedTime(), 1e-6f);
    // The lock is free for another thread.
    auto other = std::async(std::launch::async, [] {
        // The mutex is recursive, so trying it on the test's own thread would succeed even if that
        // thread still held it. Only another thread can tell.
        std::unique_lock<std::recursive_mutex> lock(Render::DecodeBufferLock(), std::try_to_lock);
        return lock.owns_lock();
    });
    EXPECT_TRUE(other.get());
    // The timer is a local that ends before the fixture's manager, so the manager must drop its
    // pointer first.
    manager().SetFrameTimer(nullptr);
    Timer::SetCounter(nullptr, 0);
}

}  // namespace
