/*
 * Maps, writes and frees GL buffer objects, with every GL call guarded by Usable. A successful
 * Lock leaves the buffer bound until Unlock unmaps it and clears the binding.
 */
#include "scenegraph/DeviceBuffer.h"

#include <epoxy/gl.h>

#include "platform/GLWindow.h"

namespace SceneGraph {

GLDeviceBuffer::GLDeviceBuffer(unsigned target, unsigned buffer, uint32_t count, uint32_t stride,
                               GLBufferOrigin origin)
    : DeviceBuffer(count, stride), target_(target), buffer_(buffer), origin_(std::move(origin))
{
}

GLDeviceBuffer::~GLDeviceBuffer()
{
    // At exit or after the device is released the name is no longer ours.
    if (Usable()) {
        GLuint name = buffer_;
        glDeleteBuffers(1, &name);
    }
}

// The weak context reference expires when the device drops its binding; from then on Lock returns
// null, and Unlock and the destructor make no GL calls.
bool GLDeviceBuffer::Usable() const
{
    return buffer_ != 0 && !origin_.context.expired() && Platform::HasCurrentGLContext();
}

void* GLDeviceBuffer::Lock()
{
    if (!Usable())
        return nullptr;
    glBindBuffer(target_, buffer_);
    void* data = glMapBuffer(target_, GL_WRITE_ONLY);
    // No Unlock follows a failed map, so the binding is cleared here.
    if (!data)
        glBindBuffer(target_, 0);
    return data;
}

void GLDeviceBuffer::Unlock()
{
    if (!Usable())
        return;
    // Bound again because glUnmapBuffer acts on whatever is bound to the target now.
    glBindBuffer(target_, buffer_);
    glUnmapBuffer(target_);
    glBindBuffer(target_, 0);
    if (std::this_thread::get_id() != origin_.drawingThread)
        glFinish();
}

VertexBufferGL::VertexBufferGL(unsigned buffer, uint32_t formatCode, uint32_t count, uint32_t stride,
                               GLBufferOrigin origin)
    : GLDeviceBuffer(GL_ARRAY_BUFFER, buffer, count, stride, std::move(origin)), formatCode_(formatCode)
{
}

IndexBufferGL::IndexBufferGL(unsigned buffer, uint32_t count, uint32_t stride, GLBufferOrigin origin)
    : GLDeviceBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer, count, stride, std::move(origin))
{
}

}  // namespace SceneGraph
