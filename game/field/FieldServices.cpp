/*
 * Holds one shared set of start-up hooks and rebuilds saved controllers by kind name: Install
 * fills a table, limited to a fixed list of kinds, that Restore looks up.
 */
#include "game/field/FieldServices.h"

#include <algorithm>

FieldServices& FieldServices::Get()
{
    static FieldServices services;
    return services;
}

const std::array<const char*, 11>& FieldControllerRestorers::KindsWithState()
{
    static const std::array<const char*, 11> kinds = {
        "ChipRemover", "ChipExplodeRemover", "ChipPiecesFly",       "LineBonus",
        "ReshuffleChipNew", "ShowNoMovesReshuffle", "SwapChip",     "SequenceDestroyer",
        "DelayDestroySquare", "IBonusAdding",       "ShowLongChainText"};
    return kinds;
}

bool FieldControllerRestorers::KeepsState(const std::string& name)
{
    const auto& kinds = KindsWithState();
    return std::any_of(kinds.begin(), kinds.end(), [&](const char* kind) { return name == kind; });
}

bool FieldControllerRestorers::Install(const std::string& name, Restorer restorer)
{
    // Nothing is stored for an unlisted name; a listed name installed twice keeps the later
    // restorer.
    if (!KeepsState(name))
        return false;
    byName[name] = std::move(restorer);
    return true;
}

std::unique_ptr<GameFieldController> FieldControllerRestorers::Restore(const std::string& name, GameField* field) const
{
    // An unregistered name and an empty restorer both give null, since calling an empty
    // std::function throws.
    const auto found = byName.find(name);
    if (found == byName.end() || !found->second)
        return nullptr;
    return found->second(field);
}
