#pragma once
// One shock wave of the field's post effects: a ring that spreads from its
// centre while its amplitude rises, holds and fades.

struct FieldWave {
    // The first eight floats are what the wave shader reads.
    float x = 0;
    float y = 0;
    float amplitude = 0;
    float parameter = 0;
    float radius = 0;
    float unused[3] = {0, 0, 0};
    float peak = 0;
    float rise = 0;
    float hold = 0;
    float end = 0;
    float time = 0;
    float speed = 300;

    // Ages the wave by dt seconds and sets its amplitude and radius.
    void Update(float dt);
    // Past its end the wave is removed.
    bool IsOver() const { return time > end; }
    const float* ShaderVector() const { return &x; }
};
