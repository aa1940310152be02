#pragma once
// The untangling puzzle of the Fire quest: nodes of a rope ring dragged from
// hole to hole until no rope crosses another or the book's outline; then the
// clamps open and the book flies to the found items. States: 6 idle,
// 0 opening, 2 playing, 3 solved pause, 4 book flies off, 1 closing, 5 the
// book's last phase.
#include <cstdint>
#include <memory>
#include <string>
#include "game/quest/minigames/QuestMiniGame.h"
#include "game/quest/minigames/MiniGameFrame.h"
#include "game/quest/minigames/QuestBookPieces.h"

namespace Quest {

class QuestBookMiniGame : public QuestMiniGame {
public:
    static constexpr std::int32_t kIdle = 6;
    static constexpr const char* kFile = "QuestLevels/QuestFireMinigames.xml";
    static constexpr const char* kFinishText = "start actions #fire_minigame_book";

    explicit QuestBookMiniGame(QuestItemDescriptor* descriptor);
    ~QuestBookMiniGame() override;

    void Draw() override;
    void MouseMove(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    void AcceptMessage(std::string text) override;
    bool SaveState() override;
    bool LoadState() override;

    virtual void SetState(std::int32_t k);

    void TestCrossings();
    bool IsSolved() const;

    std::int32_t GetState() const { return state; }
    float GetT() const { return t; }
    bool IsDragging() const { return dragging; }
    bool IsHover() const { return hover; }
    const std::vector<std::shared_ptr<QuestBookPart>>& GetNodes() const { return nodes; }
    const BookRopes& GetRopes() const { return ropes; }
    const BookHoles& GetHoles() const { return holes; }
    QuestBook* GetBook() const { return book.get(); }
    QuestBookFix* GetFix() const { return fix.get(); }
    QuestBookDot* GetSpark() const { return spark.get(); }
    const std::shared_ptr<QuestBookPart>& GetHeld() const { return held; }
    const MiniGameFlyIn& GetFlyIn() const { return flyIn; }

private:
    void LoadSettings(const TiXmlElement* root, const std::string& source) override;
    void DrawContent(bool withBook, bool sparkBeforeNodes, bool withSpark);
    void DrawRopes();
    void DrawParts();

    std::int32_t state = kIdle;
    bool dragging = false;
    bool hover = false;
    std::vector<std::shared_ptr<QuestBookPart>> nodes;
    BookRopes ropes;
    std::shared_ptr<QuestBook> book;
    std::shared_ptr<QuestBookFix> fix;
    std::shared_ptr<QuestBookDot> spark;
    BookHoles holes;
    std::shared_ptr<QuestBookPart> held;
    MiniGameFlyIn flyIn;
    float t = 0.0f;
};

}  // namespace Quest
