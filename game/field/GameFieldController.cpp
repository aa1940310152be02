/*
 * Enters a controller in its field's list on construction and takes it out on destruction; with a
 * null field both steps are skipped.
 */
#include "game/field/GameFieldController.h"

#include "game/field/GameField.h"

GameFieldController::GameFieldController(const std::string& name, float controllerSpeed, GameField* owner)
    : IController(name), speed(controllerSpeed), field(owner)
{
    time = 0;
    if (field)
        fieldEntry = field->controllers.insert(field->controllers.end(), this);
}

GameFieldController::~GameFieldController()
{
    if (!field)
        return;
    field->controllers.erase(fieldEntry);
}
