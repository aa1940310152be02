#pragma once

// The field a driver plays on, made again for each input: the squares'
// offsets, controllers and features that one input left do not reach the next,
// so a finding fails alone.

#include <memory>

#include "game/field/GameField.h"
#include "gui/ControllerManager.h"

namespace fuzz {

inline std::unique_ptr<GameField>& FieldSlot()
{
    static std::unique_ptr<GameField> field;
    return field;
}

// The field of this input.
inline GameField& CurrentField() { return *FieldSlot(); }

// Drops the last input's field, and what the controller manager still runs,
// then makes this input's one.
template <class Make>
GameField& RenewField(Make make)
{
    Core::kernel.Clear();
    FieldSlot().reset();
    FieldSlot().reset(make());
    return *FieldSlot();
}

}  // namespace fuzz
