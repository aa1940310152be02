#pragma once
// GL buffer objects the render device creates for meshes. The wrappers own
// their buffer and free it when destroyed, as long as the device binding that
// made it lives and a GL context is current (never at exit or after release).

#include <cstdint>
#include <memory>
#include <thread>

namespace SceneGraph {

class DeviceBuffer {
public:
    virtual ~DeviceBuffer() = default;
    DeviceBuffer(const DeviceBuffer&) = delete;
    DeviceBuffer& operator=(const DeviceBuffer&) = delete;

    // The GL buffer name the device binds (0 for none).
    virtual unsigned GetBuffer() const = 0;
    // Maps the whole buffer for writing; null when that fails (then no Unlock).
    virtual void* Lock() = 0;
    virtual void Unlock() = 0;

    uint32_t GetCount() const { return count_; }
    uint32_t GetStride() const { return stride_; }
    uint32_t GetSize() const { return count_ * stride_; }

    template <typename T>
    T* LockAs() { return static_cast<T*>(Lock()); }

protected:
    DeviceBuffer(uint32_t count, uint32_t stride) : count_(count), stride_(stride) {}

private:
    uint32_t count_;
    uint32_t stride_;
};

// Where a GL buffer was made: context is alive while the GL context of the
// device binding that made it is the device's; drawingThread is the thread
// that draws. Data written on any other thread (a loader's shared context) is
// finished before Unlock returns, so the drawing context sees all of it.
struct GLBufferOrigin {
    std::weak_ptr<const void> context;
    std::thread::id drawingThread;
};

// A GL buffer of one binding target (array or element array).
class GLDeviceBuffer : public DeviceBuffer {
public:
    ~GLDeviceBuffer() override;

    unsigned GetBuffer() const override { return buffer_; }
    void* Lock() override;
    void Unlock() override;

protected:
    GLDeviceBuffer(unsigned target, unsigned buffer, uint32_t count, uint32_t stride, GLBufferOrigin origin);

private:
    bool Usable() const;

    unsigned target_;
    unsigned buffer_;
    GLBufferOrigin origin_;
};

// A GL array buffer with the vertex format code of its layout (VertexLayout.h).
class VertexBufferGL : public GLDeviceBuffer {
public:
    VertexBufferGL(unsigned buffer, uint32_t formatCode, uint32_t count, uint32_t stride, GLBufferOrigin origin);

    uint32_t GetFVF() const { return formatCode_; }

private:
    uint32_t formatCode_;
};

// A GL element array buffer; stride 2 for 16-bit, 4 for 32-bit indices.
class IndexBufferGL : public GLDeviceBuffer {
public:
    IndexBufferGL(unsigned buffer, uint32_t count, uint32_t stride, GLBufferOrigin origin);
};

}  // namespace SceneGraph
