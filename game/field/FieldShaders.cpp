#include "game/field/FieldShaders.h"

#include "render/ShaderProgram.h"

bool IsShaderBuilt(const Render::ShaderProgram* program)
{
    const auto* gl = dynamic_cast<const Render::ShaderProgramGL*>(program);
    return gl && gl->GetProgram() != 0;
}
