#include "scenegraph/DeviceBuffer.h"

#include <epoxy/gl.h>

#include "platform/GLWindow.h"

namespace SceneGraph {
namespace {

void* MapBuffer(GLenum target, unsigned buffer)
{
    if (buffer == 0 || !Platform::HasCurrentGLContext())
        return nullptr;
    glBindBuffer(target, buffer);
    void* data = glMapBuffer(target, GL_WRITE_ONLY);
    if (!data)
        glBindBuffer(target, 0);
    return data;
}

void UnmapBuffer(GLenum target, unsigned buffer)
{
    if (buffer == 0 || !Platform::HasCurrentGLContext())
        return;
    glBindBuffer(target, buffer);
    glUnmapBuffer(target);
    glBindBuffer(target, 0);
}

void DeleteBuffer(unsigned buffer)
{
    // At exit or after the device is gone there is no context: nothing to free.
    if (buffer != 0 && Platform::HasCurrentGLContext()) {
        GLuint name = buffer;
        glDeleteBuffers(1, &name);
    }
}

}  // namespace

VertexBufferGL::VertexBufferGL(unsigned buffer, uint32_t formatCode, uint32_t count, uint32_t stride)
    : DeviceBuffer(count, stride), buffer_(buffer), formatCode_(formatCode)
{
}

VertexBufferGL::~VertexBufferGL() { DeleteBuffer(buffer_); }

void* VertexBufferGL::Lock() { return MapBuffer(GL_ARRAY_BUFFER, buffer_); }

void VertexBufferGL::Unlock() { UnmapBuffer(GL_ARRAY_BUFFER, buffer_); }

IndexBufferGL::IndexBufferGL(unsigned buffer, uint32_t count, uint32_t stride)
    : DeviceBuffer(count, stride), buffer_(buffer)
{
}

IndexBufferGL::~IndexBufferGL() { DeleteBuffer(buffer_); }

void* IndexBufferGL::Lock() { return MapBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_); }

void IndexBufferGL::Unlock() { UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_); }

}  // namespace SceneGraph
