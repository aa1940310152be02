#pragma once
// A faerie drawn as a 2-D cut-out puppet: textured bones, each turning about
// its joint, with four alternative parameter sets per bone, texture morphs
// between them, cloth meshes pinned to bones and a draw order per root param.
// Angles are degrees.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/KeySpline.h"
#include "foundation/Vector3.h"
#include "game/faerie/model/FaerieMimics.h"
#include "scenegraph/cloth/SpringMesh.h"

class MorpherInterface;
class TiXmlElement;
class FaerieAnimation;
struct FaeriePose;

namespace Render {
class Texture;
}

struct FaerieBoneParam {
    Render::Texture* texture = nullptr;
    float x = 0.0f, y = 0.0f;
    float cx = 0.0f, cy = 0.0f;
    float scale = 0.0f;
    float widthFactor = 1.0f, heightFactor = 1.0f, uExtent = 1.0f, vExtent = 1.0f;
    bool mirrorV = false, mirrorH = false;
    float spaceAngle = 0.0f;
};

struct FaerieAnchor {
    std::array<math::Vector3, 4> position;
    std::array<math::Vector3, 4> normal;
    SpringMesh* cloth = nullptr;
    std::string clothName;
    int nodeIndex = 0;
};

class FaerieBone;

struct FaerieDrawItem {
    enum Kind : int { BoneItem = 0, ClothItem = 1 };
    int kind = BoneItem;
    FaerieBone* bone = nullptr;
    SpringMesh* cloth = nullptr;
    std::string clothName;
    int lowerMode = 0;  // 0 none, 1 fade in, 2 fade out
    int upperMode = 0;
};

struct FaerieParamKey {
    float time = 0.0f;
    int param = 0;
};

class FaerieBone {
public:
    void ApplyTransform(float t);
    math::Vector3 LocalToSkeleton(float px, float py) const;
    math::Vector3 RotateVector(float vx, float vy, float vz) const;
    float GetTotalAngle() const;
    void UpdateMorph(float t);
    void Draw();
    // Playback (poses and animations).
    void Update(float t);
    void UpdateTransition(float t);
    // Mimics.
    void UpdateMimics(float x, float y, float progress, float dt);
    void ClearMimicsQueue();
    // The nearest ancestor that is not dependent; null when there is none.
    FaerieBone* IndependentAncestor() const;

    std::string name, parentName;
    std::array<FaerieBoneParam, 4> params;
    int currentParam = 0, srcParam = 0, dstParam = 0;
    std::map<std::pair<int, int>, std::shared_ptr<MorpherInterface>> morphers;
    std::shared_ptr<MorpherInterface> activeMorpher;
    // The morph map shares one morpher among every bone naming it, so each
    // bone sets its own progress again just before it draws.
    float morphProgress = 0.0f;
    int activeSrc = -1, activeDst = -1;
    std::vector<FaerieAnchor> anchors;
    bool visible = true;
    bool dependent = false;
    float angle = 0.0f, angularSpeed = 0.0f;
    KeySpline angleCurve;
    std::vector<FaerieParamKey> paramKeys;
    float inertness = 0.0f;
    float fromAngle = 0.0f, toAngle = 0.0f;
    float progress = 0.0f;
    FaerieBone* parent = nullptr;
    std::vector<FaerieBone*> ancestors;  // nearest first
    MimicsContainerList mimicsContainers;
    MimicsJobMap mimicsJobs;
    MimicsQueue mimicsQueue, savedMimicsQueue;

private:
    // Position of params (x, y) for a level, as the render transform takes it.
    math::Vector3 RenderPosition(float t) const;
    math::Vector3 SkeletonPosition() const;
};

class FaerieSkeleton {
public:
    FaerieSkeleton() = default;
    // Bones, cloths and links are the copy's own; morphers and mimics stay shared.
    FaerieSkeleton(const FaerieSkeleton& other);
    FaerieSkeleton& operator=(const FaerieSkeleton& other);
    ~FaerieSkeleton();

    // The loading sequence: file 0 with its draw order, then files 1..3.
    // The name is what log lines give as the file.
    void Load(const rapidxml::xml_node<>* root, const std::string& file = "");
    void LoadDrawOrder(const rapidxml::xml_node<>* drawOrder);
    void LoadParam(const rapidxml::xml_node<>* root, int index);
    // The editor's form: no "parent"; only given attributes change.
    void LoadParam(const TiXmlElement* root, int index);
    void LoadMorphers(const rapidxml::xml_node<>* root);
    // prefix + "0.xml", prefix + "1.xml" .. "3.xml"; a missing param file
    // leaves its params as they are. False when file 0 gives no bones.
    bool LoadFiles(const std::string& prefix);

    FaerieBone* FindBone(const std::string& name);
    const FaerieBone* FindBone(const std::string& name) const;
    SpringMesh* FindCloth(const std::string& name);

    void Draw();
    void UpdateCloth();
    void UpdateMimics(float x, float y, float progress, float dt);

    // Playback.
    void SetAnimation(const FaerieAnimation& animation);
    void Update(float t);
    void ClearAnimation();
    void ResetPose();
    void ApplyPose(const FaeriePose& pose);
    void SetTransition(const FaeriePose& poseA, const FaeriePose& poseB);
    void SetTransitionTo(const FaeriePose& pose);
    void UpdateTransition(float t);
    void SetBoneParam(const std::string& name, int param);
    void SetBoneAngle(const std::string& name, float angle);

    bool IsEmpty() const { return root == nullptr; }

    std::vector<FaerieBone> bones;
    FaerieBone* root = nullptr;
    FaerieBone* head = nullptr;
    std::vector<std::vector<FaerieDrawItem>> drawLists;
    KeySpline xOffsetCurve, yOffsetCurve;
    float transitionFromX = 0.0f, transitionToX = 0.0f, transitionFromY = 0.0f, transitionToY = 0.0f;
    float xOffset = 0.0f, yOffset = 0.0f;
    std::map<std::string, SpringMesh> cloths;

private:
    void CopyFrom(const FaerieSkeleton& other);
    void LoadCloths(const rapidxml::xml_node<>* root);
    void LinkBones();
    void Complain(const std::string& what) const;
    // The dependent bones follow the params of their nearest independent ancestor.
    void FollowWithDependents(bool angleToo);
    void DrawRotationCentres();

    std::string file_;
    std::set<int> paramsWithoutList_;  // logged once each
};
