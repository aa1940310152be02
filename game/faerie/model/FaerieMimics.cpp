/*
 * Plays short picture sequences on a faerie's bones and reads them from XML. The skeleton's update
 * goes to each bone, whose queue starts its front entry once the animation time reaches it; the
 * chosen job then steps its animation container and an optional second container, and the bone
 * draws those that are active. A job ends when its first container goes inactive, and then leaves
 * the queue. Containers and jobs are shared by pointer, so stopping one or changing its fade speed
 * is seen by every holder. Reading builds the containers before the jobs, which find theirs by
 * name.
 */
#include "game/faerie/model/FaerieMimics.h"

#include <cmath>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"
#include "game/faerie/model/FaerieMimicsReader.h"
#include "game/faerie/model/FaerieSkeleton.h"
#include "game/faerie/model/FaerieXml.h"
#include "render/ResourceManagerImpl.h"

using namespace faeriexml;

// ---- containers ----

void MimicsContainer::SetFadeSpeed(float speed)
{
    // The test is negated so that NaN, which fails every comparison, also counts as instant.
    instant_ = !(speed > 0.0f) || !std::isfinite(speed);
    picture.SetFadeSpeed(instant_ ? 0.0f : speed);
}

void MimicsContainer::ChangeTo(Render::Texture* texture)
{
    if (instant_)
        picture.Reset(texture);
    else
        picture.ChangeTexture(texture);
}

void MimicsContainer::Start()
{
    if (active)
        return;
    active = true;
    // No step is finished yet, though the first frame already shows. In MimicsFrames the -1 also
    // differs from any target, so even a first change to frame 0 is recorded when it ends.
    current = -1;
    picture.Reset(frames.empty() ? nullptr : frames[0]);
}

void MimicsContainer::Update(float dt)
{
    if (active)
        picture.Update(dt);
}

void MimicsContainer::Draw()
{
    if (active)
        picture.Draw(position);
}

void MimicsFrames::SetFrame(int index)
{
    if (index < 0 || index >= int(frames.size()))
        return;
    if (!active)
        Start();
    // A request during a change is dropped, not queued. MimicsJob::Update asks again on its next
    // update, so the eyes catch up with the cursor.
    if (picture.IsChanging())
        return;
    target = index;
    ChangeTo(frames[std::size_t(index)]);
}

void MimicsFrames::Update(float dt)
{
    if (!active)
        return;
    picture.Update(dt);
    if (!picture.IsChanging() && target != current) {
        current = target;
        // Reaching the last frame ends the container, and Draw then shows nothing of it.
        if (target == int(frames.size()) - 1)
            active = false;
    }
}

void MimicsAnimation::Start()
{
    MimicsContainer::Start();
    holding = false;
}

// Each finished step raises current and begins the step to the next frame. With three different
// frames, the first update fades from 0 to 1, the next finished fade starts 1 to 2, and the one
// after that makes current 2 and ends the sequence. A step time of 0.5 gives a fade speed of 2.
void MimicsAnimation::Update(float dt)
{
    if (!active)
        return;
    if (holding) {
        elapsed += dt;
        if (current >= 0 && current < int(times.size()) && times[std::size_t(current)] < elapsed)
            holding = false;
        return;
    }
    picture.Update(dt);
    if (picture.IsChanging())
        return;
    current += 1;
    if (current >= int(frames.size()) - 1) {
        active = false;
        return;
    }
    const std::size_t c = std::size_t(current);
    const float time = c < times.size() ? times[c] : 0.0f;
    // Two equal frames in a row are a pause: there is nothing to fade, so the step's time is
    // counted in elapsed instead.
    if (frames[c] == frames[c + 1]) {
        holding = true;
        elapsed = 0.0f;
        return;
    }
    SetFadeSpeed(time > 0.0f ? 1.0f / time : 0.0f);
    ChangeTo(frames[c + 1]);
}

// ---- jobs ----

void MimicsJob::Start()
{
    if (running)
        return;
    running = true;
    if (first)
        first->Start();
    if (second)
        second->Start();
}

void MimicsJob::Stop()
{
    if (!running)
        return;
    running = false;
    if (first)
        first->Stop();
    if (second)
        second->Stop();
}

// The facing is the bone's angle less 45 degrees; the cross product gives the side and the dot
// product front or back. At angle 45 the facing is (1, 0), so offsets (100, 50), (-100, 50),
// (-100, -50) and (100, -50) give 1, 2, 3 and 4.
int MimicsEyeFrame(float angle, int dx, int dy)
{
    if (dx * dx + dy * dy <= 625)
        return 0;
    const float a = (angle - 45.0f) / 180.0f * math::Pi;
    const math::Vector3 dir(math::Cos(a), math::Sin(a), 0.0f);
    math::Vector3 v(float(dx), float(dy), 0.0f);
    v.Normalize();
    const float c = math::Sign(math::Cross(dir, v).z);
    const float d = math::Sign(math::Dot(dir, v));
    if (c == 1.0f)
        return d == 1.0f ? 1 : 2;
    return d == 1.0f ? 4 : 3;
}

void MimicsJob::Update(float angle, float dt, const IPoint& position)
{
    if (!running || !first)
        return;
    const int before = first->current;
    first->Update(dt);
    if (second)
        second->Update(dt);
    auto* eyes = dynamic_cast<MimicsFrames*>(second.get());
    // As the first container begins its final step, the second takes that step's duration and eyes
    // are asked for their last frame, so that both close together. Comparing with the value from
    // before the update makes this happen once.
    if (first->current != before && first->current == int(first->frames.size()) - 2 && second) {
        float t = 0.0f;
        if (first->active && first->current >= 0 && first->current < int(first->times.size()))
            t = first->times[std::size_t(first->current)];
        second->SetFadeSpeed(t > 0.0f ? 1.0f / t : 0.0f);
        if (eyes)
            eyes->SetFrame(int(eyes->frames.size()) - 1);
    } else if (eyes) {
        const IPoint mouse = Core::Input::GetMousePos();
        eyes->SetFrame(MimicsEyeFrame(angle, mouse.x - position.x, mouse.y - position.y));
    }
    // This stays last: the cursor branch may have just restarted eyes that had ended, and Stop
    // puts them out again.
    if (!first->active) {
        running = false;
        if (second)
            second->Stop();
    }
}

// ---- the queue on a bone ----

void FaerieBone::UpdateMimics(float x, float y, float progressNow, float dt)
{
    if (progressNow > 1.0f || mimicsQueue.empty() || mimicsQueue.front().time > progressNow)
        return;
    // A later entry that is due cuts off the front one, one entry per call. Only the first two are
    // looked at, so the queue must be in time order.
    if (mimicsQueue.size() >= 2 && mimicsQueue[1].time <= progressNow) {
        for (auto& job : mimicsQueue.front().jobs)
            if (job)
                job->Stop();
        mimicsQueue.erase(mimicsQueue.begin());
    }
    if (mimicsQueue.empty())
        return;
    MimicsQueueEntry& front = mimicsQueue.front();
    if (front.jobs.empty()) {
        mimicsQueue.erase(mimicsQueue.begin());
        return;
    }
    if (front.jobs.size() > 1) {
        std::shared_ptr<MimicsJob> chosen = front.jobs[std::size_t(math::RandomInt(int(front.jobs.size())))];
        // The random choice is pinned by shrinking the list to it; otherwise each update could
        // pick another job.
        front.jobs.assign(1, chosen);
    }
    MimicsJob& job = *front.jobs.front();
    if (!job.IsRunning())
        job.Start();
    const math::Vector3 joint = LocalToSkeleton(0.0f, 0.0f);
    const IPoint position(int(joint.x + x), int(joint.y + y));
    job.Update(GetTotalAngle(), dt, position);
    if (!job.IsRunning())
        mimicsQueue.erase(mimicsQueue.begin());
}

void FaerieBone::ClearMimicsQueue()
{
    // Dropping the entries alone would leave the shared containers active, and the bone would go
    // on drawing them.
    for (auto& entry : mimicsQueue)
        for (auto& job : entry.jobs)
            if (job)
                job->Stop();
    mimicsQueue.clear();
}

void FaerieSkeleton::UpdateMimics(float x, float y, float progressNow, float dt)
{
    for (FaerieBone& b : bones)
        b.UpdateMimics(x + xOffset, y + yOffset, progressNow, dt);
}

// ---- reading ----

namespace {

template <class N>
void ReadMimics(const N* mimics, MimicsContainerList& containers, MimicsJobMap& jobs, const std::string& file)
{
    auto complain = [&](const std::string& what) { LogError("Faerie mimics " + file + ": " + what); };
    MimicsContainerList list;
    for (const N* c = First(mimics, "container"); c; c = Next(c, "container")) {
        const std::string name = Text(c, "name");
        const std::string type = Text(c, "type");
        std::shared_ptr<MimicsContainer> container;
        if (type == "frames") {
            auto frames = std::make_shared<MimicsFrames>();
            frames->SetFadeSpeed(Float(c, "change_speed"));
            container = frames;
        } else if (type == "animation") {
            container = std::make_shared<MimicsAnimation>();
        }
        if (container) {
            container->position = IPoint(Int(c, "x"), Int(c, "y"));
            // Times are stored only for animations, one per frame, so that both vectors share
            // their indices.
            auto* animation = dynamic_cast<MimicsAnimation*>(container.get());
            for (const N* f = First(c, "frame"); f; f = Next(f, "frame")) {
                container->frames.push_back(Core::resourceManager.GetTexture(Text(f, "texture")));
                if (animation)
                    animation->times.push_back(Float(f, "time"));
            }
            if (container->frames.empty()) {
                complain("container \"" + name + "\" has no frame; dropped");
                continue;
            }
            container->picture.Reset(container->frames[0]);
        }
        // A container of unknown type is kept as a null entry, which the bone's Draw skips and a
        // job lookup treats as not found.
        list.emplace_back(name, container);
    }
    containers = std::move(list);
    auto find = [&](const std::string& name) -> std::shared_ptr<MimicsContainer> {
        for (auto& entry : containers)
            if (entry.first == name)
                return entry.second;
        return nullptr;
    };
    for (const N* j = First(mimics, "job"); j; j = Next(j, "job")) {
        const std::string name = Text(j, "name");
        // The cast gives null both for a missing name and for a container of another type, so
        // either drops the job.
        auto first = std::dynamic_pointer_cast<MimicsAnimation>(find(Text(j, "animation")));
        if (!first) {
            complain("job \"" + name + "\" has no animation container \"" + Text(j, "animation") + "\"; dropped");
            continue;
        }
        auto job = std::make_shared<MimicsJob>();
        job->first = first;
        job->second = Attr(j, "frames") ? find(Text(j, "frames")) : nullptr;
        jobs.emplace(name, job);
    }
}

} // namespace

void LoadMimics(const rapidxml::xml_node<>* mimics, MimicsContainerList& containers, MimicsJobMap& jobs,
                const std::string& file)
{
    ReadMimics(mimics, containers, jobs, file);
}

void LoadMimics(const TiXmlElement* mimics, MimicsContainerList& containers, MimicsJobMap& jobs,
                const std::string& file)
{
    ReadMimics(mimics, containers, jobs, file);
}
