#pragma once
// The base of the field's timed effects. A controller joins its field's list
// when it is made and leaves it when it is destroyed; the controller manager
// owns and deletes it.

#include <list>
#include <string>

#include "game/field/Poolable.h"
#include "gui/IController.h"

class FieldStateReader;
class FieldStateWriter;
class GameField;

class GameFieldController : public IController, public Poolable {
public:
    // Appends the controller to the end of the field's list (none for a null field).
    GameFieldController(const std::string& name, float speed, GameField* field);
    // Leaves the list of a field it still has.
    ~GameFieldController() override;

    virtual void DrawPass2() {}
    virtual void DrawPass1() {}
    virtual void DrawPass3() {}
    // A kind with state writes and reads exactly the same bytes.
    virtual void SaveState(FieldStateWriter& out) { (void)out; }
    virtual bool LoadState(FieldStateReader& in)
    {
        (void)in;
        return true;
    }

    // Seconds of the controller's clock per second of frame time.
    float speed = 1;
    // Cleared when the field goes first.
    GameField* field = nullptr;
    // Where the controller stands in its field's list, so that leaving it
    // does not search a list of thousands (a reshuffle makes one per chip).
    std::list<GameFieldController*>::iterator fieldEntry;
    // Drawing order inside each pass, 1 .. 3; others are not drawn.
    int priority = 2;
};
