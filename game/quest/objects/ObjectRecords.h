#pragma once
// Field helpers for the objects' save records on the quest save stream.

#include <cmath>
#include <cstdint>
#include <string>

namespace Quest {

// One raw byte; a flag's byte must read 0 or 1.
bool TransferByte(std::uint8_t& value);
// Logs a value out of its range and returns false.
bool RefuseRecord(const std::string& objectId, const std::string& field);

inline bool IsTime(float value) { return std::isfinite(value) && value >= 0.0f; }

}  // namespace Quest
