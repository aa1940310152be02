#version 120
// The row-vector matrix of the field, with the depth range converted.
uniform vec4 mModelViewProj[4];

void main()
{
    vec4 p = gl_Vertex.x * mModelViewProj[0] + gl_Vertex.y * mModelViewProj[1] + gl_Vertex.z * mModelViewProj[2] +
             mModelViewProj[3];
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
}
