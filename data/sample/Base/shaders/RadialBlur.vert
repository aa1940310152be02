#version 120
// The hand-over picture of the load screen: the world-view-projection matrix
// as four rows of the row-vector form, with the depth range converted.
uniform vec4 mModelViewProj[4];

void main()
{
    vec4 p = gl_Vertex.x * mModelViewProj[0] + gl_Vertex.y * mModelViewProj[1] + gl_Vertex.z * mModelViewProj[2] +
             mModelViewProj[3];
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
