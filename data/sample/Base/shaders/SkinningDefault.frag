#version 120
// The skinned mesh's texture times the texture factor, as the fixed-function
// meshes draw: the device sets that factor (the drawing colour) on stage 0.
uniform sampler2D diffuseMap;

void main()
{
    gl_FragColor = texture2D(diffuseMap, gl_TexCoord[0].xy) * gl_TextureEnvColor[0];
}
