#version 120
// The skinned mesh's texture times the vertex colour.
uniform sampler2D diffuseMap;

void main()
{
    gl_FragColor = texture2D(diffuseMap, gl_TexCoord[0].xy) * gl_Color;
}
