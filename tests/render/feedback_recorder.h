#pragma once
// Records what the device hands to GL while it runs a piece of drawing code:
// GL's feedback mode returns every line and triangle in window coordinates with
// its colours and texture coordinates, and nothing is drawn. The device's
// pending batch is sent on each side, like before any other read of GL.

#include <epoxy/gl.h>

#include <vector>

#include "render/RenderDeviceImpl.h"

namespace feedback {

struct Point {
    float x, y, z;
    float r, g, b, a;  // 0..1
    float s, t;
};

struct Primitive {
    enum Kind { Line, Triangle, PointKind } kind;
    std::vector<Point> points;
};

template <class Draw>
std::vector<Primitive> Record(Draw draw) {
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    Render::device->FlushBatch();
    glRenderMode(GL_FEEDBACK);
    draw();
    Render::device->FlushBatch();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<Primitive> out;
    const auto point = [&](GLint& i) {
        Point p{buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 3], buffer[i + 4],
                buffer[i + 5], buffer[i + 6], buffer[i + 7], buffer[i + 8]};
        i += 11;  // x y z, r g b a, s t r q
        return p;
    };
    for (GLint i = 0; i < used;) {
        const GLint token = GLint(buffer[i++]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            Primitive p{Primitive::Line, {}};
            p.points.push_back(point(i));
            p.points.push_back(point(i));
            out.push_back(p);
        } else if (token == GL_POLYGON_TOKEN) {
            const GLint n = GLint(buffer[i++]);
            Primitive p{Primitive::Triangle, {}};
            for (GLint k = 0; k < n; ++k) p.points.push_back(point(i));
            out.push_back(p);
        } else if (token == GL_POINT_TOKEN) {
            Primitive p{Primitive::PointKind, {}};
            p.points.push_back(point(i));
            out.push_back(p);
        } else {
            i += token == GL_PASS_THROUGH_TOKEN ? 1 : 0;
            if (token != GL_PASS_THROUGH_TOKEN) break;
        }
    }
    return out;
}

}  // namespace feedback
