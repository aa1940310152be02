#pragma once

// The field a driver plays on, fresh for each input: the squares' offsets,
// controllers and features that one input left do not reach the next, so a
// finding fails alone. Either made for the input and gone at its end
// (FreshField), or made once and made bare again at the end of each input
// (ReusedField), for the drivers whose input is a small section: a new field
// costs megabytes of tables and grid, far more than the section. Nothing of
// the input outlives it, which is also no leak that libFuzzer would look for.

#include <memory>

#include "game/field/GameField.h"
#include "gui/ControllerManager.h"
#include "fuzz/EffectsFuzzing.h"

namespace fuzz {

inline GameField*& CurrentFieldSlot()
{
    static GameField* field = nullptr;
    return field;
}

// The field of this input.
inline GameField& CurrentField() { return *CurrentFieldSlot(); }

// Made for this input; at its end, what the controller manager still runs
// goes, then the field.
class FreshField {
public:
    template <class Make>
    explicit FreshField(Make make) : field_(make())
    {
        CurrentFieldSlot() = field_.get();
    }
    ~FreshField()
    {
        Core::kernel.Clear();
        field_.reset();
        CurrentFieldSlot() = nullptr;
        RetireFinishedEffects();
    }
    FreshField(const FreshField&) = delete;
    FreshField& operator=(const FreshField&) = delete;

    GameField& operator*() const { return *field_; }

private:
    std::unique_ptr<GameField> field_;
};

// A field that can be made bare again: as made, with no controllers, squares,
// receivers or energy, and its features empty.
class BareableField : public GameField {
public:
    using GameField::GameField;
    void MakeBare()
    {
        Core::kernel.Clear();
        DeleteReceivers();
        ClearBoard();
        WallEnergyGrid();
        InitBareField();
        chain.clear();
        bonusIndicators.clear();
    }
};

// Made on the first input by `make`, laid by `lay` as the driver starts from,
// and made bare again when the input ends.
class ReusedField {
public:
    template <class Make, class Lay>
    ReusedField(Make make, Lay lay)
    {
        static BareableField* const field = make();
        field_ = field;
        CurrentFieldSlot() = field_;
        lay(field_);
    }
    ~ReusedField()
    {
        field_->MakeBare();
        RetireFinishedEffects();
    }
    ReusedField(const ReusedField&) = delete;
    ReusedField& operator=(const ReusedField&) = delete;

    GameField& operator*() const { return *field_; }

private:
    BareableField* field_;
};

}  // namespace fuzz
