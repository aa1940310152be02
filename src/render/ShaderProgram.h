#pragma once
// Shader programs: resources the resource lists name, uploaded and released
// with their group, bound by the 3D scene graph, which sets their constants by
// name.
//
// On GL a program is a pair of GLSL 1.20 files standing where the data names
// its vertex and pixel shader files: the same path with ".vert" and ".frag" in
// place of the extension. What the programs must follow:
//  - every constant is a `uniform vec4 name[n]` (n four-float registers);
//    matrices come as rows in the engine's row-vector form with Direct3D's
//    depth range, so a program converts z itself (z = 2z - w);
//  - blend weights arrive in the attribute "blendWeights", bone indices in
//    "blendIndices" (unsigned bytes read as floats, not normalised);
//  - a program drawn under clip rectangles writes gl_ClipVertex in eye space
//    (gl_ModelViewMatrix * gl_Vertex: the device gives its clip planes there).

#include <map>
#include <string>

#include "foundation/XmlForward.h"

namespace Render {

class ShaderProgram {
public:
    virtual ~ShaderProgram() = default;
    // Loads and builds both halves; an empty path skips its half. False when a
    // given half failed.
    virtual bool Load(const std::string& vertexPath, const std::string& pixelPath) = 0;
    virtual void Upload() = 0;
    virtual void Release() = 0;
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    virtual void SetVertexConstant(const std::string& name, const float* data, int floatCount) = 0;
    virtual bool HasVertexConstant(const std::string& name) const = 0;
    virtual void SetPixelConstant(const std::string& name, const float* data, int floatCount) = 0;
    virtual bool HasPixelConstant(const std::string& name) const = 0;
};

// Attribute slots the programs' skinning inputs are bound to before linking;
// the device feeds them from the scene graph's vertex layouts.
constexpr unsigned kBlendWeightsAttribute = 1;
constexpr unsigned kBlendIndicesAttribute = 7;

class ShaderProgramGL : public ShaderProgram {
public:
    ShaderProgramGL() = default;
    // A "Shaders" entry: its "VSParam" and "PSParam" children (attributes
    // "name" and "register") name the constants until the program is built.
    explicit ShaderProgramGL(const rapidxml::xml_node<char>* description);
    // Releases the program from the device.
    ~ShaderProgramGL() override;

    bool Load(const std::string& vertexPath, const std::string& pixelPath) override;
    void Upload() override;
    void Release() override;
    void Bind() override;
    void Unbind() override;
    // Sets floatCount / 4 registers of the named uniform; a name the program
    // does not have sets nothing.
    void SetVertexConstant(const std::string& name, const float* data, int floatCount) override;
    bool HasVertexConstant(const std::string& name) const override;
    void SetPixelConstant(const std::string& name, const float* data, int floatCount) override;
    bool HasPixelConstant(const std::string& name) const override;

    // Device side: builds the GL program from the kept sources when it is
    // missing (false when that fails), frees it, and the GL names.
    bool CreateObjects();
    void DeleteObjects();
    unsigned GetProgram() const { return program_; }
    bool HasVertexShader() const { return vertexShader_ != 0; }
    bool HasPixelShader() const { return pixelShader_ != 0; }

    // The GLSL file that stands for a data file (".vert" or ".frag").
    static std::string GlslPath(const std::string& path, bool vertex);

private:
    // Compiles one half; logs "Shader Failed!" and the compiler's log on failure.
    unsigned Compile(const std::string& source, bool vertex, bool log);
    bool Link(bool log);
    void SetConstant(const std::map<std::string, int>& constants, const std::string& name, const float* data,
                     int floatCount, bool vertex);

    std::string vertexSource_;
    std::string pixelSource_;
    unsigned vertexShader_ = 0;
    unsigned pixelShader_ = 0;
    unsigned program_ = 0;
    // Constant name -> uniform location in the linked program (registers from
    // the description before that).
    std::map<std::string, int> vertexConstants_;
    std::map<std::string, int> pixelConstants_;
};

}  // namespace Render
