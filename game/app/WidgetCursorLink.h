/*
 * Passes the widgets' normal, active and pressed states on to the application's cursor. It keeps a
 * getter function, not the cursor, and asks it at each call, so a null result is simply skipped.
 */
#pragma once
// The widgets' view of the application's cursor.

#include "app/Cursor.h"
#include "gui/WidgetCursor.h"

class WidgetCursorLink : public GUI::WidgetCursor {
public:
    explicit WidgetCursorLink(Core::Cursor* (*cursor)()) : cursor_(cursor) {}
    void SetNormal() override
    {
        if (Core::Cursor* c = cursor_()) c->SetNormal();
    }
    void SetActive() override
    {
        if (Core::Cursor* c = cursor_()) c->SetActive();
    }
    void SetPressed() override
    {
        if (Core::Cursor* c = cursor_()) c->SetPressed();
    }

private:
    Core::Cursor* (*cursor_)();
};
