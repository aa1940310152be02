#pragma once
// A layered ("mult") animation: the scene of "mults.xml", moved frame by frame
// by the script "mult.lua", both read at the widget's first "Upload". The
// widget draws the layers in a fixed viewport, the background over them and
// the subtitle; its player, a controller of the controller manager, advances
// the objects and calls the script. Main thread only.

#include <memory>
#include <string>

#include "gui/IController.h"
#include "gui/LayerSet.h"
#include "gui/Widget.h"

class LayeredAnimation;

// The subtitle state the script sets ("SetIdTextScene", "SetAlpha", "SetSpeed").
struct SceneSubtitle {
    int scene = 0;
    int x = 0;
    int y = 0;
    int alpha = 255;  // 0 .. 255
    int speed = 4;    // kept for scripts; nothing reads it
};
extern SceneSubtitle sceneSubtitle;

// The text id of the scene's subtitle; empty for a scene without one.
std::string SceneTextId(int scene);

// Calls the script function by name; a failure is logged as
// "LUA Error calling [<errorName>]" and goes no further.
void CallSceneFunction(const char* function, const std::string& errorName);
void CallSceneFunction(const char* function, const std::string& errorName, float dt);

class LayeredAnimationPlayer : public IController {
public:
    // Starts paused; calls "AnimationReset", a failure named by loadingName.
    LayeredAnimationPlayer(LayerSet& set, LayeredAnimation* owner, const std::string& loadingName);
    ~LayeredAnimationPlayer() override;

    // Every object of every layer, then "AnimationDo"(dt); nothing while
    // paused or once the widget is gone.
    void Update(float dt) override;
    // Only once the widget is gone.
    bool IsFinished() override { return set_ == nullptr; }
    // "AnimationReset".
    void Reset();

private:
    friend class LayeredAnimation;
    // The widget goes: the set is no longer used.
    void Unlink();

    LayerSet* set_;
    LayeredAnimation* owner_;
    // Names the script failures after loading; stays empty.
    std::string errorName_;
};

class LayeredAnimation : public GUI::Widget {
public:
    // The layer file's element is not read.
    LayeredAnimation(const std::string& name, const TiXmlElement* xml = nullptr);
    ~LayeredAnimation() override;

    void Draw() override;
    void Update(float dt) override;
    // "Upload", "Release", "Play", "Stop", "Reset".
    void AcceptMessage(const Message& message) override;
    // "GetCurrentScene": "SceneNumber" with the scene as its integer.
    Message QueryState(const Message& message) override;

    bool IsLoaded() const { return loaded_; }
    bool IsUploaded() const { return uploaded_; }
    // Null before the first "Upload".
    LayerSet* GetSet() const { return set_.get(); }
    LayeredAnimationPlayer* GetPlayer() const { return player_; }

private:
    friend class LayeredAnimationPlayer;
    void Load();
    void DrawSubtitle();

    bool loaded_ = false;
    bool uploaded_ = false;
    std::unique_ptr<LayerSet> set_;
    LayeredAnimationPlayer* player_ = nullptr;  // the controller manager's
};
