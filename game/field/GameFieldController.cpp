#include "game/field/GameFieldController.h"

#include <algorithm>

#include "game/field/GameField.h"

GameFieldController::GameFieldController(const std::string& name, float controllerSpeed, GameField* owner)
    : IController(name), speed(controllerSpeed), field(owner)
{
    time = 0;
    if (field)
        field->controllers.push_back(this);
}

GameFieldController::~GameFieldController()
{
    if (!field)
        return;
    auto& list = field->controllers;
    const auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end())
        list.erase(it);
}
