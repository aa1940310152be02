#version 120
// The energy over the prepared field picture (stage0): the picture shifted by
// the distortion (stage1), tinted towards back_color by its alpha, and lit
// between min_color and max_color by the noise volume (stage2) as far as
// mask_factor says. The mask (stage3, the null mask under the squares and the
// part picture under the parts) times the vertex colour gives the coverage.
uniform sampler2D stage0;
uniform sampler2D stage1;
uniform sampler3D stage2;
uniform sampler2D stage3;
uniform vec4 time[1];
uniform vec4 offsets[1];
uniform vec4 dimensions[1];
uniform vec4 back_color[1];
uniform vec4 min_color[1];
uniform vec4 max_color[1];
uniform vec4 mask_factor[1];

void main()
{
    vec4 mask = texture2D(stage3, gl_TexCoord[0].xy) * gl_Color;
    vec2 field = gl_FragCoord.xy + offsets[0].xy;
    vec2 distortion = texture2D(stage1, field * offsets[0].zw + vec2(time[0].x * 0.05, 0.0)).xy * 2.0 - 1.0;
    float noise = texture3D(stage2, vec3(field / 128.0, time[0].y * 0.25)).x;
    vec2 screen = gl_FragCoord.xy / dimensions[0].xy;
    vec3 back = texture2D(stage0, screen + distortion * 0.01).rgb;
    vec3 tinted = mix(back, back_color[0].rgb, back_color[0].a);
    vec3 glow = mix(min_color[0].rgb, max_color[0].rgb, noise) * gl_Color.rgb;
    float lit = mix(0.3, 1.0, clamp(mask_factor[0].x, 0.0, 1.0));
    gl_FragColor = vec4(mix(tinted, glow, lit), mask.a);
}
