#pragma once
// A small cloth: mass points joined by springs, moved by Verlet steps under the
// global gravity and wind and relaxed a fixed number of passes; nodes can be
// pinned to an anchor or kept on one side of a plane. With a texture it draws
// as textured triangles whose corners follow the nodes.

#include <memory>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Vector3.h"

class VertexBuffer;

namespace Render {
class Texture;
}

// Shared by every mesh. The faerie code overwrites ClothWind for gusts and
// goes back to ClothDefaultWind.
extern math::Vector3 ClothGravity;
extern math::Vector3 ClothWind;
extern math::Vector3 ClothDefaultWind;
extern bool SpringDebugDraw;

// The script functions' effects: gravity; the default wind, then the wind.
void SetClothGravity(const math::Vector3& gravity);
void SetClothDefaultWind(const math::Vector3& wind);

// The frame rate that paces the steps: the running application's, else the
// value set here (tests), 0 at start.
int ClothFrameRate();
void SetClothFrameRateOverride(int fps);  // < 0: none

class SpringMesh {
public:
    enum NodeState : int { Free = 0, Restricted = 1, Fixed = 2 };

    struct Node {
        math::Vector3 position;
        math::Vector3 previous;
        math::Vector3 anchor;
        math::Vector3 normal;
        float u = 0.0f;
        float v = 0.0f;
        float mass = 1.0f;
        NodeState state = Free;
    };

    struct Spring {
        int a = 0;
        int b = 0;
        float restLength = 0.0f;
        bool separator = false;
        float stiffness = 0.0f;
    };

    // Springs may grow the node array up to this many nodes.
    static constexpr int MaxNodes = 4096;

    SpringMesh() = default;
    explicit SpringMesh(const rapidxml::xml_node<>* element);
    SpringMesh(const SpringMesh& other);
    SpringMesh& operator=(const SpringMesh&) = delete;
    ~SpringMesh();

    void SetNodeAnchor(int index, const math::Vector3& point);
    void SetNodeNormal(int index, const math::Vector3& normal);

    void Update();
    void Integrate();
    void Relax();
    void Draw();

    std::vector<Node>& Nodes() { return nodes_; }
    const std::vector<Node>& Nodes() const { return nodes_; }
    std::vector<Spring>& Springs() { return springs_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    Render::Texture* GetTexture() const { return texture_; }
    const VertexBuffer* GetVertexBuffer() const { return buffer_.get(); }

    float fluidity = 1.0f;
    float inverseDensity = 1.0f;
    int relaxations = 2;
    int countdown = 0;

private:
    void FillVertexPositions();

    std::vector<Node> nodes_;
    std::vector<Spring> springs_;
    std::vector<int> triangles_;  // three node indices per triangle
    Render::Texture* texture_ = nullptr;
    std::unique_ptr<VertexBuffer> buffer_;
};
