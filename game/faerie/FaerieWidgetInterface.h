#pragma once
// What a faerie tells the field's faerie widget, which registers itself here
// while its layer exists.

#include "foundation/Message.h"

class FaerieWidgetInterface {
public:
    virtual ~FaerieWidgetInterface() = default;
    virtual void AcceptMessage(const Message& message) = 0;
    // Not 0 while it shows some faerie.
    virtual int GetState() const = 0;
    virtual bool IsPaused() const = 0;
};

// Null clears the registration.
void SetFieldFaerieWidget(FaerieWidgetInterface* widget);
FaerieWidgetInterface* GetFieldFaerieWidget();
