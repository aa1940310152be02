#pragma once
// Small picture sequences drawn over a bone's picture: eyes that follow the
// cursor, blinks and expressions. Containers and jobs are shared objects: one
// per name, held by every skeleton copy and queue entry that names them.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/IPoint.h"
#include "gui/FadingPicture.h"

namespace Render {
class Texture;
}

class MimicsContainer {
public:
    virtual ~MimicsContainer() = default;
    virtual void Start();
    virtual void Update(float dt);
    void Stop() { active = false; }
    void Draw();
    // A positive speed cross-fades; zero or less (no time to fade over)
    // changes pictures at once, as a fade that never ends would stall.
    void SetFadeSpeed(float speed);
    bool FadesInstantly() const { return instant_; }

    std::vector<Render::Texture*> frames;
    int current = -1;
    bool active = false;
    FadingPicture picture;
    IPoint position;

protected:
    // Queues the frame's picture, or shows it at once.
    void ChangeTo(Render::Texture* texture);

private:
    bool instant_ = false;
};

class MimicsFrames : public MimicsContainer {
public:
    void Update(float dt) override;
    void SetFrame(int index);

    int target = 0;
};

class MimicsAnimation : public MimicsContainer {
public:
    void Start() override;
    void Update(float dt) override;

    std::vector<float> times;  // seconds from frame i to frame i + 1
    bool holding = false;
    float elapsed = 0.0f;
};

class MimicsJob {
public:
    void Start();
    void Stop();
    // angle: the bone's total angle (degrees); position: its joint on screen.
    void Update(float angle, float dt, const IPoint& position);
    bool IsRunning() const { return running; }

    std::shared_ptr<MimicsAnimation> first;
    std::shared_ptr<MimicsContainer> second;
    bool running = false;
};

// The eye frame for a cursor offset from the joint: 0 within 25 pixels, else
// 1..4 by the side and the front of the bone's facing.
int MimicsEyeFrame(float angle, int dx, int dy);

struct MimicsQueueEntry {
    float time = 0.0f;  // animation time 0..1
    std::vector<std::shared_ptr<MimicsJob>> jobs;
};

using MimicsContainerList = std::vector<std::pair<std::string, std::shared_ptr<MimicsContainer>>>;
using MimicsJobMap = std::map<std::string, std::shared_ptr<MimicsJob>>;
// A handful of entries at most, and none on most bones: a vector holds no
// room until the first one comes, where a deque always takes two blocks.
using MimicsQueue = std::vector<MimicsQueueEntry>;
