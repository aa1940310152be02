// Matrix modes and stacks, projections, 2D mode, letter box, viewport, display
// modes and clip planes.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Display.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderDeviceImplState.h"

namespace Render {
namespace {

constexpr float TwoPi = 6.2831855f;
// Room for sizes that differ by rounding: 1366x768 (1.7786) and 1920x1080 (1.7778) differ by
// 0.0008 and count as alike, while 16:10 and 16:9 do not.
constexpr float AspectTolerance = 0.005f;

// Rotation for row vectors, angle in radians. With axis (0, 0, 1) and a quarter turn, s = 1, c = 0
// and t = 1, so the first row is (0, 1, 0, 0) and the x axis turns onto y. The formula needs a
// unit axis, hence the normalized copy.
math::Matrix RotationAxis(const math::Vector3& axis, float angle)
{
    math::Vector3 n = axis;
    n.Normalize();
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float t = 1.0f - c;
    return math::Matrix(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0.0f,
                        t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0.0f,
                        t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0.0f,
                        0.0f, 0.0f, 0.0f, 1.0f);
}

// Right-handed look-at.
math::Matrix LookAtRH(const math::Vector3& eye, const math::Vector3& at, const math::Vector3& up)
{
    // z points from the target back to the eye, so the view looks down -z. The axes go into the
    // columns, which inverts the rotation, and the last row moves the eye to the origin. An up
    // vector parallel to the line of sight makes the cross product zero and leaves no usable x
    // axis.
    math::Vector3 z = eye - at;
    z.Normalize();
    math::Vector3 x = math::Cross(up, z);
    x.Normalize();
    const math::Vector3 y = math::Cross(z, x);
    return math::Matrix(x.x, y.x, z.x, 0.0f, x.y, y.y, z.y, 0.0f, x.z, y.z, z.z, 0.0f, -math::Dot(x, eye),
                        -math::Dot(y, eye), -math::Dot(z, eye), 1.0f);
}

// l, r, b and t are measured on the near plane; zn and zf are positive distances along -z. Clip w
// is -z, and depth runs 0..w: z = -zn gives 0, z = -zf gives zf with w = zf, so 1 after the
// divide.
math::Matrix PerspectiveOffCenterRH(float l, float r, float b, float t, float zn, float zf)
{
    return math::Matrix(2.0f * zn / (r - l), 0.0f, 0.0f, 0.0f, 0.0f, 2.0f * zn / (t - b), 0.0f, 0.0f,
                        (l + r) / (r - l), (t + b) / (t - b), zf / (zn - zf), -1.0f, 0.0f, 0.0f,
                        zn * zf / (zn - zf), 0.0f);
}

// Clip z from 0..w (the engine's projections) to GL's -w..w: z' = 2z - w.
const math::Matrix& DepthToGL()
{
    // Multiplied on the right of a projection, so it acts on the clip coordinates. With w = 1, z =
    // 0 becomes -1 and z = 1 becomes 1.
    static const math::Matrix z(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1);
    return z;
}

// A 2D texture transform applies to (u, v, 1); GL's to (s, t, 0, 1).
math::Matrix TextureMatrixToGL(const math::Matrix& m)
{
    // The offset moves from the third row to the fourth, because GL's third coordinate is 0 and
    // would cancel it. The third column of the 2D matrix is dropped.
    return math::Matrix(m.m[0][0], m.m[0][1], 0, 0, m.m[1][0], m.m[1][1], 0, 0, 0, 0, 1, 0, m.m[2][0], m.m[2][1], 0,
                        1);
}

// Plane (a, b, 0, d) through p and q, turned so that o lies on its non-negative side.
void EdgePlane(const FPoint& p, const FPoint& q, const FPoint& o, double plane[4])
{
    // For p = (10, 20), q = (10, 70) and o = (110, 70) this gives a = 50, b = 0, d = -500:
    // non-negative where x >= 10. The coefficients are not normalized, since clipping looks at the
    // sign alone. Coinciding p and q give a zero plane, which cuts nothing.
    double a = double(q.y) - p.y;
    double b = double(p.x) - q.x;
    double d = -(a * p.x + b * p.y);
    if (a * o.x + b * o.y + d < 0.0) {
        a = -a;
        b = -b;
        d = -d;
    }
    plane[0] = a;
    plane[1] = b;
    plane[2] = 0.0;
    plane[3] = d;
}

// Exact: a matrix set again to the same value keeps the batch.
bool SameMatrix(const math::Matrix& a, const math::Matrix& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

}  // namespace

// Maps a mode to its index in transforms_ and stacks_, or -1 for a mode without a transform;
// callers must test for that before indexing.
int RenderDeviceImpl::SlotOfMode(int mode)
{
    if (mode == MATRIX_WORLD)
        return WORLD_SLOT;
    if (mode == MATRIX_PROJECTION)
        return PROJECTION_SLOT;
    if (mode >= MATRIX_TEXTURE0 && mode <= MATRIX_TEXTURE7)
        return TEXTURE_SLOT0 + (mode - MATRIX_TEXTURE0);
    return -1;
}

// Needed after each change to a transform, and also after a change to view_, which has no bit of
// its own: marking the world slot covers it, as both go into GL's modelview. The slot must not be
// negative.
void RenderDeviceImpl::MarkTransformDirty(int slot)
{
    dirtyTransforms_ |= 1u << slot;
    stage_->BumpStateEpoch();
}

void RenderDeviceImpl::FlushTransforms() { ApplyTransforms(false); }

// Brings GL's matrices in line with transforms_ and view_. With worldOnCpu the modelview is view_
// alone, for vertices that already have the world transform applied; otherwise it is world times
// view.
void RenderDeviceImpl::ApplyTransforms(bool worldOnCpu)
{
    if (!window_)
        return;
    // The matrices GL holds are known for the drawing context only; another
    // thread's context gets every changed one.
    const bool tracked = OnMainThread();
    const bool known = tracked && glMatricesValid_;
    // Switching between the two forms of the modelview calls for a reload even when no transform
    // has changed.
    const bool worldDirty = (dirtyTransforms_ & (1u << WORLD_SLOT)) != 0 || worldOnCpu != glWorldOnCpu_;
    if (!dirtyTransforms_ && !worldDirty)
        return;
    stage_->BumpStateEpoch();
    // Loads one matrix into GL unless GL holds it already; a pending batch is
    // drawn first under the old one.
    auto load = [&](GLenum mode, const math::Matrix& m, math::Matrix& held) {
        if (known && SameMatrix(m, held))
            return;
        FlushBatch();
        glMatrixMode(mode);
        // Row-vector matrices stored row by row have the same memory layout as GL's column-vector
        // matrices stored by column, so no transpose is needed.
        glLoadMatrixf(m);
        if (tracked)
            held = m;
    };
    if (worldDirty || !known)
        load(GL_MODELVIEW, worldOnCpu ? view_ : transforms_[WORLD_SLOT] * view_, glModelview_);
    if (dirtyTransforms_ & (1u << PROJECTION_SLOT) || !known) {
        load(GL_PROJECTION, transforms_[PROJECTION_SLOT] * DepthToGL(), glProjection_);
    }
    // One bit for each texture unit in use: with two units, binary 11 shifted up to the first
    // texture slot. Changes to slots beyond these load nothing.
    const unsigned textureBits = ((1u << textureUnits_) - 1u) << TEXTURE_SLOT0;
    if (dirtyTransforms_ & textureBits || !known) {
        bool unitSet = false;
        for (int stage = 0; stage < textureUnits_; ++stage) {
            if (!known || dirtyTransforms_ & (1u << (TEXTURE_SLOT0 + stage))) {
                const math::Matrix m = TextureMatrixToGL(transforms_[TEXTURE_SLOT0 + stage]);
                // Tested here as well as in load, so that an unchanged matrix costs neither a
                // batch flush nor a switch of the active unit.
                if (known && SameMatrix(m, glTexture_[stage]))
                    continue;
                // The pending batch has to go out before the active unit changes, not merely
                // before the matrix does.
                FlushBatch();
                glActiveTexture(GL_TEXTURE0 + stage);
                unitSet = true;
                load(GL_TEXTURE, m, glTexture_[stage]);
            }
        }
        // Unit 0 is the active one between calls; leaving another selected would send later
        // texture calls to the wrong unit.
        if (unitSet)
            glActiveTexture(GL_TEXTURE0);
    }
    glMatrixMode(GL_MODELVIEW);
    // Another thread's context leaves the dirty bits and the held copies alone, so the main
    // context still receives these changes on its next call.
    if (tracked) {
        glWorldOnCpu_ = worldOnCpu;
        glMatricesValid_ = true;
        dirtyTransforms_ = 0;
    }
}

namespace {

// Whether the rows a translation keeps come out of the full product bit for
// bit: adding zero terms to a finite entry leaves it, except a negative zero
// (which a positive zero term turns positive) and an infinity or NaN (whose
// zero product is NaN).
bool TranslatesInPlace(const math::Matrix& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const float v = m.m[r][c];
            // Negative zeros in the last row do no harm: Translate computes that row with the full
            // sum in either case.
            if (!std::isfinite(v) || (r < 3 && v == 0.0f && std::signbit(v)))
                return false;
        }
    return true;
}

}  // namespace

// --- matrix modes and stacks ----------------------------------------------------

void RenderDeviceImpl::SetMatrixMode(int mode)
{
    // The mode is kept even when it has no transform. Matrix calls then do nothing until a valid
    // mode is set, and currentStack_ stays where it was.
    matrixMode_ = mode;
    const int slot = SlotOfMode(mode);
    if (slot >= 0)
        currentStack_ = slot;
}

int RenderDeviceImpl::GetMatrixMode() const { return matrixMode_; }

// The way in for the methods that edit the current mode's matrix. It marks the slot dirty before
// the caller writes, so it is meant for writing, not for reading. Null means the mode has no
// transform.
math::Matrix* RenderDeviceImpl::ModeTransform()
{
    const int slot = SlotOfMode(matrixMode_);
    if (slot < 0)
        return nullptr;
    MarkTransformDirty(slot);
    return &transforms_[slot];
}

void RenderDeviceImpl::LoadIdentity()
{
    if (math::Matrix* m = ModeTransform())
        m->SetIdentity();
}

void RenderDeviceImpl::LoadMatrix(const math::Matrix& matrix)
{
    if (math::Matrix* m = ModeTransform())
        *m = matrix;
}

// The new matrix goes on the left, so with row vectors it acts on points before what is already
// there. After Translate by 10, a Scale by 2 takes x = 1 to 2 and then to 12. Translate, Rotate
// and Scale follow the same order outside the special texture cases.
void RenderDeviceImpl::MultMatrix(const math::Matrix& matrix)
{
    if (math::Matrix* m = ModeTransform())
        *m = matrix * *m;
}

void RenderDeviceImpl::Translate(const math::Vector3& t)
{
    math::Matrix* m = ModeTransform();
    if (!m)
        return;
    // ModeTransform has already turned away modes past the last texture one, so the lower bound is
    // enough. This branch replaces the whole transform instead of adding to it, and t.z is
    // ignored.
    if (matrixMode_ >= MATRIX_TEXTURE0) {
        // A texture transform holds a 2D offset in its third row.
        m->SetIdentity();
        m->m[2][0] = t.x;
        m->m[2][1] = t.y;
    } else if (TranslatesInPlace(*m)) {
        // The product with a translation on the left: the same sums in the
        // same order, with its unit rows' terms, which change nothing here,
        // left out.
        for (int c = 0; c < 4; ++c)
            m->m[3][c] = t.x * m->m[0][c] + t.y * m->m[1][c] + t.z * m->m[2][c] + m->m[3][c];
    } else {
        *m = math::Matrix::Translation(t) * *m;
    }
}

// The angle is in degrees: 90 / 360 * TwoPi is about 1.571 radians.
void RenderDeviceImpl::Rotate(const math::Vector3& axis, float degrees)
{
    if (math::Matrix* m = ModeTransform())
        *m = RotationAxis(axis, degrees / 360.0f * TwoPi) * *m;
}

void RenderDeviceImpl::Scale(float x, float y, float z)
{
    if (math::Matrix* m = ModeTransform())
        *m = math::Matrix::Scaling(x, y, z) * *m;
}

void RenderDeviceImpl::ScaleUniform(float s)
{
    math::Matrix* m = ModeTransform();
    if (!m)
        return;
    // A texture transform gets its scale replaced, not multiplied, and keeps its offset unscaled:
    // with s = 2 and offset 0.25, u = 0.5 becomes 1.25. Call it after Translate, which resets the
    // matrix and would wipe the scale.
    if (matrixMode_ >= MATRIX_TEXTURE0) {
        // Read before the assignment below overwrites the matrix.
        const float u = m->m[2][0];
        const float v = m->m[2][1];
        *m = math::Matrix(s, 0, 0, 0, 0, s, 0, 0, u, v, s, 0, 0, 0, 0, s);
    } else {
        *m = math::Matrix::Scaling(s, s, s) * *m;
    }
}

// Writes the look-at into the world slot, whatever the current matrix mode, and replaces what was
// there; view_ is untouched. Up is fixed at +y, so looking straight up or down leaves the sideways
// axis undefined.
void RenderDeviceImpl::LookAt(const math::Vector3& eye, const math::Vector3& target)
{
    transforms_[WORLD_SLOT] = LookAtRH(eye, target, math::Vector3(0.0f, 1.0f, 0.0f));
    MarkTransformDirty(WORLD_SLOT);
}

void RenderDeviceImpl::SetBoneMatrices(const std::vector<math::Matrix>& bones) { boneMatrices_ = bones; }

void RenderDeviceImpl::PushMatrix()
{
    // A mode outside 1..10 has no transform: nothing to push.
    const int slot = SlotOfMode(matrixMode_);
    // SetMatrixMode has pointed currentStack_ at this same slot, so each transform is saved on its
    // own stack.
    if (slot >= 0)
        stacks_[currentStack_].push_back(transforms_[slot]);
}

void RenderDeviceImpl::PopMatrix()
{
    const int slot = SlotOfMode(matrixMode_);
    std::vector<math::Matrix>& stack = stacks_[currentStack_];
    // A pop without a matching push leaves the transform as it is.
    if (slot < 0 || stack.empty())
        return;
    transforms_[slot] = stack.back();
    stack.pop_back();
    MarkTransformDirty(slot);
}

int RenderDeviceImpl::GetMatrixStackDepth(int mode) const
{
    const int slot = SlotOfMode(mode);
    return slot < 0 ? 0 : int(stacks_[slot].size());
}

// Takes the snapshot that ProjectPoint works from. Call it while the scene's matrices and viewport
// are set; later changes, such as Begin2D's, then do not move projected points.
void RenderDeviceImpl::SaveTransforms()
{
    savedWorld_ = transforms_[WORLD_SLOT];
    savedView_ = view_;
    savedProjection_ = transforms_[PROJECTION_SLOT];
    savedViewport_ = viewport_;
}

FPoint RenderDeviceImpl::ProjectPoint(const math::Vector3& p) const
{
    // Uses the saved matrices, not the current ones. In a viewport 640 wide starting at 0, ndc.x =
    // 0 lands at 320; ndc.y = 1 lands on the top edge, because y is flipped.
    const math::Vector3 ndc = p.TransformCoord(savedWorld_ * savedView_ * savedProjection_);
    // Window pixels counted from the top, as the engine's callers expect.
    return FPoint(float(savedViewport_.x) + (1.0f + ndc.x) * float(savedViewport_.width) * 0.5f,
                  float(savedViewport_.y) + (1.0f - ndc.y) * float(savedViewport_.height) * 0.5f);
}

math::Matrix RenderDeviceImpl::GetWorldMatrix() const { return transforms_[WORLD_SLOT]; }

// Depth here runs 0..w, as in the projections below. DepthToGL is applied when the matrix is
// loaded into GL and is not part of this result.
math::Matrix RenderDeviceImpl::GetViewProjectionMatrix() const { return view_ * transforms_[PROJECTION_SLOT]; }

math::Matrix RenderDeviceImpl::GetWorldViewProjectionMatrix() const
{
    return transforms_[WORLD_SLOT] * view_ * transforms_[PROJECTION_SLOT];
}

// --- projections and 2D mode ------------------------------------------------------

void RenderDeviceImpl::SetOrthoProjection(float width, float height, float zNear, float zFar)
{
    // x = 0..w and y = 0..h onto -1..1 with no half-pixel shift: GL samples
    // pixel centres, so integer edges fall between pixels.
    transforms_[PROJECTION_SLOT] = math::Matrix(2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0,
                                                1.0f / (zFar - zNear), 0, -1.0f, -1.0f, zNear / (zNear - zFar), 1.0f);
    // Depth is mapped as (z - zNear) / (zFar - zNear), so it grows with z, unlike the perspective
    // projection, which looks down -z. Neither a size nor the depth range may be zero.
    MarkTransformDirty(PROJECTION_SLOT);
}

void RenderDeviceImpl::SetPerspectiveProjection(float left, float right, float bottom, float top, float zNear,
                                                float zFar)
{
    transforms_[PROJECTION_SLOT] = PerspectiveOffCenterRH(left, right, bottom, top, zNear, zFar);
    MarkTransformDirty(PROJECTION_SLOT);
}

void RenderDeviceImpl::Begin2D()
{
    // PushMatrix saves the transform of the current mode, so each one has to be selected first.
    // End2D pops the two in reverse order; the calls must be paired to keep the stacks level.
    SetMatrixMode(MATRIX_PROJECTION);
    PushMatrix();
    SetMatrixMode(MATRIX_WORLD);
    PushMatrix();
    // One unit is one target pixel. The wide depth range keeps z = 0 in the middle, at (0 + 1000)
    // / 2000 = 0.5.
    SetOrthoProjection(float(GetTargetWidth()), float(GetTargetHeight()), -1000.0f, 1000.0f);
    transforms_[WORLD_SLOT].SetIdentity();
    view_.SetIdentity();
    // SetOrthoProjection has marked the projection; this covers both the world and the view reset
    // above.
    MarkTransformDirty(WORLD_SLOT);
}

// Like Begin2D, but the coordinates 0..width and 0..height fill the given part of the target.
// End2D pops matrices and does not touch the viewport, so the one set here stays in force.
void RenderDeviceImpl::Begin2DInViewport(int x, int y, int width, int height)
{
    SetViewport(x, y, width, height);
    SetMatrixMode(MATRIX_PROJECTION);
    PushMatrix();
    SetMatrixMode(MATRIX_WORLD);
    PushMatrix();
    SetOrthoProjection(float(width), float(height), -1000.0f, 1000.0f);
    transforms_[WORLD_SLOT].SetIdentity();
    view_.SetIdentity();
    MarkTransformDirty(WORLD_SLOT);
}

// Leaves the world mode selected, whatever mode was current before Begin2D.
void RenderDeviceImpl::End2D()
{
    SetMatrixMode(MATRIX_WORLD);
    PopMatrix();
    SetMatrixMode(MATRIX_PROJECTION);
    PopMatrix();
    SetMatrixMode(MATRIX_WORLD);
}

// --- sizes and letter box ---------------------------------------------------------------

int RenderDeviceImpl::GetTargetWidth() const
{
    // The logical size that drawing coordinates refer to. A target whose size is not known (zero)
    // falls back to the screen size, which is separate from the window's pixel size.
    return IsRenderingToTarget() && targetSurfaceWidth_ > 0 ? targetSurfaceWidth_ : screenWidth_;
}

int RenderDeviceImpl::GetTargetHeight() const
{
    return IsRenderingToTarget() && targetSurfaceHeight_ > 0 ? targetSurfaceHeight_ : screenHeight_;
}

int RenderDeviceImpl::GetWindowWidth() const { return windowWidth_; }

int RenderDeviceImpl::GetWindowHeight() const { return windowHeight_; }

// Height in real pixels, needed to flip y for GL; hence the window's height here where
// GetTargetHeight falls back to the screen's.
int RenderDeviceImpl::SurfaceHeight() const
{
    return IsRenderingToTarget() && targetSurfaceHeight_ > 0 ? targetSurfaceHeight_ : windowHeight_;
}

// Aspect comparison of target and window: 0 alike (or windowed), 1 target
// wider, -1 target narrower.
int RenderDeviceImpl::CompareAspects() const
{
    // Also guards the divisions below against a zero height.
    if (windowed_ || windowWidth_ <= 0 || windowHeight_ <= 0 || GetTargetHeight() <= 0)
        return 0;
    // An 800x600 target (1.333) in a 1920x1080 window (1.778) gives -1: bars at the left and
    // right.
    const float target = float(GetTargetWidth()) / float(GetTargetHeight());
    const float window = float(windowWidth_) / float(windowHeight_);
    if (std::fabs(target - window) < AspectTolerance)
        return 0;
    return target > window ? 1 : -1;
}

bool RenderDeviceImpl::IsTargetWiderThanWindow() const { return CompareAspects() > 0; }

bool RenderDeviceImpl::IsTargetNarrowerThanWindow() const { return CompareAspects() < 0; }

// The part of the window the picture fills, in window pixels, centred between the bars. FRect
// takes its values as x start, x end, y start, y end.
FRect RenderDeviceImpl::GetContentRect() const
{
    const float ww = float(windowWidth_);
    const float wh = float(windowHeight_);
    const int aspects = CompareAspects();
    if (aspects == 0)
        return FRect(0.0f, ww, 0.0f, wh);
    const float target = float(GetTargetWidth()) / float(GetTargetHeight());
    if (aspects < 0) {
        // 800x600 in 1920x1080: content is 1.333 * 1080 = 1440 wide, the margin is 240, and x runs
        // 240..1680.
        const float content = target * wh;
        const float margin = (ww - content) * 0.5f;
        return FRect(margin, margin + content, 0.0f, wh);
    }
    // 1920x1080 in 1600x1200: content is 1600 / 1.778 = 900 high, with 150 above and below.
    const float content = ww / target;
    const float margin = (wh - content) * 0.5f;
    return FRect(0.0f, ww, margin, margin + content);
}

// The same placement measured in the target's units, with the window stretched to cover the bars.
FRect RenderDeviceImpl::GetContentRectInTargetUnits() const
{
    const float tw = float(GetTargetWidth());
    const float th = float(GetTargetHeight());
    const int aspects = CompareAspects();
    if (aspects == 0)
        return FRect(0.0f, tw, 0.0f, th);
    const float window = float(windowWidth_) / float(windowHeight_);
    if (aspects < 0) {
        // For 800x600 in 1920x1080 the window spans 1.778 * 600 = 1066.7 units, so the margin is
        // 133.3 on each side.
        const float margin = (window * th - tw) * 0.5f;
        return FRect(margin, margin + tw, 0.0f, th);
    }
    const float margin = (tw / window - th) * 0.5f;
    return FRect(0.0f, tw, margin, margin + th);
}

// --- viewport -------------------------------------------------------------------

void RenderDeviceImpl::SetViewport(int x, int y, int width, int height)
{
    const float tw = float(GetTargetWidth());
    const float th = float(GetTargetHeight());
    if (tw <= 0.0f || th <= 0.0f)
        return;
    // Bars belong to the window; an off-screen target is filled completely.
    const FRect content = IsRenderingToTarget() ? FRect(0.0f, tw, 0.0f, th) : GetContentRect();
    const float cw = content.xEnd - content.xStart;
    const float ch = content.yEnd - content.yStart;
    // Target units to real pixels, cut to whole numbers. With 800x600 in 1920x1080, x = 400 and
    // width = 400 become 1440 * 400 / 800 + 240 = 960 and 720.
    viewport_ = IRect(int(cw * float(x) / tw + content.xStart), int(ch * float(y) / th + content.yStart),
                      int(cw * float(width) / tw), int(ch * float(height) / th));
    ApplyViewport();
}

IRect RenderDeviceImpl::GetViewport() const { return viewport_; }

// Covers the whole window including the bars, while ResetViewportToTarget keeps to the content
// rectangle.
void RenderDeviceImpl::ResetViewport()
{
    viewport_ = IRect(0, 0, windowWidth_, windowHeight_);
    ApplyViewport();
}

void RenderDeviceImpl::ResetViewportToTarget() { SetViewport(0, 0, GetTargetWidth(), GetTargetHeight()); }

void RenderDeviceImpl::ApplyViewport()
{
    // The viewport's y counts from the top; GL's from the bottom.
    if (!window_)
        return;
    // With a surface 1080 high, y = 100 and height = 200 give GL y = 780. The flipped rectangle is
    // what gets compared, because the same viewport_ needs another GL y once the surface height
    // changes.
    const IRect gl(viewport_.x, SurfaceHeight() - viewport_.y - viewport_.height, viewport_.width, viewport_.height);
    if (glViewportValid_ && gl.x == glViewport_.x && gl.y == glViewport_.y && gl.width == glViewport_.width &&
        gl.height == glViewport_.height)
        return;
    // Draws already batched belong to the old viewport.
    FlushBatch();
    glViewport(gl.x, gl.y, gl.width, gl.height);
    glDepthRange(0.0, 1.0);
    glViewport_ = gl;
    glViewportValid_ = true;
}

// --- display modes ----------------------------------------------------------------

void RenderDeviceImpl::ReadDisplayModes()
{
    if (modesRead_)
        return;
    Platform::DisplayMode desktop;
    if (!Platform::GetDesktopDisplayMode(desktop))
        return;  // no video yet: ask again next time
    desktopMode_ = desktop;
    displayModes_.clear();
    displayModes_.reserve(50);
    for (const Platform::DisplayMode& mode : Platform::GetDisplayModes()) {
        // One entry for each resolution, with the highest refresh rate reported for it.
        auto same = std::find_if(displayModes_.begin(), displayModes_.end(), [&](const Platform::DisplayMode& m) {
            return m.width == mode.width && m.height == mode.height;
        });
        if (same == displayModes_.end())
            displayModes_.push_back(mode);
        else if (mode.refreshRate > same->refreshRate)
            *same = mode;
    }
    // Ascending by width, then height. FindDisplayMode depends on this order to find the next
    // larger mode and to take the last one as the widest.
    std::stable_sort(displayModes_.begin(), displayModes_.end(),
                     [](const Platform::DisplayMode& a, const Platform::DisplayMode& b) {
                         return a.width != b.width ? a.width < b.width : a.height < b.height;
                     });
    modesRead_ = true;
}

const std::vector<Platform::DisplayMode>& RenderDeviceImpl::GetDisplayModes()
{
    ReadDisplayModes();
    return displayModes_;
}

// Supplies the list from outside and stops ReadDisplayModes from replacing it. The modes are kept
// in the order given, so pass them sorted as ReadDisplayModes sorts them.
void RenderDeviceImpl::SetDisplayModes(const std::vector<Platform::DisplayMode>& modes,
                                       const Platform::DisplayMode& desktop)
{
    displayModes_ = modes;
    desktopMode_ = desktop;
    modesRead_ = true;
}

// Picks a mode in order of preference: the exact size, the next wider one of the same shape, then
// the last in the list. The position in the result is 0, 0.
IRect RenderDeviceImpl::FindDisplayMode(int width, int height)
{
    ReadDisplayModes();
    const IRect desktop(0, 0, desktopMode_.width, desktopMode_.height);
    if (height <= 0 || desktopMode_.height <= 0)
        return desktop;
    const float aspect = float(width) / float(height);
    const float desktopAspect = float(desktopMode_.width) / float(desktopMode_.height);
    // Unless exactDisplayMode_ is set, a shape other than the desktop's gets the desktop mode. The
    // empty check also protects back() below.
    if ((!exactDisplayMode_ && std::fabs(aspect - desktopAspect) > AspectTolerance) || displayModes_.empty())
        return desktop;
    for (const Platform::DisplayMode& mode : displayModes_)
        if (mode.width == width && mode.height == height)
            return IRect(0, 0, mode.width, mode.height);
    // With 1280x720 and 1920x1080 listed, a request for 1600x900 takes 1920x1080; one for
    // 2560x1440 finds nothing wider and falls through to the last entry.
    for (const Platform::DisplayMode& mode : displayModes_) {
        if (mode.height > 0 && std::fabs(float(mode.width) / float(mode.height) - aspect) < AspectTolerance &&
            mode.width > width)
            return IRect(0, 0, mode.width, mode.height);
    }
    return IRect(0, 0, displayModes_.back().width, displayModes_.back().height);
}

// --- clip planes ----------------------------------------------------------------

void RenderDeviceImpl::PushClipRect(const IRect& rect, bool left, bool top, bool right, bool bottom)
{
    // The corners go through the world transform's 2D part, so a moved, scaled or rotated
    // rectangle clips where it would be drawn.
    const math::Matrix& w = transforms_[WORLD_SLOT];
    auto place = [&w](float x, float y) {
        return FPoint(x * w.m[0][0] + y * w.m[1][0] + w.m[3][0], x * w.m[0][1] + y * w.m[1][1] + w.m[3][1]);
    };
    const float x = float(rect.x), y = float(rect.y), xw = float(rect.x + rect.width), yh = float(rect.y + rect.height);
    const FPoint a = place(x, y), b = place(x, yh), c = place(xw, yh), d = place(xw, y);
    double planes[4][4];
    // Edges in the order left, top, right, bottom; y grows upward, so the top edge is at y +
    // height. The third corner lies inside and sets the plane's direction, which holds even if the
    // world transform mirrors the rectangle.
    EdgePlane(a, b, c, planes[0]);
    EdgePlane(b, c, d, planes[1]);
    EdgePlane(c, d, a, planes[2]);
    EdgePlane(d, a, b, planes[3]);

    // Saving the count is enough to undo this push. Earlier planes stay enabled below the new
    // ones, so nested rectangles clip to their intersection.
    clipPlaneHistory_.push_back(clipPlanesInUse_);
    const bool edges[4] = {left, top, right, bottom};
    // The planes GL must be given: those it does not hold already (the same
    // rectangle pushed again keeps the batch).
    bool give[4] = {};
    bool any = false;
    // i advances for wanted edges alone, so planes are packed: left and right without the others
    // take two neighbouring indices.
    for (int e = 0, i = clipPlanesInUse_; e < 4; ++e) {
        if (!edges[e])
            continue;
        // The range test comes before the array lookups. Planes beyond the limit are not given to
        // GL but are still counted, which keeps push and pop balanced.
        give[e] = window_ && i < maxClipPlanes_ &&
                  !(glClipPlaneValid_[i] && std::equal(planes[e], planes[e] + 4, glClipPlanes_[i]));
        any = any || give[e];
        ++i;
    }
    if (any) {
        // Pending draws go under their own modelview, before the identity below.
        FlushBatch();
        // The planes are in world space: give them with an identity modelview.
        glMatrixMode(GL_MODELVIEW);
        // Saved and restored so that GL's modelview still matches glModelview_, the copy
        // ApplyTransforms compares against.
        glPushMatrix();
        glLoadIdentity();
    }
    for (int e = 0; e < 4; ++e) {
        if (!edges[e])
            continue;
        const int i = clipPlanesInUse_;
        if (give[e]) {
            glClipPlane(GL_CLIP_PLANE0 + i, planes[e]);
            std::copy(planes[e], planes[e] + 4, glClipPlanes_[i]);
            glClipPlaneValid_[i] = true;
        }
        ++clipPlanesInUse_;
    }
    if (any)
        glPopMatrix();
    ApplyClipPlanes();
}

// The plane equations stay in GL and in glClipPlanes_, so pushing the same rectangle again has
// nothing to send. A pop without a push is ignored.
void RenderDeviceImpl::PopClipRect()
{
    if (clipPlaneHistory_.empty())
        return;
    clipPlanesInUse_ = clipPlaneHistory_.back();
    clipPlaneHistory_.pop_back();
    ApplyClipPlanes();
}

void RenderDeviceImpl::ApplyClipPlanes()
{
    if (!window_)
        return;
    // Planes past what GL offers are ignored.
    const int on = std::min(clipPlanesInUse_, maxClipPlanes_);
    if (glClipPlanesOn_ == on)
        return;
    // Enabling or disabling a plane would otherwise change how the pending draws are clipped.
    FlushBatch();
    for (int i = 0; i < maxClipPlanes_; ++i)
        i < on ? glEnable(GL_CLIP_PLANE0 + i) : glDisable(GL_CLIP_PLANE0 + i);
    glClipPlanesOn_ = on;
}

}  // namespace Render
