#pragma once
// The field's shader programs: one that did not build takes the plain path.

namespace Render {
class ShaderProgram;
}

// True when the program has a linked GL program to draw with.
bool IsShaderBuilt(const Render::ShaderProgram* program);

// "mModelViewProj" of both stages: the device's world x view x projection.
void SetShaderMatrix(Render::ShaderProgram* program);
