#pragma once
// One stage of a book page: timed actions on the page's layers, run as their
// delays run out, and the game the book starts on the stage, if any. Actions
// reach layers only through the page's lookups, so a stage works on any
// CardInterface. Loaded with the page (on a loader thread too: loading only
// looks layers up); run on the main thread.

#include <string>
#include <vector>

class CardInterface;
class CardLayer;
class Message;
class TiXmlElement;

struct CardStageAction {
    enum Kind {
        SHOW_TEXTURE = 0,
        HIDE_TEXTURE = 1,
        START_EFFECT = 2,
        KILL_EFFECT = 3,
        FINISH_EFFECT = 4,
        SHOW_MORPHER = 5,
        HIDE_MORPHER = 6,
        RESET_EFFECT = 7,
        FREEZE = 8,
        SHOW_PLAIN_RECTANGLE = 9,
        HIDE_PLAIN_RECTANGLE = 10
    };

    int kind = SHOW_TEXTURE;
    // Only the one the kind uses is set; null when the lookup failed.
    CardLayer* texture = nullptr;
    CardLayer* effect = nullptr;
    CardLayer* morpher = nullptr;
    CardLayer* rectangle = nullptr;
    CardInterface* card = nullptr;
    float time = 0.0f;   // seconds of fade, start or freeze
    float delay = 0.0f;  // seconds from the stage's start
    bool waiting = false;
    bool done = false;
    float timer = 0.0f;  // seconds left of the delay
    float windowFrom = 0.0f;
    float windowSize = 0.0f;

    // The command's name ("ShowTexture" ...), or null for an unknown kind.
    static const char* KindName(int kind);
    // The kind of that element name, or -1.
    static int KindOf(const std::string& name);

    // What the action does when its delay runs out.
    void Run();
    // Its end state, at once.
    void RunFinished();
    // The layer its kind works on.
    CardLayer* Layer() const;
};

class CardStage {
public:
    enum Kind { PLAIN = 0, HIDDEN_OBJECT = 1, RIDDLES = 2, MOSAIC = 3, SPOT_THE_DIFFERENCE = 4 };

    // "Stage" is a plain stage; any other name is a "Minigame" of its "type".
    // The page's layers must be loaded: the actions look theirs up here.
    CardStage(const TiXmlElement* element, CardInterface& card);

    // Delay-0 actions run now; the others count down from their delay.
    void Start();
    // Every action's end state at once. Waiting actions keep counting.
    void Finish();
    void Update(float dt);
    // Every action is done (a stage without actions always is).
    bool IsDone() const;
    int GetKind() const { return kind_; }
    std::string GetFileName() const { return fileName_; }

    // Sorted by delay, equal delays in file order.
    const std::vector<CardStageAction>& GetActions() const { return actions_; }

    // The game word the script hears for the kind: "hidden", "riddles",
    // "mosaic", "difference"; empty for a plain stage.
    static const char* GameWord(int kind);
    // The kind of a "Minigame" "type" (exact names), 0 for another.
    static int KindOfType(const std::string& type);

private:
    bool ReadAction(const TiXmlElement* element, CardInterface& card, CardStageAction& action);

    std::vector<CardStageAction> actions_;
    int kind_ = PLAIN;
    std::string fileName_;
};

// What "OnInitMiniGame" is handed when the book starts the game of a stage of
// that kind on its card: publisher "OnInitMiniGame", data the game word,
// integer the card's index in the book.
Message MakeInitMiniGameMessage(int stageKind, int cardIndex);
