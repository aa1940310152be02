#pragma once
// Drawing shared by the task kinds.

namespace taskdraw {

// A black rectangle over the whole render target, texturing off.
void FillTargetBlack(float alpha);
// A black rectangle over the application's screen.
void FillScreenBlack(float alpha);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace taskdraw
