#version 120
// The stone (stage0) with its reflection (stage1) and highlight (stage2),
// both read through the second, turned texture coordinates.
uniform sampler2D stage0;
uniform sampler2D stage1;
uniform sampler2D stage2;

void main()
{
    vec4 stone = texture2D(stage0, gl_TexCoord[0].xy);
    vec4 reflection = texture2D(stage1, gl_TexCoord[1].xy);
    vec4 highlight = texture2D(stage2, gl_TexCoord[1].xy);
    vec3 colour = stone.rgb * (0.75 + 0.5 * reflection.rgb) + highlight.rgb * highlight.a * 0.5;
    gl_FragColor = vec4(colour, stone.a) * gl_Color;
}
