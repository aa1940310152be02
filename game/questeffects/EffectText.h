#pragma once
// A text whose letters are separate animated objects: the card text that
// rearranges itself into the hidden-object title list, reacts to finds, and
// flies on to the final text when the stage ends. A shimmer of highlighted
// letters runs along it all the time. Positions are relative to the text
// anchor, which the owner applies when it draws.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "game/questeffects/EffectLetter.h"
#include "game/questeffects/HoTitle.h"

class EffectText {
public:
    using Titles = std::map<std::string, std::shared_ptr<Ho::Title>>;

    EffectText(const std::string& sourceText, const std::string& finalText);
    ~EffectText();
    EffectText(const EffectText&) = delete;
    EffectText& operator=(const EffectText&) = delete;

    // Lays the titles out (in ascending byte order of their names) and starts
    // the first transition, or with instant puts every letter in its list
    // state at once.
    void Build(const Titles& titles, bool instant);
    void StartFinalTransition();
    void ShowFinal();

    void Update(float dt);
    void Draw();
    // No letter animates: each rests in state 0 or 8.
    bool IsIdle() const;

    // An unknown name is logged; the position is then (0, 0).
    FPoint GetTitlePosition(const std::string& name) const;
    void OnItemFound(const std::string& name);

    const std::vector<std::unique_ptr<EffectLetter>>& Letters() const { return letters_; }
    const Titles& GetTitles() const { return titles_; }
    float GetTime() const { return time_; }

private:
    void ReleaseLetters();
    void DrawShimmer();

    float time_ = 0.0f;
    std::string sourceText_;
    std::string finalText_;
    std::vector<std::unique_ptr<EffectLetter>> letters_;
    Titles titles_;
};
