#version 120
// One ripple over the field picture: wave = (x, y, amplitude, parameter,
// radius); globalTransform = (view width, view height, scroll x, scroll y) in
// field pixels, so a texel's field point is uv * size + scroll.
uniform sampler2D stage0;
uniform vec4 wave[2];
uniform vec4 globalTransform[1];

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 point = uv * globalTransform[0].xy + globalTransform[0].zw;
    vec2 away = point - wave[0].xy;
    float d = length(away);
    float ring = d - wave[1].x;
    // A band about 40 pixels wide round the current radius.
    float band = exp(-(ring * ring) / 400.0) * wave[0].z;
    vec2 shift = d > 0.001 ? away / d * band * sin(ring / 6.0) : vec2(0.0);
    gl_FragColor = texture2D(stage0, uv - shift) * gl_Color;
}
