/*
 * Holds, edits and draws a triangle mesh laid over a picture. Nodes are in texels, edges are pairs
 * of node indices, and triangles_ and keys_ are derived from the edges by BuildTriangles; Validate
 * calls it and sets valid_. Code that changes edges or renumbers nodes must therefore end with one
 * of those two. MouseDown picks a node, MouseMove drags it, and MouseUp decides whether the press
 * was a click and runs the edit of the current mode. Focus changes and clicks go straight to the
 * "MorphingEditor" widget, which may call back into a grid before the sender returns.
 */
#include "tools/editors/MorphingGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

// Up to this press time a release counts as a click and a move does not drag yet.
constexpr float kClickTime = 0.2f;
constexpr float kLabelTime = 0.8f;

float CrossZ(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// Values smaller than kTiny count as zero, so a point that rounding has put slightly off a line is
// still treated as lying on it.
int SignWithin(float value)
{
    if (std::fabs(value) < MorphingGrid::kTiny)
        return 0;
    return value > 0.0f ? 1 : -1;
}

// n / d strictly between 0 and bound, without forming the quotient.
bool QuotientBetween(float n, float d, float bound)
{
    // With equal signs the quotient is positive, and comparing n with bound times d avoids the
    // division. A zero d fails the sign test, so it gives false.
    const bool sameSign = (n > 0.0f && d > 0.0f) || (n < 0.0f && d < 0.0f);
    return sameSign && std::fabs(n) < bound * std::fabs(d);
}

// One key for an edge in either direction: nodes 5 and 2 give the same key as 2 and 5, with 2 in
// the high half and 5 in the low half. Indices must not be negative.
long long PairKey(int a, int b)
{
    const int lo = std::min(a, b), hi = std::max(a, b);
    return (static_cast<long long>(lo) << 32) | static_cast<unsigned>(hi);
}

// The distance stays squared, so kNear and the limit given to FindNearestNode are squared
// distances too.
float Dist2(const MorphingGrid::Node& n, float x, float y)
{
    const float dx = n.x - x, dy = n.y - y;
    return dx * dx + dy * dy;
}

// Text beyond 95 characters is cut off by snprintf, never written past the buffer.
std::string Format(const char* format, float a, float b)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(a), static_cast<double>(b));
    return buffer;
}

}  // namespace

// The size is set from the client area before the texture is tried, so a grid whose texture fails
// still has a picture area. The corner nodes come last because they lie at the corners of the
// final size.
MorphingGrid::MorphingGrid(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    const TiXmlElement* rect = xml ? xml->FirstChildElement("clientrect") : nullptr;
    if (rect)
        client_ = IRect(Xml::ReadInt(rect, "x"), Xml::ReadInt(rect, "y"), Xml::ReadInt(rect, "width"),
                        Xml::ReadInt(rect, "height"));
    client_.x = ClampToLayout(client_.x);
    client_.y = ClampToLayout(client_.y);
    // The picture keeps a margin of 10 pixels on each side.
    if (client_.width <= 20 || client_.height <= 20) {
        LogError("MorphingGrid " + name + ": a client side of 20 pixels or less is taken as 21");
        client_.width = std::max(client_.width, 21);
        client_.height = std::max(client_.height, 21);
    }
    client_.width = std::min(client_.width, kLayoutLimit);
    client_.height = std::min(client_.height, kLayoutLimit);
    SetImageSize(client_.width - 20, client_.height - 20);
    const TiXmlElement* background = xml ? xml->FirstChildElement("background") : nullptr;
    if (background && Xml::HasAttr(background, "texture"))
        SetTexture(Xml::ReadString(background, "texture"));
    AddCornerNodes();
    mode_ = 5;
    selection_ = -1;
}

MorphingGrid::~MorphingGrid() = default;

// A leading '#' belongs to the id but not to the resource name: "#a" is looked up as "a".
// textureId_ keeps the full id, and that is what gets saved.
std::string MorphingGrid::TextureName(const std::string& id)
{
    return !id.empty() && id[0] == '#' ? id.substr(1) : id;
}

// The order of the names follows the mode numbers used by SetMode and the mouse handlers; a number
// outside 0 to 5 gives an empty text.
const char* MorphingGrid::ModeName(int mode)
{
    static const char* const names[] = {"adding nodes", "removing nodes", "adding edges",
                                        "erasing edges", "moving nodes", "viewing"};
    return mode >= 0 && mode <= 5 ? names[mode] : "";
}

// Walks around the picture from (0, 0), so corners k and k + 1 always share a side, and the mask
// wraps 4 back to 0. The last texel is size - 1, so a picture 100 wide has its right corners at x
// = 99.
FPoint MorphingGrid::Corner(int k) const
{
    const float right = static_cast<float>(texWidth_ - 1), top = static_cast<float>(texHeight_ - 1);
    switch (k & 3) {
    case 0: return FPoint(0.0f, 0.0f);
    case 1: return FPoint(right, 0.0f);
    case 2: return FPoint(right, top);
    default: return FPoint(0.0f, top);
    }
}

// Twice the signed area of the triangle origin, a, b. Origin (0, 0), a (1, 0) and b (0, 1) give
// +1, and swapping a and b gives -1; the sign tells on which side b lies.
float MorphingGrid::Cross(int origin, int a, int b) const
{
    const Node& o = nodes_[origin];
    return CrossZ(nodes_[a].x - o.x, nodes_[a].y - o.y, nodes_[b].x - o.x, nodes_[b].y - o.y);
}

void MorphingGrid::SendToEditor(const Message& message)
{
    Layer* layer = Core::gui.getLayer(GetLayerName());
    GUI::Widget* editor = layer ? layer->getWidget("MorphingEditor") : nullptr;
    if (editor && editor != this)
        editor->AcceptMessage(message);
}

// The flag is set before the message goes out because the editor asks IsFocused while it handles
// it.
void MorphingGrid::SetFocus(bool focused)
{
    focused_ = focused;
    SendToEditor(Message("focus changed", GetName()));
}

// The view is reset before the size is examined, so it happens for a texture that cannot be used
// as well. In that case the picture area, the scale and the nodes stay as they were.
void MorphingGrid::SetTexture(const std::string& id)
{
    textureId_ = id;
    const std::string plain = TextureName(id);
    texture_ = plain.empty() ? nullptr : Core::resourceManager.GetTexture(plain);
    // A size of 0 means the texture has not been loaded yet; the upload is expected to fill it in
    // before the size is read below.
    if (texture_ && (texture_->width == 0 || texture_->height == 0))
        Core::resourceManager.UploadResource(plain);
    centre_ = FPoint(0.5f, 0.5f);
    zoom_ = 1.0f;
    if (!texture_ || texture_->width <= 0 || texture_->height <= 0) {
        LogError("MorphingGrid " + GetName() + ": the texture \"" + id + "\" has no size; the grid keeps its size");
        uExtent_ = vExtent_ = 1.0f;
        return;
    }
    // The share of the allocated texture that the picture covers: 200 of 256 gives 0.78125. Draw
    // multiplies its texture coordinates by it, so the unused rest does not show.
    uExtent_ = texture_->allocatedWidth > 0 ? static_cast<float>(texture_->width) / texture_->allocatedWidth : 1.0f;
    vExtent_ = texture_->allocatedHeight > 0 ? static_cast<float>(texture_->height) / texture_->allocatedHeight : 1.0f;
    SetImageSize(texture_->width, texture_->height);
}

void MorphingGrid::SetImageSize(int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    // The smaller ratio keeps the whole picture inside the margins. A client of 220 x 120 and a
    // picture of 400 x 100 give min(0.5, 1) = 0.5, so it is drawn 200 x 50, centred at offsets 10
    // and 35.
    const float s = std::min(static_cast<float>(client_.width - 20) / w, static_cast<float>(client_.height - 20) / h);
    scale_ = s;
    const int pw = static_cast<int>(s * w), ph = static_cast<int>(s * h);
    picture_ = IRect(client_.x + (client_.width - pw) / 2, client_.y + (client_.height - ph) / 2, pw, ph);
    const int oldW = texWidth_, oldH = texHeight_;
    texWidth_ = w;
    texHeight_ = h;
    // Nodes keep their relative place when the size changes. From width 100 to 50, x = 99 becomes
    // 49.5 and is clamped to 49, the last texel.
    if (oldW != 0 && oldH != 0 && !nodes_.empty()) {
        for (Node& n : nodes_) {
            n.x = math::Clamp(0.0f, static_cast<float>(w - 1), n.x * (static_cast<float>(w) / oldW));
            n.y = math::Clamp(0.0f, static_cast<float>(h - 1), n.y * (static_cast<float>(h) / oldH));
        }
        // Scaling can leave a corner node slightly off, so nodes close to a corner are put exactly
        // on it. They become fresh nodes, which resets p and q. Corner reads the new size, so this
        // has to follow its assignment.
        for (int k = 0; k < 4; ++k) {
            const FPoint c = Corner(k);
            for (Node& n : nodes_)
                if (Dist2(n, c.x, c.y) < kNear) {
                    n = Node();
                    n.x = c.x;
                    n.y = c.y;
                }
        }
    }
}

// Appends without looking for corners already present; the new nodes have no edges, so the mesh
// counts as invalid until it is checked again.
void MorphingGrid::AddCornerNodes()
{
    for (int k = 0; k < 4; ++k) {
        Node n;
        n.x = Corner(k).x;
        n.y = Corner(k).y;
        nodes_.push_back(n);
    }
    valid_ = false;
}

void MorphingGrid::ResetView()
{
    centre_ = FPoint(0.5f, 0.5f);
    zoom_ = 1.0f;
}

// The added 0.5 puts a node at the centre of its texel. In the full view, with centre 0.5 and zoom
// 1, the formula shrinks to picture_ + scale_ * (x + 0.5).
FPoint MorphingGrid::ImageToScreen(float x, float y) const
{
    const float w = static_cast<float>(texWidth_), h = static_cast<float>(texHeight_);
    return FPoint(picture_.x + scale_ * ((x + 0.5f - centre_.x * w) / zoom_ + w / 2.0f),
                  picture_.y + scale_ * ((y + 0.5f - centre_.y * h) / zoom_ + h / 2.0f));
}

// Undoes zoom and pan but stays in screen units: the result is where the point would lie in the
// full view, and callers still subtract picture_ and divide by scale_. With the picture at 10,
// width 200, zoom 0.5 and centre 0.5, screen x = 10 gives 10 - 50 + 100 = 60.
FPoint MorphingGrid::ScreenToImage(const FPoint& point) const
{
    const float X0 = static_cast<float>(picture_.x), Y0 = static_cast<float>(picture_.y);
    const float W = static_cast<float>(picture_.width), H = static_cast<float>(picture_.height);
    return FPoint(X0 + (point.x - W / 2.0f - X0) * zoom_ + W * centre_.x,
                  Y0 + (point.y - H / 2.0f - Y0) * zoom_ + H * centre_.y);
}

// A node must be strictly nearer than `limit`, a squared distance; otherwise the result is -1.
// Between equally near nodes the lower index wins.
int MorphingGrid::FindNearestNode(float x, float y, float limit) const
{
    int best = -1;
    float bestDistance = limit;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const float d = Dist2(nodes_[i], x, y);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool MorphingGrid::IsNearBorder(float x, float y) const
{
    return x < kTiny || y < kTiny || x > texWidth_ - 1 - kTiny || y > texHeight_ - 1 - kTiny;
}

void MorphingGrid::SetMode(int mode)
{
    mode_ = mode;
    selection_ = -1;
}

void MorphingGrid::ClearEdges()
{
    edges_.clear();
    Validate();
}

void MorphingGrid::ClearNodes()
{
    selection_ = -1;
    nodes_.clear();
    Validate();
}

// Stores the smaller index first, an order other methods rely on when they compare edges. It
// neither checks for duplicates nor rebuilds the triangles; that is up to the caller.
void MorphingGrid::AppendEdge(int a, int b)
{
    Edge e;
    e.lo = std::min(a, b);
    e.hi = std::max(a, b);
    edges_.push_back(e);
}

// Removes duplicates of the edge as well and reports whether there was one, so callers can skip
// work when nothing changed.
bool MorphingGrid::RemoveEdge(int a, int b)
{
    const std::size_t before = edges_.size();
    edges_.erase(std::remove_if(edges_.begin(), edges_.end(),
                                [a, b](const Edge& e) { return (e.lo == a && e.hi == b) || (e.lo == b && e.hi == a); }),
                 edges_.end());
    return edges_.size() != before;
}

// Two triangles that share the edge may both ask for the split. The second call finds the edge
// gone and adds nothing, so the halves are not doubled.
void MorphingGrid::SplitEdge(int x, int y, int n)
{
    if (RemoveEdge(x, y)) {
        AppendEdge(x, n);
        AppendEdge(y, n);
    }
}

// Tells whether edges a-b and c-d meet other than at a shared end. With A + t r = C + u v, both t
// and u must lie strictly between 0 and 1; a common node puts them at 0 or 1, so neighbouring
// edges do not count as crossing.
bool MorphingGrid::SegmentsCross(int a, int b, int c, int d) const
{
    const Node &A = nodes_[a], &B = nodes_[b], &C = nodes_[c], &D = nodes_[d];
    const float rx = B.x - A.x, ry = B.y - A.y, vx = D.x - C.x, vy = D.y - C.y;
    const float k = CrossZ(rx, ry, vx, vy);
    const float cax = C.x - A.x, cay = C.y - A.y;
    // Parallel edges can only meet when they lie on one line. There they overlap if an end of one
    // falls strictly between the ends of the other, which makes the dot product negative. Two
    // identical edges pass as not crossing.
    if (std::fabs(k) < kTiny) {
        if (std::fabs(CrossZ(cax, cay, rx, ry)) >= kTiny)
            return false;
        auto inside = [](const Node& e, const Node& s0, const Node& s1) {
            return (e.x - s0.x) * (e.x - s1.x) + (e.y - s0.y) * (e.y - s1.y) < 0.0f;
        };
        return inside(C, A, B) || inside(D, A, B) || inside(A, C, D) || inside(B, C, D);
    }
    // t can be found from x alone only when rx is not close to zero. A vertical a-b takes the
    // other way below, which divides by vx; that cannot be zero there, as the edges would then be
    // parallel.
    if (std::fabs(rx) >= kTiny) {
        const float nu = CrossZ(cax, cay, rx, ry);
        if (!QuotientBetween(nu, k, 0.9999f))
            return false;
        // t = (u vx + C.x - A.x) / rx with u = nu / k.
        return QuotientBetween(nu * vx + cax * k, k * rx, 1.0f);
    }
    const float nt = CrossZ(cax, cay, vx, vy);
    if (!QuotientBetween(nt, k, 0.9999f))
        return false;
    // u = (t rx + A.x - C.x) / vx with t = nt / k.
    return QuotientBetween(nt * rx - cax * k, k * vx, 1.0f);
}

// Each triangle is met from several of its edges; the sorted key lets it in once. The given edges
// are linked back to it through first and second, and an edge that has both taken keeps them.
void MorphingGrid::AddTriangle(int a, int b, int c, const std::vector<int>& edgeOf)
{
    Key key{a, b, c};
    std::sort(key.begin(), key.end());
    if (!keys_.insert(key).second)
        return;
    Triangle t;
    t.edges = {edgeOf[0], edgeOf[1], edgeOf[2]};
    const int index = static_cast<int>(triangles_.size());
    triangles_.push_back(t);
    for (int e : t.edges) {
        Edge& edge = edges_[e];
        if (edge.first < 0)
            edge.first = index;
        else if (edge.second < 0)
            edge.second = index;
    }
}

// Rebuilds the triangles from the edges alone. For each edge it looks for a third node joined to
// both ends and takes at most one on each side. The links in the edges are reset first, as they
// hold indices into the old triangle list.
void MorphingGrid::BuildTriangles()
{
    triangles_.clear();
    keys_.clear();
    for (Edge& e : edges_)
        e.first = e.second = -1;
    std::vector<int> order(edges_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Sorting by node pair makes the result independent of the order in which the edges were
    // drawn.
    std::stable_sort(order.begin(), order.end(), [this](int l, int r) {
        return edges_[l].lo != edges_[r].lo ? edges_[l].lo < edges_[r].lo : edges_[l].hi < edges_[r].hi;
    });
    // Edges by node pair (the first of duplicates) and, per node, its edges in that order.
    std::unordered_map<long long, int> byPair;
    std::vector<std::vector<int>> touching(nodes_.size());
    for (int e : order) {
        const Edge& edge = edges_[e];
        // An edge with an index outside the nodes is left without triangles, and Validate then
        // counts it as an error.
        if (edge.lo < 0 || edge.hi < 0 || edge.lo >= static_cast<int>(nodes_.size()) ||
            edge.hi >= static_cast<int>(nodes_.size()))
            continue;
        byPair.emplace(PairKey(edge.lo, edge.hi), e);
        touching[edge.lo].push_back(e);
        touching[edge.hi].push_back(e);
    }
    for (int e : order) {
        const int lo = edges_[e].lo, hi = edges_[e].hi;
        if (lo < 0 || hi < 0 || lo >= static_cast<int>(nodes_.size()) || hi >= static_cast<int>(nodes_.size()))
            continue;
        int bestPos = -1, bestNeg = -1;
        float zPos = 0.0f, zNeg = 0.0f;
        int posEdges[2] = {-1, -1}, negEdges[2] = {-1, -1};
        for (int other : touching[lo]) {
            if (other == e)
                continue;
            const int t = edges_[other].lo == lo ? edges_[other].hi : edges_[other].lo;
            if (t == hi || t == lo)
                continue;
            const auto closing = byPair.find(PairKey(hi, t));
            if (closing == byPair.end())
                continue;
            // The smallest area on each side wins, so a triangle that encloses others is passed
            // over. For A (0, 0), B (6, 0), C (0, 6) and D (2, 2), all joined, edge AB gets 12 for
            // D and 36 for C and takes D.
            const float z = Cross(lo, hi, t);
            if (z > 0.0f) {
                if (bestPos < 0 || z < zPos) {
                    bestPos = t;
                    zPos = z;
                    posEdges[0] = other;
                    posEdges[1] = closing->second;
                }
            } else if (bestNeg < 0 || -z < zNeg) {
                bestNeg = t;
                zNeg = -z;
                negEdges[0] = other;
                negEdges[1] = closing->second;
            }
        }
        if (bestPos >= 0)
            AddTriangle(lo, hi, bestPos, {e, posEdges[0], posEdges[1]});
        if (bestNeg >= 0)
            AddTriangle(lo, hi, bestNeg, {e, negEdges[0], negEdges[1]});
    }
}

// The first node of the triangle that is not an end of the edge, or -1 if its edges hold no such
// node.
int MorphingGrid::ThirdNode(int triangle, const Edge& edge) const
{
    for (int e : triangles_[triangle].edges)
        for (int n : {edges_[e].lo, edges_[e].hi})
            if (n != edge.lo && n != edge.hi)
                return n;
    return -1;
}

// Rebuilds the triangles, then checks each edge: it must have a triangle, and if it has two, their
// third nodes must lie on opposite sides. Edges with one triangle are counted as the boundary.
bool MorphingGrid::Validate()
{
    BuildTriangles();
    int errors = 0, boundary = 0;
    for (const Edge& e : edges_) {
        if (e.first < 0) {
            ++errors;
        } else if (e.second < 0) {
            ++boundary;
        } else {
            const int a = ThirdNode(e.first, e), b = ThirdNode(e.second, e);
            if (a < 0 || b < 0 || Cross(e.lo, e.hi, a) * Cross(e.lo, e.hi, b) > 0.0f)
                ++errors;
        }
    }
    const int n = static_cast<int>(nodes_.size()), m = static_cast<int>(edges_.size());
    // In a full triangulation 3 * nodes - edges equals boundary edges + 3. Four corners, four
    // sides and a diagonal give 12 - 5 = 7 = 4 + 3. A fifth node without edges gives 15 - 5 = 10
    // and fails, though no single edge shows an error.
    valid_ = n > 2 && errors == 0 && 3 * n - m == boundary + 3;
    return valid_;
}

// Works in the adding mode only. A node within kTiny of a side is put exactly on it, and the mesh
// is invalid until the node is connected.
void MorphingGrid::AddNode(const Node& node)
{
    if (mode_ != 0)
        return;
    Node n = node;
    const float right = static_cast<float>(texWidth_ - 1), top = static_cast<float>(texHeight_ - 1);
    if (n.x < kTiny)
        n.x = 0.0f;
    else if (n.x > right - kTiny)
        n.x = right;
    if (n.y < kTiny)
        n.y = 0.0f;
    else if (n.y > top - kTiny)
        n.y = top;
    nodes_.push_back(n);
    valid_ = false;
}

// Edges of the node go first; then every index above it moves down by one to match the shortened
// list. After deleting node 2, edge 1-4 becomes 1-3.
void MorphingGrid::DeleteNode(int index)
{
    if (mode_ != 1 || index < 0 || index >= static_cast<int>(nodes_.size()))
        return;
    edges_.erase(std::remove_if(edges_.begin(), edges_.end(),
                                [index](const Edge& e) { return e.lo == index || e.hi == index; }),
                 edges_.end());
    for (Edge& e : edges_) {
        if (e.lo > index)
            --e.lo;
        if (e.hi > index)
            --e.hi;
    }
    nodes_.erase(nodes_.begin() + index);
    Validate();
}

// The selection is dropped before any check, so a refused pair also starts the next connection
// afresh. Picking the same node twice is thus a way to cancel.
void MorphingGrid::ConnectNodes(int a, int b)
{
    if (mode_ != 2)
        return;
    selection_ = -1;
    const int count = static_cast<int>(nodes_.size());
    if (a == b || a < 0 || b < 0 || a >= count || b >= count)
        return;
    const int lo = std::min(a, b), hi = std::max(a, b);
    // Duplicates need their own test because SegmentsCross reports no crossing for two identical
    // edges.
    for (const Edge& e : edges_)
        if (e.lo == lo && e.hi == hi)
            return;
    for (const Edge& e : edges_)
        if (SegmentsCross(lo, hi, e.lo, e.hi))
            return;
    AppendEdge(lo, hi);
    Validate();
}

void MorphingGrid::DisconnectNodes(int a, int b)
{
    if (mode_ != 3)
        return;
    selection_ = -1;
    if (a == b)
        return;
    if (RemoveEdge(a, b))
        Validate();
}

// Throws the edges away and triangulates the nodes again: a fan from the node nearest the middle
// to the corners, subdivision by the remaining nodes, then flips towards better shaped triangles.
// With only the corners present no edges are made.
void MorphingGrid::AutoEdges()
{
    if (mode_ == 5)
        return;
    edges_.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        for (std::size_t j = nodes_.size(); j-- > i + 1;)
            if (Dist2(nodes_[j], nodes_[i].x, nodes_[i].y) < kNear)
                nodes_.erase(nodes_.begin() + static_cast<long>(j));
    int corner[4] = {-1, -1, -1, -1};
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (Dist2(nodes_[i], Corner(k).x, Corner(k).y) < kNear)
                corner[k] = static_cast<int>(i);
    for (int k = 0; k < 4; ++k) {
        Node n;
        n.x = Corner(k).x;
        n.y = Corner(k).y;
        // A missing corner is appended, and one that is only near is set to the exact place, which
        // also resets its p and q.
        if (corner[k] < 0) {
            corner[k] = static_cast<int>(nodes_.size());
            nodes_.push_back(n);
        } else {
            nodes_[corner[k]] = n;
        }
    }
    auto nearCorner = [this](int i) {
        for (int k = 0; k < 4; ++k)
            if (Dist2(nodes_[i], Corner(k).x, Corner(k).y) < kNear)
                return true;
        return false;
    };
    const int d = FindNearestNode(texWidth_ * 0.5f, texHeight_ * 0.5f, INFINITY);
    if (d >= 0 && !nearCorner(d)) {
        std::vector<int> candidates;
        for (int i = 0; i < static_cast<int>(nodes_.size()); ++i)
            if (i != d && !nearCorner(i))
                candidates.push_back(i);
        // Joins the middle node to each corner and the corners to their neighbours, which gives
        // the four triangles subdivided below.
        for (int k = 0; k < 4; ++k) {
            AppendEdge(corner[k], d);
            AppendEdge(corner[k], corner[(k + 1) % 4]);
        }
        for (int k = 0; k < 4; ++k) {
            const int h = corner[k], g = corner[(k + 1) % 4];
            const Node &D = nodes_[d], &H = nodes_[h], &G = nodes_[g];
            // When the middle node lies on the side h-g, the triangle is flat. The edges from the
            // node to h and g already form that side, so the long edge is removed.
            if (std::fabs(CrossZ(D.x - H.x, D.y - H.y, D.x - G.x, D.y - G.y)) < kTiny)
                RemoveEdge(h, g);
            else
                Subdivide(d, h, g, candidates);
        }
    }
    // Validate has to come first: the flips walk the triangle links that it builds.
    Validate();
    FlipToDelaunay();
}

// Splits triangle a, b, c at the first candidate inside it or on its side, then does the same to
// the parts with the rest. A flat triangle ends the recursion.
void MorphingGrid::Subdivide(int a, int b, int c, std::vector<int>& candidates)
{
    if (std::fabs(Cross(a, b, c)) < kTiny)
        return;
    int split = -1;
    std::vector<int> sub;
    std::vector<std::array<int, 3>> parts;
    for (std::size_t i = 0; i < candidates.size();) {
        const int n = candidates[i];
        // The signs tell on which side of each edge the node lies. Three equal signs mean inside,
        // and one zero means it is on the line through that edge.
        const int sa = SignWithin(Cross(n, b, c));
        const int sb = SignWithin(Cross(n, c, a));
        const int sc = SignWithin(Cross(n, a, b));
        const int zeros = (sa == 0) + (sb == 0) + (sc == 0);
        // On the lines of two edges at once means at a corner of the triangle, so there is nothing
        // left to split and the candidate is dropped.
        if (zeros >= 2) {
            candidates.erase(candidates.begin() + static_cast<long>(i));
            continue;
        }
        if (zeros == 0 && sa == sb && sb == sc) {
            if (split < 0) {
                split = n;
                AppendEdge(a, n);
                AppendEdge(b, n);
                AppendEdge(c, n);
                parts = {{a, n, b}, {b, n, c}, {c, n, a}};
            } else {
                sub.push_back(n);
            }
            // A node inside this triangle cannot lie in a neighbour, so it leaves the shared list;
            // if it did not cause the split it waits in `sub`.
            candidates.erase(candidates.begin() + static_cast<long>(i));
            continue;
        }
        // On the edge's line the other two signs decide. For a (0, 0), b (4, 0), c (0, 4), the
        // node (2, 2) has two positive signs and lies on b-c, while (6, -2) has opposite signs and
        // lies beyond b.
        if (zeros == 1) {
            int e1, e2, opposite;
            bool onEdge = false;
            if (sa == 0) {
                e1 = b, e2 = c, opposite = a, onEdge = sb == sc;
            } else if (sb == 0) {
                e1 = c, e2 = a, opposite = b, onEdge = sa == sc;
            } else {
                e1 = a, e2 = b, opposite = c, onEdge = sa == sb;
            }
            if (onEdge) {
                if (split < 0) {
                    split = n;
                    SplitEdge(e1, e2, n);
                    AppendEdge(opposite, n);
                    parts = {{e1, n, opposite}, {n, e2, opposite}};
                } else {
                    sub.push_back(n);
                }
            }
        }
        // A node on an edge stays in the list because the triangle across that edge must be split
        // at it too.
        ++i;
    }
    if (split >= 0)
        for (const auto& t : parts)
            Subdivide(t[0], t[1], t[2], sub);
}

// The edge q1-q2 may stay when the angles at p and c add up to 180 degrees or less; the sum
// returned has the sign of the sine of both together. Ends (-2, 0), (2, 0) with p (0, 1) and c (0,
// -1) give 4 * -3 + 4 * -3 = -24, so it is flipped. A square gives 0 and stays, which stops it
// from flipping back and forth.
bool MorphingGrid::KeepsDelaunay(int p, int q1, int q2, int c) const
{
    const Node &P = nodes_[p], &Q1 = nodes_[q1], &Q2 = nodes_[q2], &C = nodes_[c];
    const float sP = std::fabs(CrossZ(P.x - Q1.x, P.y - Q1.y, P.x - Q2.x, P.y - Q2.y));
    const float sC = std::fabs(CrossZ(C.x - Q1.x, C.y - Q1.y, C.x - Q2.x, C.y - Q2.y));
    const float cP = (P.x - Q1.x) * (P.x - Q2.x) + (P.y - Q1.y) * (P.y - Q2.y);
    const float cC = (C.x - Q1.x) * (C.x - Q2.x) + (C.y - Q1.y) * (C.y - Q2.y);
    return sC * cP + sP * cC >= 0.0f;
}

// Swaps the shared edge of two triangles for the other diagonal until a whole pass changes
// nothing. Triangles, edge links and keys are updated in place, so no rebuild is needed. The pass
// limit ends the loop should rounding keep it going.
void MorphingGrid::FlipToDelaunay()
{
    const std::size_t limit = 10 * std::max<std::size_t>(edges_.size(), 1);
    auto replaceRef = [this](int edge, int from, int to) {
        if (edges_[edge].first == from)
            edges_[edge].first = to;
        else if (edges_[edge].second == from)
            edges_[edge].second = to;
    };
    // The edge of the triangle, other than the flipped one, that touches the node.
    auto sideAt = [this](int triangle, int flipped, int node) {
        for (int e : triangles_[triangle].edges)
            if (e != flipped && (edges_[e].lo == node || edges_[e].hi == node))
                return e;
        return -1;
    };
    for (std::size_t pass = 0;; ++pass) {
        if (pass == limit) {
            LogError("MorphingGrid " + GetName() + ": the Delaunay flips stopped after " + IntToString(int(limit)) +
                     " passes");
            return;
        }
        bool flipped = false;
        for (std::size_t i = 0; i < edges_.size(); ++i) {
            Edge& e = edges_[i];
            if (e.first < 0 || e.second < 0)
                continue;
            // Copies are taken because the edge is overwritten below while its old ends are still
            // needed.
            const int t1 = e.first, t2 = e.second, lo = e.lo, hi = e.hi;
            const int g = ThirdNode(t1, e), j = ThirdNode(t2, e);
            if (g < 0 || j < 0 || g == j || KeepsDelaunay(g, hi, lo, j))
                continue;
            const int self = static_cast<int>(i);
            const int loG = sideAt(t1, self, lo), hiG = sideAt(t1, self, hi);
            const int loJ = sideAt(t2, self, lo), hiJ = sideAt(t2, self, hi);
            if (loG < 0 || hiG < 0 || loJ < 0 || hiJ < 0)
                continue;
            Key old1{lo, hi, g}, old2{lo, hi, j};
            std::sort(old1.begin(), old1.end());
            std::sort(old2.begin(), old2.end());
            keys_.erase(old1);
            keys_.erase(old2);
            e.lo = std::min(g, j);
            e.hi = std::max(g, j);
            // t1 becomes (G, J, lo), t2 becomes (G, J, hi).
            triangles_[t1].edges = {self, loG, loJ};
            triangles_[t2].edges = {self, hiG, hiJ};
            // Only these two sides change owner: the one from lo to J moves to t1 and the one from
            // hi to G to t2. The other two keep their triangle.
            replaceRef(loJ, t2, t1);
            replaceRef(hiG, t1, t2);
            Key new1{g, j, lo}, new2{g, j, hi};
            std::sort(new1.begin(), new1.end());
            std::sort(new2.begin(), new2.end());
            keys_.insert(new1);
            keys_.insert(new2);
            flipped = true;
        }
        if (!flipped)
            return;
    }
}

// Takes over nodes and edges with the same indices, which is what pairs the two grids, and scales
// the positions to this picture. Picks are cleared in both grids.
void MorphingGrid::CopyFrom(MorphingGrid& source)
{
    if (&source == this)
        return;
    edges_ = source.edges_;
    nodes_ = source.nodes_;
    // A source without a size cannot be scaled from: its nodes are taken as they are.
    if (source.texWidth_ > 0 && source.texHeight_ > 0) {
        const float sx = static_cast<float>(texWidth_) / source.texWidth_;
        const float sy = static_cast<float>(texHeight_) / source.texHeight_;
        for (Node& n : nodes_) {
            n.x *= sx;
            n.y *= sy;
            // From width 100 to 200 the corner x = 99 becomes 198, one short of 199. A node that
            // lands within kNear of a corner is therefore placed on it, with p and q reset.
            for (int k = 0; k < 4; ++k)
                if (Dist2(n, Corner(k).x, Corner(k).y) < kNear) {
                    n = Node();
                    n.x = Corner(k).x;
                    n.y = Corner(k).y;
                    break;
                }
        }
    }
    selection_ = highlight_ = -1;
    source.selection_ = source.highlight_ = -1;
    Validate();
}

// zoom_ is the share of the picture in view, so a factor below 1 enlarges. From the full view ten
// steps of 0.8 reach about 0.107; the next would fall below 0.1 and is ignored. A held button
// blocks it, as the press point belongs to the current view.
void MorphingGrid::Zoom(float factor)
{
    if (held_)
        return;
    const float zoom = zoom_ * factor;
    if (zoom > 0.1f) {
        zoom_ = zoom;
        ClampView();
    }
}

// The step is a share of the visible part, so a deeper zoom pans by less of the picture.
void MorphingGrid::Pan(float dx, float dy)
{
    if (held_)
        return;
    centre_.x += dx * zoom_;
    centre_.y += dy * zoom_;
    ClampView();
}

void MorphingGrid::ClampView()
{
    // Returning to exactly 1 matters because Draw compares zoom_ with 1 to decide on clipping, and
    // repeated factors may miss it slightly.
    if (zoom_ > 0.9999f) {
        zoom_ = 1.0f;
        centre_ = FPoint(0.5f, 0.5f);
        return;
    }
    const float half = zoom_ / 2.0f;
    // Keeps the visible part inside the picture: at zoom 0.5 a centre of 0.1 would start at -0.15,
    // so it is moved to 0.25.
    for (float* c : {&centre_.x, &centre_.y}) {
        if (*c - half < 0.0f)
            *c = half;
        if (*c + half > 1.0f)
            *c = 1.0f - half;
    }
}

// The first press on an unfocused grid only gives it the focus. Later ones record the press and
// the node under it for MouseMove and MouseUp, which do nothing unless held_ was set here.
bool MorphingGrid::MouseDown(const IPoint& p)
{
    held_ = dragging_ = false;
    if (!client_.Contains(p))
        return false;
    if (!focused_) {
        SetFocus(true);
        return true;
    }
    // Three extra pixels on each side let nodes on the border be caught from just outside the
    // picture.
    const IRect grown(picture_.x - 3, picture_.y - 3, picture_.width + 6, picture_.height + 6);
    if (mode_ == 5 || !grown.Contains(p))
        return true;
    held_ = true;
    pressTimer_ = 0.0f;
    pressPoint_ = ScreenToImage(FPoint(p));
    const float x0 = static_cast<float>(picture_.x), y0 = static_cast<float>(picture_.y);
    // Half a texel is taken off because nodes are drawn at the centre of their texel; the clamp
    // brings a press in the margin back onto the picture.
    cursorTexel_.x = (math::Clamp(x0, x0 + picture_.width - 1, pressPoint_.x - scale_ / 2.0f) - x0) / scale_;
    cursorTexel_.y = (math::Clamp(y0, y0 + picture_.height - 1, pressPoint_.y - scale_ / 2.0f) - y0) / scale_;
    // The limit is three screen pixels of the full view, as a squared distance in texels: at
    // scale_ 0.5 it is 36, or six texels.
    picked_ = FindNearestNode(cursorTexel_.x, cursorTexel_.y, 9.0f / (scale_ * scale_));
    fan_.clear();
    if (picked_ < 0)
        return true;
    SendToEditor(Message("node click", picked_));
    snapshot_ = nodes_[picked_];
    std::vector<int> neighbours;
    for (const Edge& e : edges_) {
        if (e.lo == picked_)
            neighbours.push_back(e.hi);
        else if (e.hi == picked_)
            neighbours.push_back(e.lo);
    }
    // Two neighbours that are joined form a triangle with the picked node. Its orientation is
    // stored with the lower index first, so MouseMove can tell when a drag would turn it over.
    for (std::size_t i = 0; i < neighbours.size(); ++i)
        for (std::size_t j = i + 1; j < neighbours.size(); ++j) {
            const int u = neighbours[i], v = neighbours[j];
            const bool joined = std::any_of(edges_.begin(), edges_.end(), [u, v](const Edge& e) {
                return (e.lo == u && e.hi == v) || (e.lo == v && e.hi == u);
            });
            if (!joined)
                continue;
            const int lo = std::min(u, v), hi = std::max(u, v);
            const float z = CrossZ(nodes_[lo].x - snapshot_.x, nodes_[lo].y - snapshot_.y, nodes_[hi].x - snapshot_.x,
                                   nodes_[hi].y - snapshot_.y);
            fan_.push_back({lo, hi, z > 0.0f});
        }
    return true;
}

void MorphingGrid::MouseMove(const IPoint& p)
{
    if (!held_ || mode_ != 4 || picked_ < 0 || picked_ >= static_cast<int>(nodes_.size()))
        return;
    const FPoint image = ScreenToImage(FPoint(p));
    // The exact opposite of the click test in MouseUp, so a short or unmoved press never shifts a
    // node.
    if ((image.x == pressPoint_.x && image.y == pressPoint_.y) || pressTimer_ <= kClickTime)
        return;
    dragging_ = true;
    Node candidate = nodes_[picked_];
    // Adding the node's offset from the press point keeps it from jumping to the cursor when the
    // drag begins.
    candidate.x = math::Clamp(0.0f, static_cast<float>(texWidth_ - 1),
                              (image.x - picture_.x) / scale_ - 0.5f + snapshot_.x - cursorTexel_.x);
    candidate.y = math::Clamp(0.0f, static_cast<float>(texHeight_ - 1),
                              (image.y - picture_.y) / scale_ - 0.5f + snapshot_.y - cursorTexel_.y);
    for (const FanEntry& f : fan_) {
        const float z = CrossZ(nodes_[f.lo].x - candidate.x, nodes_[f.lo].y - candidate.y,
                               nodes_[f.hi].x - candidate.x, nodes_[f.hi].y - candidate.y);
        // z is twice the area, so each triangle must keep at least 0.9 square texels and its
        // orientation. A step that breaks this is dropped whole and the node stays at its last
        // accepted place.
        if (std::fabs(z) < 1.8f || (z > 0.0f) != f.positive)
            return;
    }
    nodes_[picked_] = candidate;
}

void MorphingGrid::MouseUp(const IPoint& p)
{
    if (!held_)
        return;
    held_ = dragging_ = false;
    // Clears the highlight that the press set in the other grid; it is sent after drags as well as
    // clicks.
    SendToEditor(Message("node click", -1));
    const FPoint image = ScreenToImage(FPoint(p));
    // A long press that ends exactly where it began is still a click.
    const bool click = (image.x == pressPoint_.x && image.y == pressPoint_.y) || pressTimer_ <= kClickTime;
    if (!click)
        return;
    const int count = static_cast<int>(nodes_.size());
    const bool picked = picked_ >= 0 && picked_ < count;
    switch (mode_) {
    case 0:
        if (!picked) {
            Node n;
            n.x = cursorTexel_.x;
            n.y = cursorTexel_.y;
            AddNode(n);
        }
        break;
    case 1:
        if (picked)
            DeleteNode(picked_);
        break;
    case 2:
        // The first click selects and the second connects. ConnectNodes resets the selection
        // itself, even when it refuses the pair; DisconnectNodes does the same for mode 3.
        if (picked) {
            if (selection_ >= 0)
                ConnectNodes(picked_, selection_);
            else
                selection_ = picked_;
        }
        break;
    case 3:
        if (picked) {
            if (selection_ < 0)
                selection_ = picked_;
            else
                DisconnectNodes(picked_, selection_);
        }
        break;
    case 4:
        selection_ = picked ? picked_ : -1;
        // Starts the label as already run out, so p and q appear only once the wheel changes them.
        labelTimer_ = kLabelTime;
        break;
    default:
        break;
    }
}

// Changes q with shift and p without, by 0.05 a unit, for the selected node in the moving mode.
// Resetting the timer shows the new values for a while.
void MorphingGrid::MouseWheel(int delta)
{
    if (!focused_ || mode_ != 4 || selection_ < 0 || selection_ >= static_cast<int>(nodes_.size()))
        return;
    labelTimer_ = 0.0f;
    Node& n = nodes_[selection_];
    float& value = IsShiftDown() ? n.q : n.p;
    value += delta * 0.05f;
    // Steps of 0.05 do not add back to an exact zero, but drawing and saving test p and q against
    // zero exactly.
    if (std::fabs(value) < kTiny)
        value = 0.0f;
}

void MorphingGrid::Update(float dt)
{
    if (held_)
        pressTimer_ += dt;
    if (mode_ == 4 && selection_ >= 0 && labelTimer_ < kLabelTime)
        labelTimer_ += dt;
}

// The zoom factors cancel out, 0.8 * 1.25 = 1, so one step out undoes one step in unless the view
// is clamped. Unknown texts are ignored.
void MorphingGrid::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "add nodes")
        SetMode(0);
    else if (publisher == "del nodes")
        SetMode(1);
    else if (publisher == "connect nodes")
        SetMode(2);
    else if (publisher == "disconnect nodes")
        SetMode(3);
    else if (publisher == "move nodes")
        SetMode(4);
    else if (publisher == "auto edges")
        AutoEdges();
    else if (publisher == "change texture")
        SetTexture(message.getData());
    else if (publisher == "node click")
        highlight_ = message.getIntegerParam();
    else if (publisher == "zoom in")
        Zoom(0.8f);
    else if (publisher == "zoom out")
        Zoom(1.25f);
    else if (publisher == "cliprect left")
        Pan(-0.2f, 0.0f);
    else if (publisher == "cliprect right")
        Pan(0.2f, 0.0f);
    else if (publisher == "cliprect down")
        Pan(0.0f, -0.2f);
    else if (publisher == "cliprect up")
        Pan(0.0f, 0.2f);
}

void MorphingGrid::Draw()
{
    if (!visible_)
        return;
    if (texture_ && texture_->width > 0) {
        const float z = zoom_;
        // The part of the picture in view, scaled by the used share of the texture. At zoom 0.5,
        // centre 0.5 and uExtent_ 0.78125, u runs from 0.1953125 to 0.5859375.
        const FRect uv((centre_.x - z / 2.0f) * uExtent_, (centre_.x + z / 2.0f) * uExtent_,
                       (centre_.y - z / 2.0f) * vExtent_, (centre_.y + z / 2.0f) * vExtent_);
        texture_->Bind(0, 0);
        Render::DrawRectUV(picture_, uv);
    }
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(focused_ ? 0xFF0000FFu : 0xFF808080u));
    Render::DrawRectFrame(client_);
    Render::DrawRectFrame(picture_);
    Render::PopColor();
    // In an enlarged view nodes and edges may fall outside the picture, so they are clipped to it
    // with one pixel to spare.
    const bool clip = zoom_ != 1.0f;
    if (clip)
        Render::device->PushClipRect(
            IRect(picture_.x - 1, picture_.y - 1, picture_.width + 2, picture_.height + 2), true, true, true, true);
    const int count = static_cast<int>(nodes_.size());
    for (const Edge& e : edges_)
        if (e.lo >= 0 && e.hi >= 0 && e.lo < count && e.hi < count)
            Render::DrawLine(ImageToScreen(nodes_[e.lo].x, nodes_[e.lo].y), ImageToScreen(nodes_[e.hi].x, nodes_[e.hi].y));
    DrawNodes();
    if (clip)
        Render::device->PopClipRect();
    Render::device->EnableTexturing(true);
    Render::BindFont("arial");
    const float modeX = static_cast<float>(client_.x + client_.width - 80);
    const float top = static_cast<float>(client_.y + client_.height);
    Render::PushColor(Color(0, 255, 0));
    Render::PrintText(modeX, top + 21.0f, "Mode: ");
    Render::PrintText(modeX, top + 3.0f, ModeName(mode_));
    Render::PopColor();
    const float middle = client_.x + client_.width / 2.0f;
    Render::PrintText(middle, client_.y - 22.0f, "nodes: " + IntToString(count), 1.0f, 2);
    Render::PrintText(middle, client_.y - 38.0f, "edges: " + IntToString(static_cast<int>(edges_.size())), 1.0f, 2);
}

// Draws marks of fixed size whatever the zoom. Texturing is switched off again for each node
// because a label, which needs it on, may have been drawn for the one before.
void MorphingGrid::DrawNodes()
{
    const int count = static_cast<int>(nodes_.size());
    for (int i = 0; i < count; ++i) {
        const FPoint at = ImageToScreen(nodes_[i].x, nodes_[i].y);
        const float rx = static_cast<float>(math::Round(at.x + 0.5f)), ry = static_cast<float>(math::Round(at.y + 0.5f));
        // The selection's colour comes before the mesh state; the other nodes show nodeColor_ only
        // while the mesh is valid.
        const std::uint32_t colour = i == selection_ ? 0xFF0000FFu : (valid_ ? nodeColor_ : 0xFFFF0000u);
        Render::device->EnableTexturing(false);
        Render::PushColor(Color(colour));
        Render::DrawFRect(rx - 2.5f, ry - 2.5f, 4.0f, 4.0f);
        Render::PopColor();
        if (i == highlight_) {
            Render::PushColor(Color(0xFFFF00F6u));
            const float x0 = rx - 4.5f, y0 = ry - 4.5f, x1 = x0 + 7.0f, y1 = y0 + 7.0f;
            Render::DrawLine(FPoint(x0, y0), FPoint(x1, y0));
            Render::DrawLine(FPoint(x1, y0), FPoint(x1, y1));
            Render::DrawLine(FPoint(x1, y1), FPoint(x0, y1));
            Render::DrawLine(FPoint(x0, y1), FPoint(x0, y0));
            Render::PopColor();
        }
        std::string label;
        const Node& n = nodes_[i];
        // A node that is held but not yet dragged shows its index, with p and q if either is set.
        // Otherwise the selected node shows them while the wheel's label timer runs.
        if (held_ && !dragging_ && picked_ == i) {
            label = "i: " + IntToString(i);
            if (n.p != 0.0f || n.q != 0.0f)
                label += Format(", p: %.2f, q: %.2f", n.p, n.q);
        } else if (mode_ == 4 && i == selection_ && labelTimer_ < kLabelTime) {
            label = Format("p: %.2f, q: %.2f", n.p, n.q);
        }
        if (!label.empty()) {
            Render::device->EnableTexturing(true);
            Render::BindFont("arial");
            Render::PushColor(Color(nodeColor_));
            Render::PrintText(static_cast<float>(static_cast<int>(at.x + 1.0f)),
                              static_cast<float>(static_cast<int>(at.y + 1.0f)), label);
            Render::PopColor();
        }
    }
}
