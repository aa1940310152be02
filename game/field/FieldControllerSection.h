#pragma once
// The controller section of the field's state file: the section string, a
// count, then per controller of the field's list its index, its name and
// the record its kind writes. Kinds are rebuilt by name through the restore
// table; nothing reaches the controller manager until the caller hands the
// restored controllers on, once the whole file has read.

#include <cstdint>
#include <memory>
#include <vector>

class FieldStateReader;
class FieldStateWriter;
class GameField;
class GameFieldController;

using RestoredControllers = std::vector<std::unique_ptr<GameFieldController>>;

extern const char* const kControllerSectionName;

// False when a record could not be written whole. The records are numbered
// from `firstIndex` on (the field's file numbers them after its squares).
bool SaveControllerSection(const GameField& field, FieldStateWriter& out, std::uint32_t firstIndex = 0);
// False, with a log line and nothing kept in `restored`, for a damaged
// section, a name that is no controller kind, or a kind that keeps state but
// has no restorer.
bool LoadControllerSection(GameField& field, FieldStateReader& in, RestoredControllers& restored);
// Hands the restored controllers to the manager, in their order.
void AttachRestoredControllers(GameField& field, RestoredControllers& restored);
