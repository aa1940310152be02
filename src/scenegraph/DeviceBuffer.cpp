#include "scenegraph/DeviceBuffer.h"

#include <epoxy/gl.h>

#include "platform/GLWindow.h"

namespace SceneGraph {
namespace {

bool Usable(unsigned buffer, const std::weak_ptr<const void>& context)
{
    return buffer != 0 && !context.expired() && Platform::HasCurrentGLContext();
}

void* MapBuffer(GLenum target, unsigned buffer, const std::weak_ptr<const void>& context)
{
    if (!Usable(buffer, context))
        return nullptr;
    glBindBuffer(target, buffer);
    void* data = glMapBuffer(target, GL_WRITE_ONLY);
    if (!data)
        glBindBuffer(target, 0);
    return data;
}

void UnmapBuffer(GLenum target, unsigned buffer, const std::weak_ptr<const void>& context)
{
    if (!Usable(buffer, context))
        return;
    glBindBuffer(target, buffer);
    glUnmapBuffer(target);
    glBindBuffer(target, 0);
}

void DeleteBuffer(unsigned buffer, const std::weak_ptr<const void>& context)
{
    // At exit or after the device is released the name is no longer ours.
    if (Usable(buffer, context)) {
        GLuint name = buffer;
        glDeleteBuffers(1, &name);
    }
}

}  // namespace

VertexBufferGL::VertexBufferGL(unsigned buffer, uint32_t formatCode, uint32_t count, uint32_t stride,
                               std::weak_ptr<const void> context)
    : DeviceBuffer(count, stride), buffer_(buffer), formatCode_(formatCode), context_(std::move(context))
{
}

VertexBufferGL::~VertexBufferGL() { DeleteBuffer(buffer_, context_); }

void* VertexBufferGL::Lock() { return MapBuffer(GL_ARRAY_BUFFER, buffer_, context_); }

void VertexBufferGL::Unlock() { UnmapBuffer(GL_ARRAY_BUFFER, buffer_, context_); }

IndexBufferGL::IndexBufferGL(unsigned buffer, uint32_t count, uint32_t stride, std::weak_ptr<const void> context)
    : DeviceBuffer(count, stride), buffer_(buffer), context_(std::move(context))
{
}

IndexBufferGL::~IndexBufferGL() { DeleteBuffer(buffer_, context_); }

void* IndexBufferGL::Lock() { return MapBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_, context_); }

void IndexBufferGL::Unlock() { UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_, context_); }

}  // namespace SceneGraph
