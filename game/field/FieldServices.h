#pragma once
// Everything the field reaches of the subsystems built above it: their
// creators and look-ups, installed once at start-up. An empty slot does
// nothing: the field skips that effect and logs nothing.

#include <functional>
#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "game/field/FieldBook.h"
#include "game/field/FieldControllerCreators.h"
#include "game/field/FieldDecoration.h"
#include "game/field/FieldFaerie.h"
#include "game/field/FieldFeatureCollection.h"
#include "game/field/FieldReceiver.h"
#include "game/field/FieldTaskQueue.h"

class GameField;

// One creator per feature collection, in the field's holding order.
struct FieldFeatureCreators {
    using Creator = std::function<std::unique_ptr<FieldFeatureCollection>(GameField* field)>;

    Creator Barriers;
    Creator RingsPuzzles;
    Creator BlocksPuzzles;
    Creator SnapGadgets;
    Creator TubesPuzzles;
    Creator PreInstalledChips;
    Creator EnergySpeedFields;
    Creator LuaFields;
    Creator BombFields;
};

struct FieldServices {
    FieldControllerCreators controllers;
    FieldControllerRestorers restorers;
    FieldFeatureCreators features;
    // A new receiver, as the level reader and the editor make them.
    std::function<std::unique_ptr<FieldReceiver>()> EnergyReceiver;
    // The field's task queue; the game's lives for the run and is only lent.
    std::function<std::shared_ptr<FieldTaskQueue>()> GameTaskQueue;
    // The faerie widget of the field's screen while its layer exists, else null.
    std::function<FieldFaerieWidget*()> faerieWidget;
    // The current faerie, null when none is chosen.
    std::function<FieldCurrentFaerie*()> currentFaerie;
    // The decoration of an element of "Ryushki"; null for a kind no one knows.
    std::function<std::shared_ptr<FieldDecoration>(const rapidxml::xml_node<char>& element)> CreateRyushka;
    // A letter text for a text id ("" for the start-level title).
    std::function<std::unique_ptr<FieldLetterText>(const std::string& textId)> LetterText;
    // The book widget while it exists, else null.
    std::function<FieldBook*()> book;

    static FieldServices& Get();
};
