/*
 * Turns the type named in a task list into a task object. LoadTasks asks IsFieldTaskType first, so
 * a queue without a field does not build the kinds that need one. A new kind has to be entered in
 * MakeGameTask, and in IsFieldTaskType too if it uses the field.
 */
#include "game/field/tasks/GameTaskKinds.h"

#include "game/field/tasks/GameTaskAchieve.h"
#include "game/field/tasks/GameTaskDark.h"
#include "game/field/tasks/GameTaskTutorial.h"
#include "game/field/tasks/TaskShowBonus.h"

std::unique_ptr<GameTask> MakeGameTask(const std::string& type, const rapidxml::xml_node<char>& element)
{
    if (type == "ShowBonus")
        return std::make_unique<TaskShowBonus>(element);
    if (type == "Achieve")
        return std::make_unique<GameTaskAchieve>(element);
    if (type == "TutorialDark")
        return std::make_unique<GameTaskDark>(element);
    if (type == "Tutorial")
        return std::make_unique<GameTaskTutorial>(element);
    if (type == "Tutorial2")
        return std::make_unique<GameTaskTutorial2>(element);
    if (type == "WaitStopEnergy")
        return std::make_unique<GameTaskWaitStopEnergy>(element);
    return nullptr;
}

bool IsFieldTaskType(const std::string& type)
{
    return type == "ShowBonus" || type == "Tutorial" || type == "Tutorial2";
}
