// Which binds upload what, and when a bind changes nothing.
#include <string>
#include <vector>

#include "render/DeviceHooks.h"
#include "texture_helpers.h"

namespace {

using Render::device;
using texturetest::MakeTexture;

class BindingTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Render::SetGroupUploadHook([this](const std::string& group) {
            groups_.push_back(group);
            if (uploadsInGroup_) uploadsInGroup_->Upload();
        });
    }
    void TearDown() override {
        Render::SetGroupUploadHook(nullptr);
        DeviceTest::TearDown();
    }
    static std::unique_ptr<Render::Texture> GroupTexture(const std::string& group) {
        auto texture = MakeTexture(2, 2, [](int, int) { return 0xFFFFFFFFu; });
        texture->group = group;
        return texture;
    }

    std::vector<std::string> groups_;
    Render::Texture* uploadsInGroup_ = nullptr;  // what the group upload uploads
};

TEST_F(BindingTest, UnloadedTextureUploadsItselfOrItsGroup) {
    auto own = GroupTexture("");
    own->Bind(0, 0);
    EXPECT_TRUE(own->uploaded);

    auto noLoad = GroupTexture("NoLoadGroup");
    noLoad->Bind(0, 0);
    EXPECT_TRUE(noLoad->uploaded);
    EXPECT_TRUE(groups_.empty());

    auto quest = GroupTexture("Quest");
    uploadsInGroup_ = quest.get();
    quest->Bind(0, 0);
    EXPECT_EQ(std::vector<std::string>{"Quest"}, groups_);
    EXPECT_TRUE(quest->uploaded);

    // The plain stage-0 bind asks for every named group, "NoLoadGroup" too.
    auto noLoadAgain = GroupTexture("NoLoadGroup");
    uploadsInGroup_ = noLoadAgain.get();
    device->BindTextureStage0(noLoadAgain.get());
    EXPECT_EQ((std::vector<std::string>{"Quest", "NoLoadGroup"}), groups_);
    EXPECT_TRUE(noLoadAgain->uploaded);
}

TEST_F(BindingTest, RepeatedBindChangesNothingUntilAnotherStageZeroBind) {
    auto waiting = GroupTexture("Common");  // the hook leaves it without upload
    waiting->Bind(0, 2);
    waiting->Bind(0, 2);
    EXPECT_EQ(1u, groups_.size());
    waiting->Bind(0, 0);  // another mode binds again
    EXPECT_EQ(2u, groups_.size());

    auto other = GroupTexture("");
    other->Bind(0, 0);  // clears the bound flag of the first
    waiting->Bind(0, 0);
    EXPECT_EQ(3u, groups_.size());
    EXPECT_TRUE(waiting->drawn);
    EXPECT_FALSE(other->bound);
    EXPECT_EQ(waiting.get(), device->GetBoundTexture());
}

// At stage 1 the repeat is skipped while the texture is bound at stage 0; a
// stage-0 bind in between makes the next stage-1 bind set it again.
TEST_F(BindingTest, RepeatedBindAtStageOneSetsItOnce) {
    auto waiting = GroupTexture("Common");  // every bind that sets it asks for the group
    waiting->Bind(0, 0);
    waiting->Bind(1, 2);
    waiting->Bind(1, 2);
    EXPECT_EQ(2u, groups_.size());
    waiting->Bind(0, 0);
    waiting->Bind(1, 2);
    EXPECT_EQ(4u, groups_.size());
}

TEST_F(BindingTest, WithoutTheHookAGroupedTextureUploadsItself) {
    Render::SetGroupUploadHook(nullptr);
    auto texture = GroupTexture("Common");
    texture->Bind(0, 0);
    EXPECT_TRUE(texture->uploaded);
}

}  // namespace
