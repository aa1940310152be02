#pragma once
// The game's application: the faeries and the animated cursor, the splash
// stage with the preload, the start script by game mode, the play time, the
// pause overlay, the developer counters and the playfield offset of layers.

#include "app/Application.h"
#include "foundation/IPoint.h"
#include "gui/TText.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

class Faerie;
class GameInfo;
class ScreenServices;
class WidgetCursorLink;

class MyApplication : public Core::Application {
public:
    static constexpr int kFaerieCount = 4;  // earth, fire, air, water
    using FaerieFactory = std::function<std::shared_ptr<Faerie>(const std::string& element)>;

    MyApplication(GameInfo& gameInfo, bool fullScreen);
    ~MyApplication() override;

    static MyApplication* GetApplication();

    // Reads "GameTime" into the total game time, then Start.
    void StartWithGameTime(bool threaded);
    // Adds the point to every loaded layer but "GameLayer" and "LoadScreen",
    // and from then on to each layer as it is loaded.
    void OffsetLayers(const IPoint& offset);

    void SetLayerOffset(const IPoint& offset) { layerOffset_ = offset; }
    const IPoint& GetLayerOffset() const { return layerOffset_; }
    void SetShuttingDown(bool on) { shuttingDown_ = on; }
    bool IsShuttingDown() const { return shuttingDown_; }
    bool IsThreadedLoading() const { return threadedLoading_; }
    float GetTotalGameTime() const { return totalGameTime_; }
    bool IsPreloadDone() const { return preloadDone_.load(); }
    GameInfo& GetGameInfo() const { return gameInfo_; }

    // The start script of a game mode; "test_sound" leaves the mode "editor"
    // and "part" clears "load_atlas", which is why this is not a plain table.
    static std::string StartScriptForMode(const std::string& mode);

    // --- hooks ---
    void Update(float dt) override;
    void RegisterScriptApi() override;
    void RegisterTypes() override;
    LayerObject* CreateLayerObject(const TiXmlElement& element) override;
    void OnWindowModeChanged(bool fullScreen) override;
    void ShowSplashesAndPreload() override;
    void RunStartScript() override;
    void DrawPauseOverlay() override;
    void DrawDebugInfo() override;
    // An Internet shortcut (".url") is read here and only its address is
    // opened; other files go to the desktop.
    void OpenExternalFile(const std::string& path) override;
    // Only what Platform::IsWebAddress accepts reaches the desktop.
    void OpenWebAddress(const std::string& address) override;

    // Sends "SaveState" and "SaveQuest" at exit, only with the mode empty.
    void SaveRunningScenes();

    // Seams of later subsystems.
    static void SetFaerieFactory(FaerieFactory factory);
    static void SetMorphMapClear(std::function<void()> clear);
    Faerie* GetFaerie(int index) const;

protected:
    // The hand-over to the desktop; tests replace it.
    virtual bool OpenOnDesktop(const std::string& target);

private:
    GameInfo& gameInfo_;
    TText pauseText_;
    IPoint layerOffset_;
    bool shuttingDown_ = false;
    bool threadedLoading_ = false;
    float totalGameTime_ = 0.0f;
    std::atomic<bool> preloadDone_{false};
    std::array<std::shared_ptr<Faerie>, kFaerieCount> faeries_;
    std::unique_ptr<ScreenServices> services_;
    std::unique_ptr<WidgetCursorLink> widgetCursor_;
    std::unique_ptr<Core::LoadScreen> ownedLoadScreen_;
};
