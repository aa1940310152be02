#version 120
// The scene (stage0) shifted by the normal picture (stage1), whose undisturbed
// colour is (0.5, 0.5, 1).
uniform sampler2D stage0;
uniform sampler2D stage1;
uniform vec4 strength[1];

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 n = texture2D(stage1, uv).xy * 2.0 - 1.0;
    gl_FragColor = texture2D(stage0, uv + n * strength[0].x * 10.0);
}
