/*
 * Builds OpenGL programs from a vertex and a fragment source file and sets their uniforms by name.
 * Loading reads and compiles each named half, links them, then maps uniform names to locations
 * separately for each half. The sources stay in memory, so the GL objects can be deleted and built
 * again without touching the disk. Upload, release and binding go through the render device, which
 * also receives uniform writes while the program is bound. Building needs a current GL context on
 * the calling thread.
 */
#include <string>
#include "render/ShaderProgram.h"

#include <set>
#include <vector>

#include <epoxy/gl.h>
#include <rapidxml/rapidxml.hpp>

#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"

namespace Render {

namespace {

// The file from disk (the localised name first), whole; empty when missing.
std::string ReadShaderSource(const std::string& path) {
    // An empty result covers both a missing and an empty file; Compile turns either into a
    // failure.
    FileStream file(path);
    std::string text;
    if (!file.IsOpen()) return text;
    text.resize(std::size_t(file.GetSize()));
    // The second resize cuts the text to the bytes really read, so a short read leaves no trailing
    // zeros in the source.
    text.resize(file.Read(text.data(), text.size()));
    return text;
}

// Programs and shaders have separate GL query calls, so the flag must match the kind of object
// passed.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length, so 1 also means an empty log.
    if (length <= 1) return std::string();
    std::vector<char> text(std::size_t(length) + 1, '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// The active uniforms of a linked program, array names without "[0]".
std::set<std::string> ActiveUniformNames(GLuint program) {
    std::set<std::string> names;
    GLint count = 0, maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    // GL's maximum already includes the terminator; the extra byte keeps the buffer non-empty when
    // the program has no active uniforms and the maximum is 0.
    std::vector<char> name(std::size_t(maxLength) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), GLsizei(name.size()), &length, &size, &type, name.data());
        std::string text(name.data(), std::size_t(length));
        // Built-in uniforms can be listed as active but have no location that could be set.
        if (text.compare(0, 3, "gl_") == 0) continue;
        // GL reports an array by its first element: "bones[0]" is stored as "bones", a name
        // glGetUniformLocation accepts for the array's start.
        const auto bracket = text.find('[');
        if (bracket != std::string::npos) text.erase(bracket);
        names.insert(text);
    }
    return names;
}

// Attribute bindings take effect only at the next link, so this must run before glLinkProgram. The
// fixed slots let vertex data be set up the same way for each program built here.
void BindSkinningAttributes(GLuint program) {
    glBindAttribLocation(program, kBlendWeightsAttribute, "blendWeights");
    glBindAttribLocation(program, kBlendIndicesAttribute, "blendIndices");
}

// The uniforms one half uses, found by linking it alone.
std::set<std::string> UniformsOfHalf(GLuint shader) {
    // The probe is a throwaway program: deleting it detaches the shader, which stays alive for its
    // owner. If the half does not link alone, the set is empty and none of its uniforms gets an
    // entry.
    const GLuint probe = glCreateProgram();
    glAttachShader(probe, shader);
    BindSkinningAttributes(probe);
    glLinkProgram(probe);
    GLint linked = GL_FALSE;
    glGetProgramiv(probe, GL_LINK_STATUS, &linked);
    std::set<std::string> names;
    if (linked == GL_TRUE) names = ActiveUniformNames(probe);
    glDeleteProgram(probe);
    return names;
}

}  // namespace

// Takes name and register pairs from the description; a repeated name keeps its last register. A
// null description leaves both maps empty. A successful Load replaces these numbers with uniform
// locations.
ShaderProgramGL::ShaderProgramGL(const rapidxml::xml_node<char>* description) {
    if (description == nullptr) return;
    const auto readParams = [description](const char* element, std::map<std::string, int>& constants) {
        for (auto* node = description->first_node(element); node; node = node->next_sibling(element)) {
            const auto* name = node->first_attribute("name");
            const auto* reg = node->first_attribute("register");
            constants[name ? name->value() : ""] = StringToInt(reg ? reg->value() : "");
        }
    };
    readParams("VSParam", vertexConstants_);
    readParams("PSParam", pixelConstants_);
}

// The render device must still exist when a program is destroyed.
ShaderProgramGL::~ShaderProgramGL() { device->ReleaseShader(this); }

// Swaps the extension for the GLSL one of the half. A dot counts only after the last slash:
// "fx/blur.psh" gives "fx/blur.frag", while "data.v2/blur" has no extension and gives
// "data.v2/blur.vert".
std::string ShaderProgramGL::GlslPath(const std::string& path, bool vertex) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + (vertex ? ".vert" : ".frag");
}

// Returns 0 on failure with the shader object already deleted, so the caller has nothing to free.
// A non-zero result belongs to the caller.
unsigned ShaderProgramGL::Compile(const std::string& source, bool vertex, bool log) {
    if (source.empty()) {
        if (log) {
            LogMessage("Shader Failed!");
            LogMessage("empty or missing shader source");
        }
        return 0;
    }
    const GLuint shader = glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = source.c_str();
    const GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        if (log) {
            LogMessage("Shader Failed!");
            const std::string messages = InfoLog(shader, false);
            if (!messages.empty()) LogMessage(messages);
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Links whichever halves exist; one alone is accepted. On failure the compiled halves are deleted
// along with the program, so all three names are 0 afterwards.
bool ShaderProgramGL::Link(bool log) {
    program_ = glCreateProgram();
    if (vertexShader_) glAttachShader(program_, vertexShader_);
    if (pixelShader_) glAttachShader(program_, pixelShader_);
    BindSkinningAttributes(program_);
    glLinkProgram(program_);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        // Samplers named "stage0" .. "stage7" read that texture unit; any
        // other sampler keeps unit 0.
        GLint current = 0;
        // glUniform1i writes to the program in use, so this one is made current for the loop and
        // the previous one is put back, leaving the caller's GL state as it was.
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        glUseProgram(program_);
        for (int stage = 0; stage < 8; ++stage) {
            const std::string name = "stage" + std::to_string(stage);
            const GLint location = glGetUniformLocation(program_, name.c_str());
            // A location of -1 means the program has no active sampler of that name.
            if (location >= 0) glUniform1i(location, stage);
        }
        glUseProgram(GLuint(current));
        return true;
    }
    if (log) {
        LogMessage("Shader Failed!");
        const std::string messages = InfoLog(program_, true);
        if (!messages.empty()) LogMessage(messages);
    }
    DeleteObjects();
    return false;
}

// An empty path skips that half, but at least one must compile. A half that fails does not stop
// the other from being tried, so one call can log the errors of both.
bool ShaderProgramGL::Load(const std::string& vertexPath, const std::string& pixelPath) {
    if (!Platform::HasCurrentGLContext()) {
        LogMessage("Shader Failed!");
        LogMessage("no GL context to build the program in");
        return false;
    }
    DeleteObjects();
    bool result = true;
    const auto loadHalf = [this, &result](const std::string& dataPath, bool vertex) {
        if (dataPath.empty()) return;
        const std::string path = GlslPath(dataPath, vertex);
        std::string& source = vertex ? vertexSource_ : pixelSource_;
        LogMessage("Loading shader file " + path);
        source = ReadShaderSource(path);
        LogMessage("Compiling shader...");
        const unsigned shader = Compile(source, vertex, true);
        if (shader == 0) {
            result = false;
            return;
        }
        (vertex ? vertexShader_ : pixelShader_) = shader;
        LogMessage("Shader Successful!");
    };
    // Cleared first so that a half without a path does not keep its source from an earlier load,
    // which CreateObjects would compile again.
    vertexSource_.clear();
    pixelSource_.clear();
    loadHalf(vertexPath, true);
    loadHalf(pixelPath, false);
    if (!result || (vertexShader_ == 0 && pixelShader_ == 0) || !Link(true)) {
        DeleteObjects();
        return false;
    }
    // Constants are the linked program's uniforms, by the half that uses them.
    vertexConstants_.clear();
    pixelConstants_.clear();
    // Names come from the half linked alone, locations from the full program, since locations may
    // differ between links. A uniform used by both halves appears in both maps with the same
    // location.
    if (vertexShader_)
        for (const std::string& name : UniformsOfHalf(vertexShader_))
            vertexConstants_[name] = glGetUniformLocation(program_, name.c_str());
    if (pixelShader_)
        for (const std::string& name : UniformsOfHalf(pixelShader_))
            pixelConstants_[name] = glGetUniformLocation(program_, name.c_str());
    return true;
}

// Rebuilds from the kept sources without reading files or logging. An existing program is left as
// it is, so repeated calls are harmless.
bool ShaderProgramGL::CreateObjects() {
    if (program_ != 0) return true;
    if (!Platform::HasCurrentGLContext()) return false;
    if (!vertexSource_.empty()) vertexShader_ = Compile(vertexSource_, true, false);
    if (!pixelSource_.empty()) pixelShader_ = Compile(pixelSource_, false, false);
    if ((vertexShader_ == 0 && pixelShader_ == 0) || !Link(false)) {
        DeleteObjects();
        return false;
    }
    return true;
}

// Can be called repeatedly: names already 0 are skipped. GL delays deleting a program that is
// still in use until it stops being current.
void ShaderProgramGL::DeleteObjects() {
    if (Platform::HasCurrentGLContext()) {
        if (program_) glDeleteProgram(program_);
        if (vertexShader_) glDeleteShader(vertexShader_);
        if (pixelShader_) glDeleteShader(pixelShader_);
    }
    program_ = vertexShader_ = pixelShader_ = 0;
}

void ShaderProgramGL::Upload() { device->UploadShader(this); }

void ShaderProgramGL::Release() { device->ReleaseShader(this); }

void ShaderProgramGL::Bind() { device->BindShader(this); }

void ShaderProgramGL::Unbind() { device->BindShader(nullptr); }

void ShaderProgramGL::SetConstant(const std::map<std::string, int>& constants, const std::string& name,
                                  const float* data, int floatCount, bool vertex) {
    const auto it = constants.find(name);
    // Unknown names, negative locations and fewer than four floats are ignored silently, so
    // callers may set constants that this program does not use.
    if (it == constants.end() || it->second < 0 || program_ == 0 || data == nullptr || floatCount < 4 ||
        !Platform::HasCurrentGLContext())
        return;
    // While bound, values go through the device's own setters rather than straight to GL.
    if (device->GetBoundShader() == this) {
        if (vertex)
            device->SetVertexShaderConstants(it->second, data, floatCount);
        else
            device->SetPixelShaderConstants(it->second, data, floatCount);
        return;
    }
    // Uniforms belong to their program: set them in it without binding it.
    device->ForgetShaderConstants(this, program_);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(program_);
    // Counts whole four-float vectors: 16 floats set 4 of them, while 10 set 2 and the last two
    // floats are not sent.
    glUniform4fv(it->second, floatCount / 4, data);
    glUseProgram(GLuint(current));
}

void ShaderProgramGL::SetVertexConstant(const std::string& name, const float* data, int floatCount) {
    SetConstant(vertexConstants_, name, data, floatCount, true);
}

void ShaderProgramGL::SetPixelConstant(const std::string& name, const float* data, int floatCount) {
    SetConstant(pixelConstants_, name, data, floatCount, false);
}

// Tells whether the name is listed, not whether it can be set: an entry with a negative location
// still answers true, though SetConstant skips it.
bool ShaderProgramGL::HasVertexConstant(const std::string& name) const { return vertexConstants_.count(name) != 0; }

bool ShaderProgramGL::HasPixelConstant(const std::string& name) const { return pixelConstants_.count(name) != 0; }

}  // namespace Render
