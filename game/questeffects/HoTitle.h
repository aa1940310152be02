#pragma once
// A title of the hidden-object list: the letters of its text (owned by the
// EffectText), the numeral lines of a counting title, the tick and the strike
// lines shown when it is complete. A title of L lines needs L finds: it reads
// line L-1 at the start, line L-1-n after n finds, and line L-1 again, struck
// and ticked, after the last.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"

class EffectLetter;

namespace Render {
class Texture;
}

namespace Ho {

// A letter of a counting title's line change: it moves from the old line to
// the new, falls away, or swings in.
class NumeralLetter {
public:
    enum State { Idle = 0, Moving = 1, Shown = 2, Falling = 3, SwingingIn = 4 };

    explicit NumeralLetter(const std::string& glyph);

    void Start();
    void Update(float dt);
    void Draw();
    bool GetPose(FPoint& position, float& alpha, float& scale, float& angle) const;
    bool IsMoving() const { return state == Moving || state == Falling; }

    std::string glyph;
    bool hasFrom = false;
    bool hasTo = false;
    IPoint fromPosition;
    IPoint toPosition;
    int state = Idle;
    float duration = 0.0f;
    float time = 0.0f;
    SplinePath<FPoint> movePath;
    SplinePath<float> angleCurve;
    SplinePath<float> scaleCurve;
    FPoint centre;
    float fallX = 0.0f;
    float fallY = 0.0f;
    bool visible = true;
};

// The tick that marks a complete title.
class TitleTick {
public:
    enum State { Hidden = 0, Appearing = 1, Shown = 2, Hiding = 3 };
    static constexpr float kAppearTime = 0.4f;
    static constexpr float kHideTime = 0.4f;

    void Show(const FPoint& position);
    void Hide();
    void Update(float dt);
    void Draw();

    int GetState() const { return state_; }
    const FPoint& GetPosition() const { return position_; }

private:
    Render::Texture* texture_ = nullptr;
    FPoint position_;
    float t_ = 0.0f;
    SplinePath<float> scale_;
    int state_ = Hidden;
};

// A 2-pixel line through one text line of a complete title, growing from
// its left after a delay.
class StrikeLine {
public:
    enum State { Waiting = 0, Cancelled = 1, Growing = 2, Shown = 3, Hiding = 4, Gone = 5 };
    static constexpr float kGrowTime = 0.3f;
    static constexpr float kHideTime = 0.2f;

    StrikeLine(const FPoint& start, float length, float delay);

    void Update(float dt);
    void Draw();
    void Hide();
    bool IsDone() const { return state_ == Shown || state_ == Hiding || state_ == Gone; }
    // The drawn fraction of the length and the alpha; false when not drawn.
    bool GetDrawn(float& fraction, float& alpha) const;

    int GetState() const { return state_; }
    const FPoint& GetStart() const { return start_; }
    float GetLength() const { return length_; }
    float GetDelay() const { return delay_; }

private:
    FPoint start_;
    int state_ = Waiting;
    float t_ = 0.0f;
    float length_;
    float delay_;
};

class Title {
public:
    using NumeralSet = std::vector<std::unique_ptr<NumeralLetter>>;

    // lines: a group's numeral texts, or an object's name as the one line;
    // the list shows the last.
    explicit Title(std::vector<std::string> lines);
    explicit Title(const std::string& name) : Title(std::vector<std::string>{name}) {}
    ~Title();

    const std::vector<std::string>& GetLines() const { return lines_; }
    // The list's text: the last line.
    std::string GetText() const { return lines_.empty() ? std::string() : lines_.back(); }
    int GetLineCount() const { return static_cast<int>(lines_.size()); }

    // Forgets the letters of a previous layout; the letters are the text's.
    void ClearLetters();
    void AddBaseLetter(EffectLetter* letter) { baseLetters_.push_back(letter); }
    const std::vector<EffectLetter*>& GetBaseLetters() const { return baseLetters_; }
    // The letter sets of the line changes, laid out at the anchor; set 0 is
    // the change after the first find.
    void BuildNumeralLetters(const IPoint& anchor);
    const std::vector<NumeralSet>& GetNumeralSets() const { return numeralSets_; }

    void OnItemFound();
    int GetFoundCount() const { return foundCount_; }
    bool IsComplete() const { return foundCount_ >= GetLineCount(); }

    void Update(float dt);
    void Draw();
    void StartHide();
    bool IsDone() const;

    // The first letter's title place at the height of its centre.
    FPoint GetPosition() const;
    const TitleTick& GetTick() const { return tick_; }
    const std::vector<std::shared_ptr<StrikeLine>>& GetStrikeLines() const { return strikeLines_; }

private:
    void CreateStrikeLines();
    // The set shown now, or null.
    NumeralSet* CurrentSet();

    std::vector<std::string> lines_;
    std::vector<EffectLetter*> baseLetters_;
    std::vector<NumeralSet> numeralSets_;
    TitleTick tick_;
    std::vector<std::shared_ptr<StrikeLine>> strikeLines_;
    int foundCount_ = 0;
};

}  // namespace Ho
