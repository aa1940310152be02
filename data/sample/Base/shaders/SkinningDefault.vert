#version 120
// Skinned meshes: each vertex is bent by up to four bones. A bone is three
// registers of mBonesArray, the first three columns of its matrix (row-vector
// form); mViewProj is view x projection as four rows, depth range converted.
uniform vec4 mBonesArray[249];
uniform vec4 mViewProj[4];
attribute vec4 blendWeights;
attribute vec4 blendIndices;

vec3 Bend(vec4 p, int bone)
{
    return vec3(dot(p, mBonesArray[3 * bone]), dot(p, mBonesArray[3 * bone + 1]), dot(p, mBonesArray[3 * bone + 2]));
}

void main()
{
    vec4 position = vec4(gl_Vertex.xyz, 1.0);
    vec4 normal = vec4(gl_Normal, 0.0);
    vec3 p = vec3(0.0);
    vec3 n = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        int bone = int(blendIndices[i] + 0.5);
        p += blendWeights[i] * Bend(position, bone);
        n += blendWeights[i] * Bend(normal, bone);
    }
    vec4 clip = p.x * mViewProj[0] + p.y * mViewProj[1] + p.z * mViewProj[2] + mViewProj[3];
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
    // The vertices already hold 1 - v: no texture matrix here.
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_ClipVertex = gl_ModelViewMatrix * vec4(p, 1.0);
}
