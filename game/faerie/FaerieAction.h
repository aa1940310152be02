#pragma once
// One action of a faerie's queue: a wait, a show, a hide, a flight to a point
// or along a spline, or an animation, with the messages it delivers to the
// faerie when it starts, at times while it runs and when it ends.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"
#include "foundation/Message.h"

// A flight path: offsets over the flight's 0..1 progress.
struct FaerieSpline {
    float length = 0.0f;  // seconds
    KeySpline x, y;
};

struct FaerieTimedMessage {
    bool sent = false;
    float time = 0.0f;  // seconds from the start of the action
    Message message;
};

struct FaerieAction {
    enum Kind : int { Wait = 0, Show = 1, Hide = 2, FlyToPoint = 3, FlyAlongSpline = 4, Animation = 5 };

    bool blend = false;
    int kind = Wait;
    std::string animation;
    int repeat = 1;  // below 0 plays for ever
    // Shared with the faerie's table, so a reload of the table leaves a
    // queued flight its path.
    std::shared_ptr<const FaerieSpline> spline;
    std::vector<Message> startMessages;
    std::vector<Message> endMessages;
    std::vector<FaerieTimedMessage> timedMessages;
    float duration = 1.0f;
    float progress = 1.0f;
    float speed = 1.0f;
    bool mirrored = false;
    bool started = false;
    std::string splineName;
    FPoint target{-500.0f, -500.0f};
    FPoint start{-500.0f, -500.0f};
    bool immediate = false;
    bool quiet = false;
};
