#pragma once
// The book shelf of the Fire quest: books swapped two by two until every
// slot of the two shelves holds its book; a sweep of flashes, the candle
// and a shaking shelf end it. States: 6 idle, 0 opening, 2 pause, 3 playing,
// 4 win, 1 closing, 5 end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/quest/CandleFlash.h"
#include "game/quest/minigames/QuestMiniGame.h"
#include "game/quest/minigames/MiniGameFrame.h"
#include "particles/ParticleEffectWrapper.h"

class TiXmlElement;
namespace Render {
class Texture;
}

namespace Quest {

// A picture centred at a point: "texture" "id" and "pos" "x", "y".
class QuestBooksElement {
public:
    QuestBooksElement() = default;
    explicit QuestBooksElement(const TiXmlElement* element);
    virtual ~QuestBooksElement() = default;
    virtual bool Update(float dt);
    virtual void Draw();
    virtual bool HitTest(const IPoint& point) const;
    Render::Texture* GetTexture() const { return texture; }
    const IPoint& GetPos() const { return position; }
    void SetPos(int x, int y) { position = IPoint(x, y); }

    IPoint position;
    Render::Texture* texture = nullptr;
};

// A book: its spine picture stands in its slot; pulled out it shows its side.
class QuestBooksPart : public QuestBooksElement {
public:
    explicit QuestBooksPart(const TiXmlElement* element);
    // Whether a swap move ended in this update.
    bool Update(float dt) override;
    void Draw() override;
    // Not moving and hit.
    bool HitTest(const IPoint& point) const override;
    bool Press(const IPoint& point) const { return HitTest(point); }
    void MoveTo(bool arc, int x, int y);
    void DrawPicture();
    void DrawShadow();
    void DrawGlow();
    // The drawn position: the glide from the old place, without the arc.
    IPoint GlidePosition() const;

    bool correct = false;
    CandleFlash flash;
    bool upper = false;
    IPoint moveOffset;
    bool selected = false;
    Render::Texture* symbol = nullptr;
    Render::Texture* side = nullptr;
    int value = 0;
    float selectDuration = 0.3f;
    float moveDuration = 0.5f;
    float moveProgress = 0.0f;
    float fade = 0.0f;
    bool moving = false;
    bool arc = false;
};

struct BooksPanelSymbol {
    IPoint position;
    float progress = 2.0f;
    float duration = 1.6f;
    IRect rect;
    Render::Texture* texture = nullptr;
    void Draw();
};

// A symbol panel: its symbols light one by one, each after its delay.
class QuestBooksPanelUp : public QuestBooksElement {
public:
    explicit QuestBooksPanelUp(const TiXmlElement* element);
    bool Update(float dt) override;
    void Draw() override;
    void StartSymbol(int index, float delay);

    IPoint symbolsOrigin;
    std::vector<BooksPanelSymbol> symbols;
};

class QuestBooksMiniGame : public QuestMiniGame {
public:
    static constexpr std::int32_t kIdle = 6;
    static constexpr const char* kFile = "QuestLevels/QuestFireMinigames.xml";
    static constexpr const char* kFinishText = "start actions #fire_minigame_books";

    explicit QuestBooksMiniGame(QuestItemDescriptor* descriptor);
    ~QuestBooksMiniGame() override;

    void Draw() override;
    bool MouseDown(const IPoint& point) override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;
    bool SaveState() override;
    bool LoadState() override;

    virtual void SetState(std::int32_t k);

    void LayoutBooks();
    void Reflow(int j);
    bool AllInPlace();
    void StartWinFlashes();

    std::int32_t GetState() const { return state; }
    float GetT() const { return t; }
    const std::vector<std::shared_ptr<QuestBooksPart>>& GetBooks() const { return books; }
    const std::vector<int>& GetExpected() const { return expected; }
    const std::shared_ptr<QuestBooksPart>& GetFirst() const { return first; }
    const std::shared_ptr<QuestBooksPart>& GetSecond() const { return second; }
    QuestBooksPanelUp* GetUpperPanel() const { return upperPanel.get(); }
    QuestBooksPanelUp* GetLowerPanel() const { return lowerPanel.get(); }
    const IPoint& GetShelfOffset() const { return shelfOffset; }
    const CandleFlash& GetCandleFlash() const { return candleFlash; }
    const MiniGameFlyIn& GetFlyIn() const { return flyIn; }

private:
    void LoadSettings(const TiXmlElement* root, const std::string& source) override;
    bool IsCorrectAt(std::size_t i) const;
    std::shared_ptr<QuestBooksPart> FindPick(const IPoint& point);
    void UpdateBooks(float dt, bool judge);
    void DrawShelfBooks(bool upperShelf);
    void DrawMovingBooks();
    void DrawBoard(bool offsetUpper, bool candleBeforeMoving, bool candleAfterMoving);

    std::int32_t state = kIdle;
    IPoint upperStart, lowerStart;
    int shelfWidth = 0;
    float durations[5] = {1.0f, 1.0f, 1.0f, 3.0f, 1.0f};
    std::shared_ptr<QuestBooksElement> upperShelf, lowerShelf, candle;
    std::shared_ptr<QuestBooksPanelUp> upperPanel, lowerPanel;
    IPoint shelfOffset;
    ParticleEffectWrapper candleEffect;
    CandleFlash candleFlash;
    std::vector<int> expected;
    std::vector<std::shared_ptr<QuestBooksPart>> books;
    std::shared_ptr<QuestBooksPart> first, second;
    MiniGameFlyIn flyIn;
    float t = 0.0f;
};

}  // namespace Quest
