#version 120
// A blur along the rays from a centre: settings.x is the strength (0 to 3.5),
// settings.y the centre's height in texture units.
uniform sampler2D picture;
uniform vec4 settings[1];

void main()
{
    const int kTaps = 12;
    vec2 uv = gl_TexCoord[0].xy;
    vec2 toCentre = vec2(0.5, settings[0].y) - uv;
    float reach = settings[0].x * 0.03;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < kTaps; ++i)
        sum += texture2D(picture, uv + toCentre * reach * float(i) / float(kTaps - 1));
    gl_FragColor = sum / float(kTaps) * gl_Color;
}
