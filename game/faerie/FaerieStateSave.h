#pragma once
// The faeries' block of the quest save: the field faerie widget's state and
// enabled value, then one record per faerie it shows, in its order (her
// fields, her queued actions with their messages, her hint), on the save
// stream. The quest save calls these at their place in its stream.

#include <functional>
#include <string>

// Writes the block while the stream writes; false when a write failed.
// With no field faerie widget it writes state 0 and enabled 1.
bool SaveFaerieState();

// Reads the whole block while the stream reads, checks it, and only then
// applies it to the widget and the faeries it names. A block that does not
// read cleanly changes nothing and gives false (the stream is then failed).
// With no field faerie widget the block is read and nothing is applied.
bool LoadFaerieState();

// Tests only: replaces the script's "GetCurrentTutorialState" (the faerie
// name in, her state out); an empty function puts the script's back.
void SetTutorialStateQuery(std::function<std::string(const std::string& faerieName)> query);
