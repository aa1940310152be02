#version 120
// The completion's distortion: the scene (stage0) shifted by the effects'
// normal picture (stage1) and tinted where it is disturbed.
uniform sampler2D stage0;
uniform sampler2D stage1;
uniform vec4 strength[1];
uniform vec4 offsetColor[1];

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 n = texture2D(stage1, uv).xy * 2.0 - 1.0;
    vec4 scene = texture2D(stage0, uv + n * strength[0].x * 10.0);
    float disturbed = clamp(length(n) * 2.0, 0.0, 1.0);
    gl_FragColor = mix(scene, scene * offsetColor[0], disturbed);
}
