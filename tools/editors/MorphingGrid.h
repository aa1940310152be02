#pragma once
// One picture of a morph with its nodes and the triangulation both pictures
// share. The grid checks its mesh after every change of the edges and can
// build a Delaunay mesh of its nodes ("auto edges"). It reports focus and
// node clicks to the widget "MorphingEditor" of its layer.

#include <array>
#include <set>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IRect.h"
#include "gui/Widget.h"

namespace Render {
class Texture;
}

class MorphingGrid : public GUI::Widget {
public:
    struct Node {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float p = 0.0f, q = 0.0f;
    };
    struct Edge {
        int lo = 0, hi = 0;
        int first = -1, second = -1;  // adjacent triangles, -1 for none
    };
    struct Triangle {
        std::array<int, 3> edges{};
    };
    using Key = std::array<int, 3>;

    static constexpr float kTiny = 0.0001f;
    static constexpr float kNear = 9.0f;  // squared distance of "the same place"

    MorphingGrid(const std::string& name, const TiXmlElement* xml);
    ~MorphingGrid() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void MouseWheel(int delta) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    void SetFocus(bool focused);
    bool IsFocused() const { return focused_; }
    void SetTexture(const std::string& id);
    const std::string& GetTextureId() const { return textureId_; }
    void SetImageSize(int w, int h);
    void AddCornerNodes();
    void CopyFrom(MorphingGrid& source);
    bool Validate();
    void BuildTriangles();
    void AddNode(const Node& node);
    void DeleteNode(int index);
    void ConnectNodes(int a, int b);
    void DisconnectNodes(int a, int b);
    bool RemoveEdge(int a, int b);
    void SplitEdge(int x, int y, int n);
    bool SegmentsCross(int a, int b, int c, int d) const;
    void AutoEdges();
    void Subdivide(int a, int b, int c, std::vector<int>& candidates);
    void FlipToDelaunay();
    bool KeepsDelaunay(int p, int q1, int q2, int c) const;
    void Zoom(float factor);
    void Pan(float dx, float dy);
    void ClampView();
    FPoint ScreenToImage(const FPoint& point) const;
    FPoint ImageToScreen(float x, float y) const;
    int FindNearestNode(float x, float y, float limit) const;
    void SetMode(int mode);
    void ClearEdges();
    void ClearNodes();
    bool IsNearBorder(float x, float y) const;

    // What the editor reads and loads.
    std::vector<Node>& Nodes() { return nodes_; }
    const std::vector<Node>& Nodes() const { return nodes_; }
    std::vector<Edge>& Edges() { return edges_; }
    const std::vector<Edge>& Edges() const { return edges_; }
    const std::set<Key>& TriangleKeys() const { return keys_; }
    const std::vector<Triangle>& Triangles() const { return triangles_; }
    bool IsValid() const { return valid_; }
    int GetMode() const { return mode_; }
    int GetSelection() const { return selection_; }
    void SetSelection(int index) { selection_ = index; }
    int GetHighlight() const { return highlight_; }
    void SetHighlight(int index) { highlight_ = index; }
    void SetNodeColor(std::uint32_t argb) { nodeColor_ = argb; }
    std::uint32_t GetNodeColor() const { return nodeColor_; }
    const IRect& ClientRect() const { return client_; }
    const IRect& PictureRect() const { return picture_; }
    int ImageWidth() const { return texWidth_; }
    int ImageHeight() const { return texHeight_; }
    float GetZoom() const { return zoom_; }
    const FPoint& GetViewCentre() const { return centre_; }
    void ResetView();
    float GetScale() const { return scale_; }
    // Appends an edge as (smaller, larger).
    void AppendEdge(int a, int b);
    // The node of the triangle that is not an end of the edge.
    int ThirdNode(int triangle, const Edge& edge) const;

    static const char* ModeName(int mode);
    // The resource manager's name of a texture id: without one leading '#'.
    static std::string TextureName(const std::string& id);

private:
    struct FanEntry {
        int lo, hi;
        bool positive;
    };

    float Cross(int origin, int a, int b) const;
    FPoint Corner(int k) const;
    void SendToEditor(const Message& message);
    void AddTriangle(int a, int b, int c, const std::vector<int>& edgeOf);
    void DrawNodes();

    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::vector<Triangle> triangles_;
    std::set<Key> keys_;
    bool valid_ = false;
    int mode_ = 5;
    IRect client_;
    IRect picture_;
    int texWidth_ = 0, texHeight_ = 0;
    float scale_ = 1.0f;
    Render::Texture* texture_ = nullptr;
    std::string textureId_;
    float uExtent_ = 1.0f, vExtent_ = 1.0f;
    FPoint centre_{0.5f, 0.5f};
    float zoom_ = 1.0f;
    bool focused_ = false;
    int selection_ = -1;
    int highlight_ = -1;
    std::uint32_t nodeColor_ = 0xFF00FF00u;
    bool dragging_ = false;
    bool held_ = false;  // a press inside the picture is held
    float pressTimer_ = 0.0f;
    FPoint pressPoint_{0.0f, 0.0f};
    int picked_ = -1;
    Node snapshot_;
    FPoint cursorTexel_{0.0f, 0.0f};
    std::vector<FanEntry> fan_;
    float labelTimer_ = 0.0f;
};
