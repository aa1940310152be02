/*
 * Opens a hidden 1x1 window just to have a current GL context, asks epoxy about it and closes the
 * window again on return. The outputs are written on success alone.
 */
#include "render/DirectXVersion.h"

#include <epoxy/gl.h>

#include <cstdio>

#include "foundation/Log.h"
#include "platform/GLWindow.h"

namespace {

bool HasFramebufferObjects()
{
    // OpenGL 3.0 has framebuffer objects in its core, so the extension names matter for older
    // contexts such as 2.1.
    return epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_framebuffer_object") ||
           epoxy_has_gl_extension("GL_EXT_framebuffer_object");
}

}  // namespace

bool GetDirectXVersion(unsigned& packedVersion, char* versionText, int textSize)
{
    Platform::GLWindowDesc desc;
    desc.width = 1;
    desc.height = 1;
    desc.hidden = true;
    std::unique_ptr<Platform::GLWindow> probe = Platform::GLWindow::Create(desc);
    if (!probe)
        return false;
    const bool usable = epoxy_is_desktop_gl() && epoxy_gl_version() >= 21 && HasFramebufferObjects();
    if (!usable) {
        const GLubyte* version = glGetString(GL_VERSION);
        LogMessage(std::string("OpenGL 2.1 with framebuffer objects missing: ") +
                   (version ? reinterpret_cast<const char*>(version) : "?"));
        return false;
    }
    const int major = 9;
    const int minor = 0;
    // (9 * 256 + 0) * 256 = 589824, which is 0x90000.
    packedVersion = unsigned((major * 256 + minor) * 256);
    if (versionText && textSize > 0)
        std::snprintf(versionText, size_t(textSize), "%d.%d", major, minor);
    return true;
}
