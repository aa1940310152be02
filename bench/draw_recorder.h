/*
 * Runs a frame's body with GL's draw pointers redirected to wrappers, each of which notes the draw
 * and then makes the real call, so the frame still appears. RecordFrame installs the wrappers,
 * Record turns vertices into window triangles and joins them into runs, and Index drops repeated
 * vertices so that DrawRecorded can replay the runs. The frame being recorded and the real entry
 * points are static state, so recordings cannot be nested. A recording keeps texture names and not
 * their pixels, so the textures must still exist at replay.
 */
#pragma once
// Records what one frame hands to GL (the triangles of every draw at their
// window places, with their colours, texture coordinates, texture and fill
// state) and draws the recording back with raw GL, one draw per run of the
// same state: the floor of that frame's quads. The recorder swaps libepoxy's
// draw entry points for its own while it records, so nothing in the engine
// knows about it.

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "render/Vertex.h"

namespace bench {

// The fill state a draw ran with, as far as the raw loop repeats it.
struct FillState {
    GLuint texture = 0;  // stage 0, 0 for untextured
    GLint envMode = GL_MODULATE;
    GLboolean blend = GL_FALSE;
    // GL's own starting values. They stay when blending is off, so two unblended draws compare
    // equal whatever blend function happens to be set.
    GLint blendSrc = GL_ONE, blendDst = GL_ZERO, blendSrcAlpha = GL_ONE, blendDstAlpha = GL_ZERO;
    GLboolean alphaTest = GL_FALSE;
    GLint alphaFunc = GL_ALWAYS;
    GLfloat alphaRef = 0.0f;

    // Decides whether Record may join two draws. A field left out here would let draws that look
    // different end up in one run.
    bool operator==(const FillState& o) const
    {
        return texture == o.texture && envMode == o.envMode && blend == o.blend && blendSrc == o.blendSrc &&
               blendDst == o.blendDst && blendSrcAlpha == o.blendSrcAlpha && blendDstAlpha == o.blendDstAlpha &&
               alphaTest == o.alphaTest && alphaFunc == o.alphaFunc && alphaRef == o.alphaRef;
    }
};

// Consecutive triangles with one fill state. Record fills the first three members, Index the rest.
struct RecordedRun {
    FillState state;
    GLint first = 0;
    GLsizei count = 0;  // vertices, three a triangle
    // The run indexed: its distinct vertices once each, for the raw loop.
    GLuint lowest = 0, highest = 0;
    // Where the run begins in the frame's indices. Index writes one index per recorded vertex, so
    // count is also the number of indices.
    size_t firstIndex = 0;
};

// The triangles and runs are what was recorded; vertices and indices are derived from them by
// Index.
struct RecordedFrame {
    std::vector<Render::Vertex> triangles;  // window coordinates, y up, z 0
    std::vector<RecordedRun> runs;
    std::vector<Render::Vertex> vertices;   // each run's distinct vertices
    std::vector<GLuint> indices;            // the triangles over them
    // Includes the skipped draws, so skippedDraws is a part of this number.
    int draws = 0;          // GL draw calls seen
    int skippedDraws = 0;   // draws the recording could not repeat (buffers, programs, targets, lines, depth)
    // Overlapping triangles each add their full area, so the sum can exceed the window's.
    double pixels = 0.0;    // covered area summed over the triangles, clipped to the window
    // A range draw from 0 to 99 adds 100 here even if it uses only four of those vertices.
    long handedVertices = 0;  // vertices the frame's draws named to GL (a range draw's whole range)

    int Triangles() const { return int(triangles.size() / 3); }

    // Shares equal vertices among the last four of each run, as a quad's two
    // triangles do (wider sharing would join quads that only happen to meet).
    void Index()
    {
        vertices.clear();
        indices.clear();
        for (RecordedRun& run : runs) {
            run.firstIndex = indices.size();
            // Each run starts its own stretch of vertices and never shares one with an earlier
            // run, so lowest and highest bound exactly its own.
            run.lowest = GLuint(vertices.size());
            for (GLint k = run.first; k < run.first + run.count; ++k) {
                const Render::Vertex& v = triangles[size_t(k)];
                GLuint index = GLuint(vertices.size());
                // The condition means index - back >= lowest, written so that the unsigned value
                // cannot wrap below zero. A quad recorded as A B C, A C D becomes the indices 0 1
                // 2, 0 2 3 over four vertices.
                for (GLuint back = 1; back <= 4 && index - back + 1 > run.lowest; ++back)
                    if (std::memcmp(&vertices[index - back], &v, sizeof v) == 0) {
                        index -= back;
                        break;
                    }
                // Unchanged means no match was found, so the vertex is new.
                if (index == GLuint(vertices.size()))
                    vertices.push_back(v);
                indices.push_back(index);
            }
            // Record adds no empty run, so there is at least one vertex and the subtraction cannot
            // wrap.
            run.highest = GLuint(vertices.size()) - 1;
        }
    }
};

namespace detail {

// Null except while RecordFrame runs its body. It is returned by reference so that RecordFrame can
// set it, and the wrappers rely on it being set whenever they are installed.
inline RecordedFrame*& Recording()
{
    static RecordedFrame* frame = nullptr;
    return frame;
}

// The real functions behind the three wrapped calls. Drawing by any other GL call is neither
// recorded nor counted.
struct RealDraws {
    PFNGLDRAWARRAYSPROC drawArrays = nullptr;
    PFNGLDRAWELEMENTSPROC drawElements = nullptr;
    PFNGLDRAWRANGEELEMENTSPROC drawRangeElements = nullptr;
};

inline RealDraws& Real()
{
    static RealDraws real;
    return real;
}

// Multiplies by a matrix in GL's column order, with the translation in m[12] to m[14]: a shift of
// 50 in x takes the point 10, 0, 0, 1 to 60, 0, 0, 1. The output must not overlap the input, which
// is read again for every row.
inline void Transform(const GLfloat* m, const float* p, float* out)
{
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] * p[3];
}

// Area of a triangle clipped to the window, by Sutherland-Hodgman.
inline double ClippedArea(const Render::Vertex* t, float width, float height)
{
    std::vector<std::pair<float, float>> poly = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
    // Cuts the polygon at one line across an axis and keeps the side asked for. An empty polygon
    // stays empty.
    const auto clip = [&poly](int axis, float limit, bool keepBelow) {
        std::vector<std::pair<float, float>> out;
        const auto coord = [axis](const std::pair<float, float>& p) { return axis == 0 ? p.first : p.second; };
        const auto inside = [&](const std::pair<float, float>& p) {
            return keepBelow ? coord(p) <= limit : coord(p) >= limit;
        };
        for (size_t i = 0; i < poly.size(); ++i) {
            const auto& a = poly[i];
            const auto& b = poly[(i + 1) % poly.size()];
            if (inside(a))
                out.push_back(a);
            if (inside(a) != inside(b)) {
                // The ends lie on different sides here, so the divisor is never zero. An edge from
                // -10 to 30 cut at 0 gives s = 0.25.
                const float s = (limit - coord(a)) / (coord(b) - coord(a));
                out.push_back({a.first + s * (b.first - a.first), a.second + s * (b.second - a.second)});
            }
        }
        poly.swap(out);
    };
    clip(0, 0.0f, false);
    clip(0, width, true);
    clip(1, 0.0f, false);
    clip(1, height, true);
    double area = 0.0;
    // The shoelace sum gives twice the area, signed by the winding, hence the halving and the sign
    // change. The corners 0,0 then 10,0 then 0,10 sum to 100, an area of 50.
    for (size_t i = 0; i < poly.size(); ++i) {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % poly.size()];
        area += double(a.first) * b.second - double(b.first) * a.second;
    }
    return area < 0 ? -area / 2 : area / 2;
}

// Reads the state from GL itself. The active texture unit is switched to 0 for the queries and put
// back, so the frame being recorded notices nothing.
inline FillState CurrentFillState()
{
    FillState s;
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    // A bound texture has no effect while texturing is off, so its name is read only when it is
    // on.
    if (glIsEnabled(GL_TEXTURE_2D)) {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        s.texture = GLuint(name);
    }
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.envMode);
    glActiveTexture(GLenum(active));
    s.blend = glIsEnabled(GL_BLEND);
    // The function is read only when it matters; otherwise the defaults keep equal draws equal.
    if (s.blend) {
        glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrc);
        glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDst);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &s.blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &s.blendDstAlpha);
    }
    s.alphaTest = glIsEnabled(GL_ALPHA_TEST);
    if (s.alphaTest) {
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &s.alphaFunc);
        glGetFloatv(GL_ALPHA_TEST_REF, &s.alphaRef);
    }
    return s;
}

// The vertices of one draw, by their indices, as window-space triangles.
inline void Record(GLenum mode, const std::vector<GLuint>& indices)
{
    RecordedFrame& frame = *Recording();
    // Counted before any of the returns below, so every draw that gets here is in the total.
    ++frame.draws;
    GLint arrayBuffer = 0, program = 0, stride = 0, size = 0, type = 0, target = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &size);
    glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &type);
    const bool shape = mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN;
    // What passes can be read through plain pointers and replayed without a shader: float
    // positions, no array buffer bound, filled triangles into the window's own framebuffer. The
    // rest is counted as skipped, and the wrapper still draws it.
    if (arrayBuffer != 0 || program != 0 || target != 0 || !shape || type != GL_FLOAT || size < 2 || glIsEnabled(GL_DEPTH_TEST) ||
        !glIsEnabled(GL_VERTEX_ARRAY)) {
        ++frame.skippedDraws;
        return;
    }
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
    void* positions = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &positions);
    // A stride of 0 means tightly packed in GL, so two floats a vertex give 8 bytes.
    const GLsizei positionStride = stride ? stride : GLsizei(size * sizeof(float));

    GLfloat colour[4] = {1, 1, 1, 1};
    // With no colour array, every vertex takes the current colour.
    glGetFloatv(GL_CURRENT_COLOR, colour);
    const bool colours = glIsEnabled(GL_COLOR_ARRAY);
    void* colourData = nullptr;
    GLint colourStride = 0, colourSize = 0, colourType = 0;
    if (colours) {
        glGetPointerv(GL_COLOR_ARRAY_POINTER, &colourData);
        glGetIntegerv(GL_COLOR_ARRAY_STRIDE, &colourStride);
        glGetIntegerv(GL_COLOR_ARRAY_SIZE, &colourSize);
        glGetIntegerv(GL_COLOR_ARRAY_TYPE, &colourType);
        if (colourType != GL_UNSIGNED_BYTE) {
            ++frame.skippedDraws;
            return;
        }
        if (!colourStride)
            colourStride = 4;
    }
    // Texture coordinate arrays are kept per client unit, so unit 0 is selected for the queries
    // and the former unit restored.
    GLint clientActive = GL_TEXTURE0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
    glClientActiveTexture(GL_TEXTURE0);
    const bool uvs = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    void* uvData = nullptr;
    GLint uvStride = 0;
    if (uvs) {
        glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &uvData);
        glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &uvStride);
        if (!uvStride)
            uvStride = 2 * sizeof(float);
    }
    glClientActiveTexture(GLenum(clientActive));

    GLfloat modelview[16], projection[16], textureMatrix[16];
    GLint viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // The texture matrix also belongs to the active unit, which is switched and restored in the
    // same way.
    glActiveTexture(GL_TEXTURE0);
    glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
    glActiveTexture(GLenum(active));
    glGetIntegerv(GL_VIEWPORT, viewport);

    // Repeats GL's fixed vertex path for one index: modelview, projection, division by w, then the
    // viewport.
    const auto vertex = [&](GLuint i) {
        Render::Vertex out;
        float p[4] = {0, 0, 0, 1};
        // Components the array lacks keep 0, 0, 1, so a two-float position becomes x, y, 0, 1.
        std::memcpy(p, static_cast<const char*>(positions) + size_t(i) * size_t(positionStride),
                    size_t(size) * sizeof(float));
        float eye[4], clip[4];
        Transform(modelview, p, eye);
        Transform(projection, eye, clip);
        // In a viewport of 800 from 0, a divided x of 0.5 gives 1.5 * 0.5 * 800 = 600.
        out.x = float(viewport[0]) + (clip[0] / clip[3] + 1.0f) * 0.5f * float(viewport[2]);
        out.y = float(viewport[1]) + (clip[1] / clip[3] + 1.0f) * 0.5f * float(viewport[3]);
        out.z = 0.0f;
        if (colours) {
            const auto* c = static_cast<const unsigned char*>(colourData) + size_t(i) * size_t(colourStride);
            // GL_BGRA arrays hold the bytes as Vertex keeps them; RGBA ones are swapped.
            const unsigned char b = colourSize == GL_BGRA ? c[0] : c[2], r = colourSize == GL_BGRA ? c[2] : c[0];
            // Packs alpha, red, green and blue from the top byte down. The BGRA bytes 10 20 30 FF
            // (hex) and the RGBA bytes 30 20 10 FF both give FF302010.
            out.color = uint32_t(c[3]) << 24 | uint32_t(r) << 16 | uint32_t(c[1]) << 8 | b;
        } else {
            // Adding a half rounds to the nearest step: 1.0 gives 255 and 0.5 gives 128.
            const auto byte = [](float f) { return uint32_t(f * 255.0f + 0.5f); };
            out.color = byte(colour[3]) << 24 | byte(colour[0]) << 16 | byte(colour[1]) << 8 | byte(colour[2]);
        }
        if (uvs) {
            // The texture matrix is applied here, so the replay needs none of its own.
            float uv[4] = {0, 0, 0, 1};
            std::memcpy(uv, static_cast<const char*>(uvData) + size_t(i) * size_t(uvStride), 2 * sizeof(float));
            float t[4];
            Transform(textureMatrix, uv, t);
            out.u = t[0] / t[3];
            out.v = t[1] / t[3];
        }
        return out;
    };

    const FillState state = CurrentFillState();
    // Where this draw's triangles begin, used below to count them and to see whether they follow
    // the last run.
    const auto first = GLint(frame.triangles.size());
    const auto add = [&](GLuint a, GLuint b, GLuint c) {
        const Render::Vertex t[3] = {vertex(a), vertex(b), vertex(c)};
        frame.triangles.insert(frame.triangles.end(), t, t + 3);
        frame.pixels += ClippedArea(t, float(viewport[2]), float(viewport[3]));
    };
    const size_t n = indices.size();
    if (mode == GL_TRIANGLES) {
        // Testing k + 2 < n leaves out an unfinished last triangle and avoids n - 2, which would
        // wrap for short lists. Seven indices give two triangles.
        for (size_t k = 0; k + 2 < n; k += 3)
            add(indices[k], indices[k + 1], indices[k + 2]);
    } else if (mode == GL_TRIANGLE_STRIP) {
        // GL's strip windings: odd triangles swap their first two vertices.
        for (size_t k = 0; k + 2 < n; ++k)
            k % 2 ? add(indices[k + 1], indices[k], indices[k + 2]) : add(indices[k], indices[k + 1], indices[k + 2]);
    } else {
        // Every triangle of a fan shares the first index: 0 1 2 3 gives 0 1 2 and 0 2 3.
        for (size_t k = 1; k + 1 < n; ++k)
            add(indices[0], indices[k], indices[k + 1]);
    }
    const auto count = GLsizei(GLint(frame.triangles.size()) - first);
    // A draw with too few vertices adds no run, which Index depends on.
    if (count == 0)
        return;
    // Only the last run may grow. Joining an earlier one of the same state would change the
    // drawing order, and with it the result of blending.
    if (!frame.runs.empty() && frame.runs.back().state == state &&
        frame.runs.back().first + frame.runs.back().count == first)
        frame.runs.back().count += count;
    else
        frame.runs.push_back({state, first, count});
}

// Widens indices of the three GL types to one. With an element buffer bound the pointer is only an
// offset into it, so the list comes back empty and the callers count the draw as skipped.
inline std::vector<GLuint> Indices(GLsizei count, GLenum type, const void* indices)
{
    // A negative count, which GL rejects, becomes an empty list.
    std::vector<GLuint> out(size_t(std::max<GLsizei>(count, 0)));
    GLint elementBuffer = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    if (elementBuffer != 0)
        return {};
    for (size_t k = 0; k < out.size(); ++k) {
        if (type == GL_UNSIGNED_SHORT)
            out[k] = static_cast<const GLushort*>(indices)[k];
        else if (type == GL_UNSIGNED_INT)
            out[k] = static_cast<const GLuint*>(indices)[k];
        else
            out[k] = static_cast<const GLubyte*>(indices)[k];
    }
    return out;
}

// Turns the range into indices so that Record has one form to handle. The real call goes through
// the saved pointer, as glDrawArrays would lead straight back here.
inline void GLAPIENTRY RecordArrays(GLenum mode, GLint first, GLsizei count)
{
    std::vector<GLuint> indices(size_t(std::max<GLsizei>(count, 0)));
    for (size_t k = 0; k < indices.size(); ++k)
        indices[k] = GLuint(first) + GLuint(k);
    Record(mode, indices);
    Recording()->handedVertices += std::max<GLsizei>(count, 0);
    Real().drawArrays(mode, first, count);
}

inline void GLAPIENTRY RecordElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    const std::vector<GLuint> list = Indices(count, type, indices);
    // Empty with a positive count means the indices could not be read. Record is not called then,
    // so the draw is counted here.
    if (list.empty() && count > 0) {
        ++Recording()->draws;
        ++Recording()->skippedDraws;
    } else {
        Record(mode, list);
    }
    Recording()->handedVertices += std::max<GLsizei>(count, 0);
    Real().drawElements(mode, count, type, indices);
}

inline void GLAPIENTRY RecordRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                           const void* indices)
{
    const std::vector<GLuint> list = Indices(count, type, indices);
    if (list.empty() && count > 0) {
        ++Recording()->draws;
        ++Recording()->skippedDraws;
    } else {
        Record(mode, list);
    }
    // The whole range counts, used or not. The ends are widened first, so the sum is not done in
    // unsigned arithmetic.
    if (count > 0)
        Recording()->handedVertices += long(end) - long(start) + 1;
    Real().drawRangeElements(mode, start, end, count, type, indices);
}

}  // namespace detail

// The draws of the body, recorded while they run. GL's draw entry points must
// be resolved already (a frame drawn before): the recorder calls them through.
template <class Body>
RecordedFrame RecordFrame(Body body)
{
    RecordedFrame frame;
    detail::RealDraws& real = detail::Real();
    // Resolves each entry point, drawing nothing.
    glDrawArrays(GL_TRIANGLES, 0, 0);
    glDrawElements(GL_TRIANGLES, 0, GL_UNSIGNED_SHORT, nullptr);
    glDrawRangeElements(GL_TRIANGLES, 0, 0, 0, GL_UNSIGNED_SHORT, nullptr);
    // Saved only after the calls above. Until its first use a libepoxy pointer leads to a resolver
    // that overwrites the pointer, and that would throw out the wrapper.
    real.drawArrays = epoxy_glDrawArrays;
    real.drawElements = epoxy_glDrawElements;
    real.drawRangeElements = epoxy_glDrawRangeElements;
    // Set before the wrappers go in, because they write to it at once.
    detail::Recording() = &frame;
    epoxy_glDrawArrays = detail::RecordArrays;
    epoxy_glDrawElements = detail::RecordElements;
    epoxy_glDrawRangeElements = detail::RecordRangeElements;
    // The body has to return normally, since the lines after it put the real entry points back.
    body();
    epoxy_glDrawArrays = real.drawArrays;
    epoxy_glDrawElements = real.drawElements;
    epoxy_glDrawRangeElements = real.drawRangeElements;
    detail::Recording() = nullptr;
    // Left until the end, as the last run may grow with every draw.
    frame.Index();
    return frame;
}

// The recording drawn with raw GL inside a RawFrame (window pixel projection,
// colour array on): client arrays from one block, each run one indexed draw
// of its distinct vertices.
inline void DrawRecorded(const RecordedFrame& frame)
{
    if (frame.vertices.empty())
        return;
    // GL reads client arrays at each draw, so the recording must stay unchanged until the loop
    // below is done.
    const auto* base = reinterpret_cast<const unsigned char*>(frame.vertices.data());
    glVertexPointer(3, GL_FLOAT, sizeof(Render::Vertex), base + offsetof(Render::Vertex, x));
    // Vertex keeps blue in the lowest byte of its colour, the order GL_BGRA reads on a
    // little-endian machine.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Render::Vertex), base + offsetof(Render::Vertex, color));
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Render::Vertex), base + offsetof(Render::Vertex, u));
    // Follows what GL has set, so that a state call is made only when a run changes something.
    FillState held;
    held.blend = GL_TRUE;  // as RawFrame leaves it
    held.blendSrc = held.blendSrcAlpha = GL_SRC_ALPHA;
    held.blendDst = held.blendDstAlpha = GL_ONE_MINUS_SRC_ALPHA;
    // Texture and environment mode are not known on entry, so the first run sets both regardless
    // of held.
    bool first = true;
    for (const RecordedRun& run : frame.runs) {
        const FillState& s = run.state;
        if (first || s.texture != held.texture) {
            if (s.texture) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, s.texture);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
        }
        if (first || s.envMode != held.envMode)
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.envMode);
        if (s.blend != held.blend)
            s.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        if (s.blend && (s.blendSrc != held.blendSrc || s.blendDst != held.blendDst ||
                        s.blendSrcAlpha != held.blendSrcAlpha || s.blendDstAlpha != held.blendDstAlpha))
            glBlendFuncSeparate(GLenum(s.blendSrc), GLenum(s.blendDst), GLenum(s.blendSrcAlpha),
                                GLenum(s.blendDstAlpha));
        if (s.alphaTest != held.alphaTest)
            s.alphaTest ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
        if (s.alphaTest && (s.alphaFunc != held.alphaFunc || s.alphaRef != held.alphaRef))
            glAlphaFunc(GLenum(s.alphaFunc), s.alphaRef);
        // What GL now holds, which is not always the run's state. After an additive run and an
        // unblended one, a second additive run needs only glEnable, because held still has the
        // additive function.
        FillState next = s;
        if (!s.blend) {  // the blend function stays as it was
            next.blendSrc = held.blendSrc;
            next.blendDst = held.blendDst;
            next.blendSrcAlpha = held.blendSrcAlpha;
            next.blendDstAlpha = held.blendDstAlpha;
        }
        // Likewise, the alpha function stays in GL while the test is off.
        if (!s.alphaTest) {
            next.alphaFunc = held.alphaFunc;
            next.alphaRef = held.alphaRef;
        }
        held = next;
        first = false;
        // The indices count from the start of the whole vertex block, not from the run, so the
        // pointers are set once for all runs.
        glDrawRangeElements(GL_TRIANGLES, run.lowest, run.highest, run.count, GL_UNSIGNED_INT,
                            frame.indices.data() + run.firstIndex);
    }
}

}  // namespace bench
