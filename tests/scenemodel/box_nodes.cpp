// The bounding box and the node tree: transforms, names, search and cloning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scenegraph/model/BoundingBox.h"
#include "scenegraph/model/MeshNode.h"
#include "scenegraph/model/ModelNode.h"
#include "scenegraph/model/SceneNode.h"

namespace {

using SceneGraph::ModelNode;
using SceneGraph::SceneNode;
using V = math::Vector3;

// Checks box arithmetic against values worked out by hand, then builds small node trees and reads
// back world transforms, search results and clones. World transforms and bounds are read after
// Update, so a test that changes a local transform updates the model first. Matrices that went
// through a product or a decomposition are compared with a tolerance.
void ExpectMatrixNear(const math::Matrix& a, const math::Matrix& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << r << "," << c;
}

// Gives the node its parent but does not enter it among the parent's children; the caller must
// also call AddChild or AddNode, or searches from the parent will not find it.
std::shared_ptr<SceneNode> Node(const std::string& name, const std::shared_ptr<SceneNode>& parent = nullptr)
{
    return std::make_shared<SceneNode>(name, parent, std::weak_ptr<ModelNode>());
}

TEST(BoundingBox, GrowsByPointsAndBoxes)
{
    BoundingBox box;
    box.AddPoint(1, 2, 3);
    EXPECT_EQ(V(1, 2, 3), box.GetMin());
    box.AddPoint(V(-1, 5, 0));
    EXPECT_EQ(V(-1, 2, 0), box.GetMin());
    EXPECT_EQ(V(1, 5, 3), box.GetMax());
    EXPECT_EQ(V(0, 3.5f, 1.5f), box.GetCenter());
    EXPECT_FLOAT_EQ(2 * 3 * 3, box.GetVolume());
    // Edges count as inside: the max corner is contained, a box touching at that one corner
    // intersects, and a box contains its own equal.
    EXPECT_TRUE(box.Contains(V(1, 5, 3)));
    EXPECT_TRUE(box.Intersects(BoundingBox(V(1, 5, 3), V(4, 4, 4))));
    EXPECT_TRUE(box.Contains(BoundingBox(V(-1, 2, 0), V(1, 5, 3))));

    // An empty box's infinite corners make the box unbounded.
    box.AddBox(BoundingBox());
    const float inf = std::numeric_limits<float>::infinity();
    // The earlier extents, -1 to 1 in x, are lost, so an empty box must not be merged where the
    // size still matters.
    for (float c : {box.GetMin().x, box.GetMin().y, box.GetMin().z}) EXPECT_EQ(-inf, c);
    for (float c : {box.GetMax().x, box.GetMax().y, box.GetMax().z}) EXPECT_EQ(inf, c);
}

TEST(BoundingBox, RayCases)
{
    const BoundingBox unit(V(0, 0, 0), V(1, 1, 1));
    struct Case {
        V origin, direction;
        bool hit;
    } cases[] = {
        {V(-5, 0.5f, 0.5f), V(1, 0, 0), true},
        {V(-5, 0.5f, 0.5f), V(-1, 0, 0), false},
        {V(0.5f, 0.5f, 0.5f), V(0, -1, 0), true},  // strictly inside
        {V(0, 0.5f, 0.5f), V(1, 0, 0), true},      // on the min face, t = 0
        {V(1, 0.5f, 0.5f), V(1, 0, 0), false},     // on the max face, leaving
        {V(0.5f, 5, 0.5f), V(0, -2, 0), true},     // unnormalised, from above
    };
    // The message leaves out z because the cases share the same one: origin 0.5, direction 0.
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, unit.IntersectsRay(c.origin, c.direction))
            << c.origin.x << "," << c.origin.y << " dir " << c.direction.x << "," << c.direction.y;
}

TEST(SceneNode, ChildWorldIsChildTimesParent)
{
    auto root = std::make_shared<ModelNode>("root", std::weak_ptr<SceneNode>(), std::weak_ptr<ModelNode>());
    const math::Matrix t = math::Matrix::RotationY(0.5f) * math::Matrix::Translation(1, 2, 3);
    const math::Matrix c = math::Matrix::Scaling(2, 2, 2) * math::Matrix::Translation(0, 1, 0);
    root->SetLocalTransform(t);
    auto child = Node("child", root);
    child->SetLocalTransform(c);
    root->AddNode(child);
    // The child's origin goes to (0, 1, 0) by its own matrix and to (1, 3, 3) by the root's. The
    // second update must give the same matrix, so world transforms are rebuilt and do not
    // accumulate.
    root->Update(0.1f);
    ExpectMatrixNear(c * t, child->GetWorldTransform());
    const math::Matrix first = child->GetWorldTransform();
    root->Update(0.1f);
    ExpectMatrixNear(first, child->GetWorldTransform());

    // Decomposition round trip of the local transform.
    ExpectMatrixNear(c, math::Matrix::Compose(child->GetScaling(), child->GetRotation(), child->GetTranslation()));
}

TEST(SceneNode, NamesSearchAndDetach)
{
    auto root = Node("root");
    auto first = Node("same", root);
    EXPECT_TRUE(root->AddChild(first));
    EXPECT_FALSE(root->AddChild(Node("same", root)));
    EXPECT_EQ(first, root->FindNode("same"));
    EXPECT_EQ(1u, root->GetChildren().size());

    // "x" in two branches: the branch whose top sorts first wins, even deeper.
    auto b = Node("b", root);
    auto a = Node("a", root);
    // Added before a on purpose: a search in insertion order, or level by level, would meet the
    // shallow x under b first. The search goes by name and finishes a's whole branch before b.
    root->AddChild(b);
    root->AddChild(a);
    auto aMid = Node("amid", a);
    a->AddChild(aMid);
    auto deepX = Node("x", aMid);
    aMid->AddChild(deepX);
    auto shallowX = Node("x", b);
    b->AddChild(shallowX);
    EXPECT_EQ(deepX, root->FindNode("x"));
    EXPECT_EQ(nullptr, root->FindNode("none"));

    deepX->Detach();
    EXPECT_EQ(shallowX, root->FindNode("x"));
    EXPECT_EQ(nullptr, deepX->GetParent());
}

TEST(ModelNode, CloneIsIndependentAndShares)
{
    auto model = std::make_shared<ModelNode>("m", std::weak_ptr<SceneNode>(), std::weak_ptr<ModelNode>());
    auto top = Node("top", model);
    top->SetLocalTransform(math::Matrix::Translation(1, 0, 0));
    auto mesh = std::make_shared<SceneGraph::MeshNode>("mesh", top, std::weak_ptr<ModelNode>());
    mesh->SetLocalTransform(math::Matrix::Translation(0, 1, 0));
    top->AddChild(mesh);
    model->AddNode(top);
    // The mesh is now reachable by two routes but keeps top as its parent. Clone must map both
    // routes to one copied node, or the drawn mesh would not be the one the hierarchy moves.
    model->AddChild(mesh);  // the draw list
    model->Update(0);

    auto copy = std::static_pointer_cast<ModelNode>(model->Clone());
    auto copyTop = copy->FindNode("top");
    auto copyMesh = copy->FindNode("mesh");
    ASSERT_TRUE(copyTop && copyMesh);
    EXPECT_NE(top, copyTop);
    EXPECT_EQ(copyMesh, copy->GetChildren().at("mesh"));  // draw list and hierarchy share
    EXPECT_EQ(copyTop, copyMesh->GetParent());           // still moves with its own parent

    copyTop->SetLocalTransform(math::Matrix::Translation(5, 0, 0));
    model->Update(0);
    copy->Update(0);
    EXPECT_EQ(V(1, 1, 0), mesh->GetWorldTransform().GetTranslation());
    EXPECT_EQ(V(5, 1, 0), copyMesh->GetWorldTransform().GetTranslation());
}

TEST(ModelNode, EmptyRootKeepsEmptyBounds)
{
    auto model = std::make_shared<ModelNode>("m", std::weak_ptr<SceneNode>(), std::weak_ptr<ModelNode>());
    model->Update(0.5f);
    EXPECT_TRUE(std::isinf(model->GetBounds().GetMin().x));
    // The sign matters because isinf also accepts minus infinity, which is the min of an unbounded
    // box.
    EXPECT_GT(model->GetBounds().GetMin().x, 0.0f);
}

}  // namespace
