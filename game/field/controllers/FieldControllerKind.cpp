/*
 * Runs a controller's update and finished check under the recursive script lock, and calls the
 * virtual Step and Done only while the field pointer is set, so those overrides may use the field
 * without testing it. The record checks at the end let a LoadState refuse bad values.
 */
#include "game/field/controllers/FieldControllerKind.h"

#include <cmath>
#include <mutex>

#include "app/LuaRuntime.h"
#include "game/field/GameField.h"
#include "render/ResourceManagerImpl.h"

void FieldControllerKind::Update(float dt)
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (!field)
        return;
    Step(dt);
}

bool FieldControllerKind::IsFinished()
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (!field)
        return true;
    return Done();
}

Render::Texture* FieldControllerKind::Picture(const std::string& id) const
{
    if (field)
        if (Render::Texture* texture = field->Tex(id))
            return texture;
    if (Core::resourceManager.HasTexture(id))
        return Core::resourceManager.GetTexture(id);
    return nullptr;
}

namespace fieldrecord {

bool CellOk(int col, int row) { return col >= 0 && col <= kMaxCell && row >= 0 && row <= kMaxCell; }
bool ChipOk(int chip) { return chip >= -1 && chip <= 33; }
bool Finite(float value) { return std::isfinite(value); }
bool SpeedOk(float value) { return std::isfinite(value) && value > 0; }
bool NearBoard(float value) { return std::isfinite(value) && std::fabs(value) <= kMaxReach; }
bool NearBoard(const math::Vector3& p) { return NearBoard(p.x) && NearBoard(p.y) && NearBoard(p.z); }

// A reader that has already failed answers false even when `ok` is true, so one call after a batch
// of reads covers both the reads and their values.
bool Check(FieldStateReader& in, bool ok)
{
    if (!ok)
        in.Fail();
    return ok && in.Ok();
}

}  // namespace fieldrecord
