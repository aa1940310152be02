#pragma once
// What every quest minigame shares: the fly-in panel's splines and pose, the
// messages to the quest screen, the finish text, the cursor looks and the
// saved game state. Main thread only.
#include <cstdint>
#include <string>
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"

class TiXmlElement;
class QuestItem;
namespace Render {
class Texture;
}

namespace Quest {

// Four splines over one parameter 0..1: path, angle (degrees), zoom, alpha.
class MiniGameFlyIn {
public:
    // The "point" children of a "flyspline" element, one key of each spline
    // apiece, then open gradients. A null element leaves the splines empty.
    void Read(const TiXmlElement* flyspline);
    // The pose at t; alpha capped at 1.
    void SetPose(float t);
    void Clear();

    SplinePath<FPoint> path;
    SplinePath<float> angle;
    SplinePath<float> zoom;
    SplinePath<float> alpha;

    FPoint position;
    float currentAngle = 0.0f;
    float currentZoom = 1.0f;
    float currentAlpha = 1.0f;
};

// Pushes the matrix and the alpha, and sets up the panel frame for a picture
// of the given size (the item's picture; 0 x 0 without one), then draws the
// picture centred on the panel centre. EndPanel pops both.
void BeginPanel(const MiniGameFlyIn& flyIn, Render::Texture* picture, const FPoint& centre);
void EndPanel();

// Messages to the quest screen ("QuestWidgetName" of "QuestLayer").
void SendStartMiniGame();
void SendEndMiniGame();
void SendActivateLuaRegion(const std::string& regionId);
// The text to "QuestRegions"; nothing without that receiver.
void DeliverFinishText(const std::string& text);

void PlayMiniGameSound(const std::string& name);

// The widgets' cursor looks; nothing without a cursor interface.
enum class CursorLook { Normal, Hover, Pressed };
void SetCursorLook(CursorLook look);

// The base item record, then the state as 4 bytes; false when either did not
// transfer. Load leaves state alone unless the whole record read.
bool SaveGameState(QuestItem& item, std::int32_t state);
bool LoadGameState(QuestItem& item, std::int32_t& state);

// The first child element of the name; null for a null element.
const TiXmlElement* Child(const TiXmlElement* element, const char* child);
// The "%f" and "%d" readings of child/attribute, 0 when either is absent.
// A coordinate is held to +-1000000, so that sums of points stay in range.
float ChildFloat(const TiXmlElement* element, const char* child, const char* attribute);
int ChildCoordinate(const TiXmlElement* element, const char* child, const char* attribute);
std::string ChildString(const TiXmlElement* element, const char* child, const char* attribute);
// The child's "x" and "y" as coordinates.
IPoint ChildPoint(const TiXmlElement* element, const char* child);
// The texture of a resource id; null for an empty id.
Render::Texture* MiniGameTexture(const std::string& id);

}  // namespace Quest

#include <functional>
#include "foundation/IPoint.h"
namespace Quest {
// The mouse in play-area pixels (the input's mouse minus the play-area
// offset) and the right button; tests may put their own source in.
IPoint MiniGameMouse();
bool MiniGameRightButton();
void SetMiniGameMouseSource(std::function<IPoint()> mouse, std::function<bool()> rightButton);
// Where PlayMiniGameSound goes in place of the sound system (tests); an
// empty sink restores it.
void SetMiniGameSoundSink(std::function<void(const std::string&)> sink);

// A game's settings file handed to `load` as its root element, or null (after
// the "cannot read" error under `logName`) when the file is named but did not
// load or no file is named. The document lives until `load` returns.
void LoadMiniGameFile(const std::string& file, const char* logName,
                      const std::function<void(const TiXmlElement* root)>& load);
// The same for a document's text in place of the file (tests and fuzzing);
// null when it does not parse, without a log line.
void LoadMiniGameText(const std::string& text, const std::function<void(const TiXmlElement* root)>& load);
}  // namespace Quest
