/*
 * Reads poses and animations from XML, writes them back, and plays them on a skeleton. An
 * animation is a list of timed poses; SetAnimation spreads them over curves and param keys on the
 * bones, and Update then samples these at a time where 1 is the end of the clip. Still poses and
 * blends bypass the curves: ApplyPose sets the bones at once, while SetTransition or
 * SetTransitionTo stores two ends that UpdateTransition interpolates. Dependent bones take their
 * params from their independent ancestor, so that copying comes after the independent bones are
 * set.
 */
#include "game/faerie/model/FaerieAnimation.h"

#include <cmath>
#include <map>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/StringUtils.h"
#include "game/faerie/model/FaerieSkeleton.h"
#include "game/faerie/model/FaerieXml.h"

using namespace faeriexml;

namespace {

void SetFloat(TiXmlElement* element, const char* name, float value)
{
    element->SetAttribute(name, GeneralFloatText(value));
}

} // namespace

// ---- reading and writing ----

void FaeriePose::Load(const rapidxml::xml_node<>* element, FaeriePose& pose)
{
    pose.x = Float(element, "xOffset");
    pose.y = Float(element, "yOffset");
    pose.bones.clear();
    for (const RapidNode* b = First(element, "bone"); b; b = Next(b, "bone"))
        pose.bones.push_back({Text(b, "name"), Float(b, "angle"), Int(b, "param")});
}

// Mirrors in two steps: the x offset, angles and params are flipped per bone, then left and right
// limbs trade values.
void FaeriePose::LoadMirrored(const rapidxml::xml_node<>* element, FaeriePose& pose)
{
    pose.x = -Float(element, "xOffset");
    pose.y = Float(element, "yOffset");
    pose.bones.clear();
    std::map<std::string, std::size_t> index;
    for (const RapidNode* b = First(element, "bone"); b; b = Next(b, "bone")) {
        const int param = Int(b, "param");
        // 0 becomes 3 and 3 becomes 0; any other param, 2 included, becomes 1.
        const int mapped = param == 0 ? 3 : (param == 3 ? 0 : 1);
        // An index rather than a pointer, since push_back may move the bones. A repeated name
        // keeps its last place.
        index[Text(b, "name")] = pose.bones.size();
        pose.bones.push_back({Text(b, "name"), -Float(b, "angle"), mapped});
    }
    static const char* const kLimbs[5][2] = {{"RightArm", "LeftArm"},
                                            {"RightForearm", "LeftForearm"},
                                            {"RightHand", "LeftHand"},
                                            {"RightLeg", "LeftLeg"},
                                            {"RightShin", "LeftShin"}};
    for (const auto& pair : kLimbs) {
        const auto right = index.find(pair[0]);
        const auto left = index.find(pair[1]);
        // A limb listed on one side only keeps its own flipped values.
        if (right == index.end() || left == index.end())
            continue;
        FaerieBonePose& r = pose.bones[right->second];
        FaerieBonePose& l = pose.bones[left->second];
        // Values move but names stay, so the bone order matches an unmirrored load, which
        // SetTransition relies on when it pairs by index. RightArm 30 and LeftArm -10 first become
        // -30 and 10, then end as RightArm 10 and LeftArm -30.
        std::swap(r.angle, l.angle);
        std::swap(r.param, l.param);
    }
}

// Both limits are inside the range; NaN and the infinities are outside.
bool FaerieAnimation::InPoseRange(float v) { return std::isfinite(v) && std::fabs(v) <= kPoseLimit; }

namespace {

// The value, or the fallback when it is out of the pose range.
float Kept(float v, float fallback, bool& cleaned)
{
    if (FaerieAnimation::InPoseRange(v))
        return v;
    // Only ever set, never cleared, so one flag can collect the result of many calls.
    cleaned = true;
    return fallback;
}

}  // namespace

// Writes offsets relative to x0 and y0, cut to whole numbers: x 12.7 with x0 10 is written as 2.
// Returns whether a number of the pose had to be replaced.
bool FaeriePose::Save(const FaeriePose& pose, TiXmlElement* element, float x0, float y0)
{
    bool cleaned = false;
    // Both terms within the pose range, so the difference fits an int.
    bool ignored = false;
    const float bx = Kept(x0, 0.0f, ignored), by = Kept(y0, 0.0f, ignored);
    element->SetAttribute("xOffset", IntToString(int(Kept(pose.x, 0.0f, cleaned) - bx)));
    element->SetAttribute("yOffset", IntToString(int(Kept(pose.y, 0.0f, cleaned) - by)));
    // Built in place: inserting a finished element copies it whole.
    for (const FaerieBonePose& b : pose.bones) {
        // LinkEndChild takes ownership of the new element, so nothing here deletes it.
        TiXmlElement* bone = element->LinkEndChild(new TiXmlElement("bone"))->ToElement();
        bone->SetAttribute("name", b.name);
        SetFloat(bone, "angle", Kept(b.angle, 0.0f, cleaned));
        bone->SetAttribute("param", IntToString(b.param));
    }
    return cleaned;
}

// Records dependent bones too; the routines that apply a pose skip them.
FaeriePose FaeriePose::Capture(const FaerieSkeleton& skeleton)
{
    FaeriePose pose;
    pose.bones.reserve(skeleton.bones.size());
    for (const FaerieBone& b : skeleton.bones)
        pose.bones.push_back({b.name, b.angle, b.currentParam});
    pose.x = skeleton.xOffset;
    pose.y = skeleton.yOffset;
    return pose;
}

void FaerieAnimation::Load(const rapidxml::xml_node<>* element, FaerieAnimation& animation, bool mirrored)
{
    animation.keys.clear();
    animation.length = Float(element, "length", 1.0f);
    float lastTime = 0.0f;
    for (const RapidNode* p = First(element, "Pose"); p; p = Next(p, "Pose")) {
        FaerieAnimationKey key;
        key.time = Float(p, "time");
        lastTime = key.time;
        if (const char* jobs = Attr(p, "mimics_job"))
            SplitFields(key.mimicsJobs, jobs, " /\t:,()");
        if (mirrored)
            FaeriePose::LoadMirrored(p, key.pose);
        else
            FaeriePose::Load(p, key.pose);
        animation.keys.push_back(std::move(key));
    }
    const std::size_t n = animation.keys.size();
    // A last time of 0 means the poses carry no usable times, so they are spread evenly: five
    // poses get 0, 0.25, 0.5, 0.75 and 1. Needing two poses also keeps the divisor above zero.
    if (n >= 2 && lastTime == 0.0f)
        for (std::size_t i = 0; i < n; ++i)
            animation.keys[i].time = float(i) / float(n - 1);
}

void FaerieAnimation::Save(TiXmlElement* element) const
{
    bool cleaned = false;
    SetFloat(element, "length", Kept(length, 1.0f, cleaned));
    // Offsets are saved relative to the first pose, which itself is therefore written at 0, 0.
    const float x0 = keys.empty() ? 0.0f : keys.front().pose.x;
    const float y0 = keys.empty() ? 0.0f : keys.front().pose.y;
    for (const FaerieAnimationKey& key : keys) {
        TiXmlElement* pose = element->LinkEndChild(new TiXmlElement("Pose"))->ToElement();
        SetFloat(pose, "time", Kept(key.time, 0.0f, cleaned));
        // The call stands left of the || on purpose: the other way round, poses after the first
        // replaced number would not be written.
        cleaned = FaeriePose::Save(key.pose, pose, x0, y0) || cleaned;
        std::string jobs;
        for (const std::string& name : key.mimicsJobs)
            jobs += (jobs.empty() ? "" : ", ") + name;
        pose->SetAttribute("mimics_job", jobs);
    }
    if (cleaned)
        LogError("Faerie animation: a number out of range is written as 0 (a length as 1)");
}

// The points overwrite pose offsets by index, so the animation's poses must be loaded first.
void FaerieAnimation::LoadSplinePoints(FaerieAnimation& animation, const rapidxml::xml_node<>* element)
{
    animation.splinePoints.clear();
    std::size_t i = 0;
    // Keeps the log to one line however many points are left over.
    bool told = false;
    for (const RapidNode* p = First(element, "point"); p; p = Next(p, "point"), ++i) {
        const FaerieSplinePoint point{Float(p, "x"), Float(p, "y"), Float(p, "time")};
        animation.splinePoints.push_back(point);
        if (i < animation.keys.size()) {
            animation.keys[i].pose.x = point.x;
            animation.keys[i].pose.y = point.y;
        } else if (!told) {
            told = true;
            LogError("Faerie spline: more points than the animation has poses (" +
                     IntToString(int(animation.keys.size())) + "); the rest move no pose");
        }
    }
}

void FaerieAnimation::SaveSplinePoints(TiXmlElement* element) const
{
    SetFloat(element, "length", length);
    const float x0 = splinePoints.empty() ? 0.0f : splinePoints.front().x;
    const float y0 = splinePoints.empty() ? 0.0f : splinePoints.front().y;
    for (const FaerieSplinePoint& p : splinePoints) {
        TiXmlElement* point = element->LinkEndChild(new TiXmlElement("point"))->ToElement();
        SetFloat(point, "time", p.time);
        // Relative to the first point like the pose offsets, but not cut to whole numbers.
        SetFloat(point, "x", p.x - x0);
        SetFloat(point, "y", p.y - y0);
    }
}

// ---- playback ----

void FaerieBone::Update(float t)
{
    if (t > 1.0f)
        t = 1.0f;
    // A dependent bone has its angle left alone here, and only its params are played.
    if (!dependent) {
        angle = angleCurve.ValueAt(t);
        angularSpeed = angleCurve.GradientAt(t);
    }
    const std::size_t n = paramKeys.size();
    if (n >= 2) {
        std::size_t i = 0;
        // Finds the pair of keys around t, stopping early enough that i + 1 stays valid. With keys
        // at 0, 0.5 and 1 and t 0.75, i ends at 1 and progress is 0.5, so the later param is
        // current.
        while (i < n - 2 && paramKeys[i + 1].time < t)
            ++i;
        const float span = paramKeys[i + 1].time - paramKeys[i].time;
        // Two keys at the same time would divide by zero; progress 1 selects the later one.
        progress = span != 0.0f ? (t - paramKeys[i].time) / span : 1.0f;
        srcParam = paramKeys[i].param;
        dstParam = paramKeys[i + 1].param;
        // A param is a discrete choice, so it switches halfway instead of being interpolated.
        currentParam = progress < 0.5f ? srcParam : dstParam;
    }
    UpdateMorph(progress);
}

void FaerieBone::UpdateTransition(float t)
{
    progress = t;
    angle = math::Lerp(fromAngle, toAngle, t);
    // There is no curve to take a gradient from during a transition.
    angularSpeed = 0.0f;
    currentParam = t < 0.5f ? srcParam : dstParam;
    UpdateMorph(t);
}

void FaerieSkeleton::ClearAnimation()
{
    // Only the keys go; the bones keep their present angles until something sets them again.
    for (FaerieBone& b : bones) {
        b.angleCurve.Clear();
        b.paramKeys.clear();
    }
    xOffsetCurve.Clear();
    yOffsetCurve.Clear();
}

void FaerieSkeleton::SetAnimation(const FaerieAnimation& animation)
{
    ClearAnimation();
    if (head)
        head->ClearMimicsQueue();
    for (const FaerieAnimationKey& key : animation.keys) {
        for (const FaerieBonePose& bp : key.pose.bones) {
            FaerieBone* bone = FindBone(bp.name);
            // A pose may name bones this skeleton lacks; they are skipped and the rest still play.
            if (!bone)
                continue;
            bone->angleCurve.AddKey(key.time, bp.angle);
            bone->paramKeys.push_back({key.time, bp.param});
        }
        if (!key.mimicsJobs.empty() && head) {
            MimicsQueueEntry entry;
            entry.time = key.time;
            for (const std::string& name : key.mimicsJobs) {
                auto job = head->mimicsJobs.find(name);
                if (job != head->mimicsJobs.end())
                    entry.jobs.push_back(job->second);
            }
            // Names the head does not know were dropped above, and an entry left without jobs is
            // not queued.
            if (!entry.jobs.empty())
                head->mimicsQueue.push_back(std::move(entry));
        }
        xOffsetCurve.AddKey(key.time, key.pose.x);
        yOffsetCurve.AddKey(key.time, key.pose.y);
    }
    xOffsetCurve.CalculateGradient(false);
    yOffsetCurve.CalculateGradient(false);
    if (head) {
        MimicsQueue& queue = head->mimicsQueue;
        // A last entry at time 1 would start just as the clip ends.
        if (!queue.empty() && queue.back().time == 1.0f)
            queue.pop_back();
        const auto neutral = head->mimicsJobs.find("Neutral");
        if (neutral != head->mimicsJobs.end() && neutral->second && neutral->second->first) {
            MimicsAnimation& container = *neutral->second->first;
            for (std::size_t i = 0; i < queue.size(); ++i) {
                for (const auto& job : queue[i].jobs) {
                    if (job != neutral->second || container.times.size() < 3)
                        continue;
                    const float next = i + 1 < queue.size() ? queue[i + 1].time : 1.0f;
                    // Stretches the middle time of the Neutral job to fill the gap up to the next
                    // entry. With entries at 0.25 and 0.75, a length of 4 and outer times of 0.5
                    // each, the hold is 0.5 * 4 - 1 = 1.
                    float hold = (next - queue[i].time) * animation.length - (container.times[0] + container.times[2]);
                    // A gap too short for the outer times still gets a small positive hold.
                    if (hold <= 0.0f)
                        hold = 0.1f;
                    container.times[1] = hold;
                }
            }
        }
        // Copied after the trimming above, so the saved queue matches the one about to play.
        head->savedMimicsQueue = queue;
    }
    for (FaerieBone& b : bones) {
        if (!b.dependent)
            continue;
        // Done after all keys are in, since it copies the ancestor's finished list over the bone's
        // own.
        if (FaerieBone* a = b.IndependentAncestor())
            b.paramKeys = a->paramKeys;
    }
    // Gradients need the complete set of keys. Dependent bones are skipped because Update never
    // reads their angle curves.
    for (FaerieBone& b : bones)
        if (!b.dependent)
            b.angleCurve.CalculateGradient(false);
}

void FaerieSkeleton::Update(float t)
{
    for (FaerieBone& b : bones)
        b.Update(t);
    xOffset = xOffsetCurve.ValueAt(t);
    yOffset = yOffsetCurve.ValueAt(t);
}

void FaerieSkeleton::ResetPose()
{
    for (FaerieBone& b : bones) {
        b.angularSpeed = b.angle = b.progress = 0.0f;
        // The rest param is 1, not 0, and must be set before the morph is refreshed.
        b.currentParam = b.srcParam = b.dstParam = 1;
        b.UpdateMorph(0.0f);
    }
    xOffset = yOffset = 0.0f;
}

// With angleToo, dependents settle on the ancestor's current param at angle 0, as a still pose
// needs. Without it they copy only the two ends of a blend. Call it once the independent bones
// have their new params.
void FaerieSkeleton::FollowWithDependents(bool angleToo)
{
    for (FaerieBone& b : bones) {
        if (!b.dependent)
            continue;
        if (angleToo)
            b.angle = 0.0f;
        if (FaerieBone* a = b.IndependentAncestor()) {
            if (angleToo)
                b.currentParam = b.srcParam = b.dstParam = a->currentParam;
            else {
                b.srcParam = a->srcParam;
                b.dstParam = a->dstParam;
            }
        }
    }
}

void FaerieSkeleton::ApplyPose(const FaeriePose& pose)
{
    for (const FaerieBonePose& bp : pose.bones) {
        FaerieBone* bone = FindBone(bp.name);
        if (!bone || bone->dependent)
            continue;
        bone->angle = bp.angle;
        bone->angularSpeed = 0.0f;
        bone->currentParam = bone->srcParam = bone->dstParam = bp.param;
    }
    FollowWithDependents(true);
    // A separate pass, because dependents have their params only after the call above.
    for (FaerieBone& b : bones) {
        b.progress = 0.0f;
        b.UpdateMorph(0.0f);
    }
    xOffset = pose.x;
    yOffset = pose.y;
}

void FaerieSkeleton::SetTransition(const FaeriePose& poseA, const FaeriePose& poseB)
{
    // Bones are paired by index and named by poseA, so both poses must list them in the same
    // order; extras in the longer one are ignored.
    const std::size_t n = std::min(poseA.bones.size(), poseB.bones.size());
    for (std::size_t i = 0; i < n; ++i) {
        FaerieBone* bone = FindBone(poseA.bones[i].name);
        if (!bone || bone->dependent)
            continue;
        bone->fromAngle = poseA.bones[i].angle;
        bone->toAngle = poseB.bones[i].angle;
        bone->srcParam = poseA.bones[i].param;
        bone->dstParam = poseB.bones[i].param;
    }
    FollowWithDependents(false);
    for (FaerieBone& b : bones) {
        b.progress = 0.0f;
        b.UpdateMorph(0.0f);
    }
    transitionFromX = poseA.x;
    transitionFromY = poseA.y;
    transitionToX = poseB.x;
    transitionToY = poseB.y;
}

void FaerieSkeleton::SetTransitionTo(const FaeriePose& pose)
{
    for (const FaerieBonePose& bp : pose.bones) {
        FaerieBone* bone = FindBone(bp.name);
        if (!bone || bone->dependent)
            continue;
        // The blend starts from what the bone shows now, so a motion can be interrupted without a
        // jump.
        bone->fromAngle = bone->angle;
        bone->srcParam = bone->currentParam;
        bone->toAngle = bp.angle;
        bone->dstParam = bp.param;
    }
    FollowWithDependents(false);
    for (FaerieBone& b : bones) {
        b.progress = 0.0f;
        b.UpdateMorph(0.0f);
    }
    transitionFromX = xOffset;
    transitionFromY = yOffset;
    transitionToX = pose.x;
    transitionToY = pose.y;
}

void FaerieSkeleton::UpdateTransition(float t)
{
    for (FaerieBone& b : bones)
        b.UpdateTransition(t);
    // The offsets move with the bones: from 10 to 20 at t 0.25 gives 12.5.
    xOffset = math::Lerp(transitionFromX, transitionToX, t);
    yOffset = math::Lerp(transitionFromY, transitionToY, t);
}

void FaerieSkeleton::SetBoneParam(const std::string& name, int param)
{
    FaerieBone* bone = FindBone(name);
    if (!bone)
        return;
    auto set = [param](FaerieBone& b) {
        // Equal ends leave nothing to blend, so the param shows at once.
        b.currentParam = b.srcParam = b.dstParam = param;
        b.progress = 0.0f;
        b.UpdateMorph(0.0f);
    };
    set(*bone);
    // Dependents hanging from this bone must follow it, as they do in poses and animations.
    for (FaerieBone& b : bones)
        if (b.dependent && b.IndependentAncestor() == bone)
            set(b);
}

void FaerieSkeleton::SetBoneAngle(const std::string& name, float angle)
{
    // Lasts until the next Update or UpdateTransition, which computes an independent bone's angle
    // anew.
    if (FaerieBone* bone = FindBone(name))
        bone->angle = angle;
}
