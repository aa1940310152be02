/*
 * Moves single bytes through the shared save stream and logs out-of-range fields, returning false
 * so that loaders can pass the refusal on directly.
 */
#include "game/quest/objects/ObjectRecords.h"

#include "foundation/Log.h"
#include "game/faerie/SaveStream.h"

namespace Quest {

bool TransferByte(std::uint8_t& value) { return SaveStream::Instance().Transfer(&value, 1); }

bool RefuseRecord(const std::string& objectId, const std::string& field)
{
    Log::Instance().WriteError("QSaveError", objectId + ": " + field + " is out of range");
    return false;
}

}  // namespace Quest
