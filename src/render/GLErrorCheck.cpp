/*
 * Empties GL's pending errors into the log, each under the caller's text, and tells whether there
 * were any.
 */
#include "render/GLErrorCheck.h"

#include <epoxy/gl.h>

#include "foundation/Log.h"

namespace Render {

const char* GLErrorName(unsigned error)
{
    switch (error) {
    case GL_NO_ERROR: return "GL_NO_ERROR";
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return "GL_UNKNOWN_ERROR";
    }
}

bool CheckGLError(const std::string& caller)
{
    bool failed = false;
    // A lost context keeps answering its error; the bound stops the loop.
    for (int i = 0; i < 16; ++i) {
        // Each call returns one recorded error and clears it, so several may be pending. One left
        // behind would be logged under the next caller's text.
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        LogGLError(caller, error);
        failed = true;
    }
    return failed;
}

void LogGLError(const std::string& caller, unsigned error) { LogError(caller + " : " + GLErrorName(error)); }

}  // namespace Render
