/*
 * Tests whether a shader program is usable and uploads the current transform to both of its
 * stages.
 */
#include "game/field/FieldShaders.h"

#include "render/RenderDeviceImpl.h"
#include "render/ShaderProgram.h"

bool IsShaderBuilt(const Render::ShaderProgram* program)
{
    // The cast gives null for a null pointer or another program type, so both count as not built.
    const auto* gl = dynamic_cast<const Render::ShaderProgramGL*>(program);
    return gl && gl->GetProgram() != 0;
}

void SetShaderMatrix(Render::ShaderProgram* program)
{
    const math::Matrix m = Render::device->GetWorldViewProjectionMatrix();
    program->SetVertexConstant("mModelViewProj", &m.m[0][0], 16);
    program->SetPixelConstant("mModelViewProj", &m.m[0][0], 16);
}
