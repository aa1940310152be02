#pragma once
// Timed poses over a normalised time 0..1, read plain or mirrored, and the
// spline points that flights attach to an animation.

#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

class TiXmlElement;
class FaerieSkeleton;

struct FaerieBonePose {
    std::string name;
    float angle = 0.0f;  // degrees
    int param = 0;
};

struct FaeriePose {
    std::vector<FaerieBonePose> bones;
    float x = 0.0f, y = 0.0f;

    static void Load(const rapidxml::xml_node<>* element, FaeriePose& pose);
    // Params 0 and 3 swap, the others become 1; angles and x change sign; the
    // right and left limbs exchange their angles and params.
    static void LoadMirrored(const rapidxml::xml_node<>* element, FaeriePose& pose);
    // Offsets relative to (x0, y0), truncated toward zero. Numbers out of
    // range are written as 0; returns whether any was.
    static bool Save(const FaeriePose& pose, TiXmlElement* element, float x0, float y0);
    static FaeriePose Capture(const FaerieSkeleton& skeleton);
};

struct FaerieAnimationKey {
    float time = 0.0f;
    FaeriePose pose;
    std::vector<std::string> mimicsJobs;
};

struct FaerieSplinePoint {
    float x = 0.0f, y = 0.0f, time = 0.0f;
};

class FaerieAnimation {
public:
    // Angles and offsets beyond this, or not finite, are taken as 0.
    static constexpr float kPoseLimit = 1e6f;
    static bool InPoseRange(float v);

    static void Load(const rapidxml::xml_node<>* element, FaerieAnimation& animation, bool mirrored);
    // Writes only finite numbers: what is out of range is logged and written
    // as 0 (a length as 1).
    void Save(TiXmlElement* element) const;
    // Sets the offsets of the first keys from the points; points beyond the
    // keys are kept but move no pose.
    static void LoadSplinePoints(FaerieAnimation& animation, const rapidxml::xml_node<>* element);
    void SaveSplinePoints(TiXmlElement* element) const;

    float length = 1.0f;  // seconds
    std::vector<FaerieAnimationKey> keys;
    std::vector<FaerieSplinePoint> splinePoints;
};
