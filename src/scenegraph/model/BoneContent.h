#pragma once
// One bone of a skinned mesh: the node that moves it and the offset and
// weights, which a bone and its clones share.

#include <memory>
#include <utility>
#include <vector>

#include "foundation/Matrix.h"

namespace SceneGraph {

class SceneNode;

class BoneContent {
public:
    struct Content {
        math::Matrix offset;
        std::vector<std::pair<int, float>> weights;
    };

    BoneContent() : content_(std::make_shared<Content>()) {}
    explicit BoneContent(std::shared_ptr<Content> content) : content_(std::move(content)) {}
    virtual ~BoneContent() = default;

    // The same node link over the same shared content.
    virtual std::shared_ptr<BoneContent> Clone() const { return std::make_shared<BoneContent>(*this); }

    std::shared_ptr<SceneNode> GetNode() const { return node_.lock(); }
    void SetNode(const std::shared_ptr<SceneNode>& node) { node_ = node; }
    const math::Matrix& GetOffset() const { return content_->offset; }
    void SetOffset(const math::Matrix& offset) { content_->offset = offset; }
    const std::vector<std::pair<int, float>>& GetWeights() const { return content_->weights; }
    void AddWeight(int vertex, float weight) { content_->weights.emplace_back(vertex, weight); }

private:
    std::weak_ptr<SceneNode> node_;
    std::shared_ptr<Content> content_;
};

}  // namespace SceneGraph
