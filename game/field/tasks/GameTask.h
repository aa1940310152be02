#pragma once
// One scripted step of a task queue: a presentation, a plate, a dark screen or
// a tutorial. Tasks are made from a "Task" element of a task list file and
// owned by their queue's name table.

#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/IPoint.h"
#include "foundation/Message.h"

class GameField;

class GameTask {
public:
    explicit GameTask(const rapidxml::xml_node<char>& element);
    GameTask(const GameTask&) = delete;
    GameTask& operator=(const GameTask&) = delete;

    // The task becomes its queue's current task.
    virtual void Start() = 0;
    virtual ~GameTask();
    // True when the task may leave the parallel list.
    virtual bool Update(float dt) = 0;
    // The dimming layer; only the field's queue draws it.
    virtual void DrawShade() {}
    virtual void Draw() {}
    // True when the queue may go on to its next task.
    virtual bool IsFinished() = 0;
    // byItself is false when the queue cancels the task. Records the name as
    // a shown hint.
    virtual void Close(bool byItself);
    virtual void AcceptMessage(const Message& message);
    virtual void MouseMove(const IPoint& point);
    virtual bool MouseUp(const IPoint& point);
    // True when the task takes the press from the screen below.
    virtual bool MouseDown(const IPoint& point);
    // True while, as the field queue's current task, it holds the field's play.
    virtual bool PausesField();
    // Each time the task is queued.
    virtual void Prepare() {}

    std::string GetName() const { return name; }

    // The field's queue takes the field as its owner and gives it to every task.
    static void SetGameField(GameField* field);

    // "Match3Event" with a message of that publisher and data.
    static void SendScriptEvent(const std::string& publisher, const std::string& data);

    std::string name;
    GameField* field = nullptr;
    std::vector<Message> messages;
    float time = 0;
    // The rate of the current phase, 1 / its duration; 0 for a phase that ends
    // at its first update.
    float speed = 1;
    std::string param;
};

// 1 / duration, or 0 for a missing or zero duration: such a phase ends at its
// first update (a rate of 1/0 would give NaN on a frame of length 0).
float PhaseRate(float duration);
// The phase after dt at that rate: past 1 at once for a rate of 0.
float AdvancePhase(float phase, float rate, float dt);
