#pragma once
// The parameter-track slots and emitter shapes every emitter version shares.

// Track slots, in the emitter's own order.
enum ParticleTrack : int {
    TRACK_X,
    TRACK_Y,
    TRACK_SIZE,
    TRACK_ANGLE,
    TRACK_V,
    TRACK_SPIN,
    TRACK_RED,
    TRACK_GREEN,
    TRACK_BLUE,
    TRACK_ALPHA,
    TRACK_FPS,
    TRACK_YSIZE,
    TRACK_COUNT
};

// The twelve track names, in slot order.
extern const char* const kParticleTrackNames[TRACK_COUNT];

enum EmitterType : int { EMITTER_POINT = 0, EMITTER_LINE = 1, EMITTER_RECT = 2, EMITTER_ELLIPSE = 3, EMITTER_MASK = 4 };
