#pragma once
// Small per-particle steps every emitter version takes the same way.

#include <cmath>
#include <cstdint>

#include "foundation/FPoint.h"
#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"

class VertexBufferIndexed;

namespace Render {
class Texture;
}

namespace EmitterSteps {

inline FPoint Rotated(float x, float y, float angle)
{
    math::Vector3 v(x, y, 0.0f);
    math::RotateZ(v, angle);
    return FPoint(v.x, v.y);
}

// Truncated toward zero, then held to a byte.
inline std::uint8_t ChannelByte(float value)
{
    const float truncated = std::trunc(value);
    if (!(truncated > 0.0f))
        return 0;
    return truncated > 255.0f ? 255 : std::uint8_t(truncated);
}

// Moves the frame by the whole frames in the phase after adding the step, in
// the step's direction and wrapping in [first, last]; the phase keeps the
// fraction. Whole frames at once: a huge step would take as many single steps.
inline void StepFrames(int& frame, float& phase, float step, int first, int last)
{
    phase += step;
    const int frames = last - first + 1;
    if (frames <= 0 || !std::isfinite(phase))
        return;
    if (step > 0.0f) {
        if (phase >= 1.0f) {
            const float whole = std::floor(phase);
            phase -= whole;
            const int moves = int(std::fmod(whole, float(frames)));
            frame = first + (frame - first + moves) % frames;
        }
    } else if (phase < 0.0f) {
        const float whole = std::ceil(-phase);
        phase += whole;
        const int moves = int(std::fmod(whole, float(frames)));
        frame = first + ((frame - first - moves) % frames + frames) % frames;
    }
}

// Texture coordinates of one cell of a sprite sheet.
struct SheetCell {
    float uStart = 0.0f, uEnd = 1.0f, vStart = 0.0f, vEnd = 1.0f;
};

// Frame 0 at u 0 next to v 1, then along u and row by row toward v 0.
inline SheetCell CellAt(int frame, int columns, int frameWidth, int frameHeight, float sheetW, float sheetH)
{
    const int row = frame / columns;
    const int column = frame % columns;
    SheetCell cell;
    cell.uStart = ClampFloat01(float(column * frameWidth) / sheetW);
    cell.uEnd = ClampFloat01(float((column + 1) * frameWidth) / sheetW);
    cell.vStart = ClampFloat01(1.0f - float((row + 1) * frameHeight) / sheetH);
    cell.vEnd = ClampFloat01(1.0f - float(row * frameHeight) / sheetH);
    return cell;
}

// Binds the particle texture, the fallback one without it, or none at all.
void BindParticleTexture(Render::Texture* texture);
// Uploads and draws the first count quads of the shared buffer.
void DrawQuads(VertexBufferIndexed& buffer, int count);

} // namespace EmitterSteps
