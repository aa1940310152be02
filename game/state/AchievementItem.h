#pragma once

#include <array>
#include <string>

#include "foundation/XmlForward.h"

// One achievement of one player profile: its counter, the level it reached
// (0 none; 1 bronze, 2 silver, 3 gold; a simple achievement knows only 0 and
// 3) and the texts and picture the achievements screen shows for it. Built
// from an "achivement" element of "Achievements_settings.xml".
class AchievementItem {
public:
    // texts: [0] the picture's texture id ("active"), [1] empty, [2] the
    // prefix of the caption text ids ("TextCapital"), [3] the description's
    // text id ("TextDiscription").
    using Texts = std::array<std::string, 4>;

    explicit AchievementItem(const rapidxml::xml_node<char>& element);
    virtual ~AchievementItem();

    AchievementItem(const AchievementItem&) = delete;
    AchievementItem& operator=(const AchievementItem&) = delete;

    // Offers the value to the counter; returns the new level it reached, or -1.
    virtual int Update(int value) = 0;
    // Raises the reached level; true when the level is above the old one.
    virtual bool SetReachedLevel(int level);
    virtual int GetReachedLevel() const;
    virtual std::string GetTypeName() const = 0;
    // The frame the screen shows: 0 none, else 1 to 3.
    virtual int GetMedal() const = 0;
    // The counter needed for a level; -1 for a level the item does not have.
    virtual int GetThreshold(int level) const = 0;
    // A saved counter, the "value" of a player file's "DataElem", taken as it
    // is; the levels it reaches are reached at once, silently.
    virtual void LoadProgress(const TiXmlElement& element) = 0;

    // The counting rule: the counter only rises, and below the item's minimum
    // book level only once the game is over (while the level gate is on).
    void OfferCounter(int value);

    int GetCounter() const { return counter_; }
    int GetMinimumLevel() const { return minimumLevel_; }
    bool IsShowProgress() const { return showProgress_; }
    const Texts& GetTexts() const { return texts_; }

    // The process-wide level gate, on from the start. Developer tools turn it
    // off around setting an achievement directly.
    static void SetLevelGate(bool on);
    static bool IsLevelGateOn();

    // A saved counter: the element's "value" read as "%d", 0 without a number.
    static int SavedCounter(const TiXmlElement& element);

protected:
    // The counter becomes the saved one, without the counting rule.
    void TakeSavedCounter(const TiXmlElement& element) { counter_ = SavedCounter(element); }
    // The level when it raised the reached level, else -1 (also for 0).
    int RaiseTo(int level) { return SetReachedLevel(level) ? level : -1; }

private:
    Texts texts_;
    int counter_ = 0;
    int minimumLevel_ = 0;
    int reachedLevel_ = 0;
    bool showProgress_ = false;
};

// Reached once, when its counter reaches the limit.
class AchevementSimple : public AchievementItem {
public:
    explicit AchevementSimple(const rapidxml::xml_node<char>& element);

    int Update(int value) override;
    std::string GetTypeName() const override { return "Simple"; }
    int GetMedal() const override { return GetReachedLevel() > 0 ? 3 : 0; }
    int GetThreshold(int) const override { return limit_; }
    void LoadProgress(const TiXmlElement& element) override;

private:
    int ReachedByCounter() const { return GetCounter() >= limit_ ? 3 : 0; }

    int limit_ = 0;
};

// Bronze, silver and gold at the thresholds a, b and c.
class AchevementMedal : public AchievementItem {
public:
    explicit AchevementMedal(const rapidxml::xml_node<char>& element);

    int Update(int value) override;
    std::string GetTypeName() const override { return "Medals"; }
    int GetMedal() const override { return GetReachedLevel(); }
    int GetThreshold(int level) const override;
    void LoadProgress(const TiXmlElement& element) override;

private:
    // The highest level whose threshold the counter reaches; 0 for none.
    int ReachedByCounter() const;

    std::array<int, 3> thresholds_{};
};
