#pragma once

#include <array>
#include <memory>
#include <string>

#include "foundation/IPoint.h"

class TText;
class TiXmlElement;

namespace Render {
class Texture;
}

// One plate of the achievements screen: the active player's achievement of
// its name, for one level ("progress"). Reached, it shows the frame of that
// level and the achievement's picture; not yet, a progress circle with the
// percentage or a question sign. The caption is grey until it is reached.
//
// A plate copies what it draws at each refresh and holds no achievement:
// the lists are rebuilt when the profile changes or its progress is reset.
class AchievementsBlock {
public:
    // The plates' shared look, read from the "AchievementsBlocks" element.
    struct Settings {
        // Index 0 for reached simple achievements, 1 to 3 for medal levels.
        std::array<Render::Texture*, 4> frames{};
        IPoint origin;
        IPoint iconPoint;
        IPoint captionPoint;
        int plateHeight = 0;
        int visiblePlates = 0;
        Render::Texture* circle = nullptr;
        Render::Texture* fill = nullptr;
        Render::Texture* question = nullptr;
        Render::Texture* line = nullptr;
    };

    // Reads "name" and "progress", takes the next plate number, refreshes.
    explicit AchievementsBlock(const TiXmlElement& element);
    virtual ~AchievementsBlock();

    AchievementsBlock(const AchievementsBlock&) = delete;
    AchievementsBlock& operator=(const AchievementsBlock&) = delete;

    // Copies the active player's achievement of the plate's name; a name the
    // list does not hold leaves the plate with nothing to draw.
    void Refresh();
    virtual void Draw();
    virtual void Update(float) {}

    const std::string& GetName() const { return name_; }
    int GetNumber() const { return number_; }
    int GetRequiredLevel() const { return requiredLevel_; }
    int GetMedal() const { return medal_; }
    float GetFraction() const { return fraction_; }
    bool HasItem() const { return found_; }
    const std::shared_ptr<TText>& GetCaption() const { return caption_; }

    // Process-wide and never reset: every plate built reads them.
    static void LoadSettings(const TiXmlElement& element);
    static const Settings& GetSettings();
    static int GetPlateCount();

private:
    bool showProgress_ = false;
    bool simple_ = false;
    float fraction_ = 0.0f;
    int requiredLevel_ = 1;
    Render::Texture* icon_ = nullptr;
    std::shared_ptr<TText> caption_;
    int number_ = 0;
    int medal_ = 0;
    std::string name_;
    bool found_ = false;
};
