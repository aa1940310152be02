#pragma once
// The six kinds of task by their "type" in task list files.

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

class GameTask;

// Null for a type that is none of the six (compared whole, case-sensitively).
std::unique_ptr<GameTask> MakeGameTask(const std::string& type, const rapidxml::xml_node<char>& element);
// The kinds that read or change the field or hand it controllers.
bool IsFieldTaskType(const std::string& type);
