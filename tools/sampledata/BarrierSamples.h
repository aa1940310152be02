#pragma once

#include <string>

namespace sampledata {

// The barriers' pictures in "textures/field/": the 96 x 96 gate panel
// "field_gate_panel.png" (drawn 4 pixels out from the gate's 2 x 2 squares),
// its two halves "field_gate_0.png" (upper left) and "field_gate_1.png"
// (lower right) of the same size, the key "field_gate_key.png", the sensor
// faces "field_sensor_0.png" (spent), "field_sensor_1.png" (blue) and
// "field_sensor_2.png" (green), and the pieces of a broken gate
// "gate_panel_piece.png"; and the sounds "sounds/barrier_activate.ogg",
// "sounds/barrier_gate0.ogg" and "sounds/barrier_gate1.ogg". Returns the
// number of files that failed.
int WriteBarrierSamples(const std::string& installation);

}  // namespace sampledata
