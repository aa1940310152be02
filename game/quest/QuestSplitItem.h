#pragma once
// An object the player gathers in pieces: each piece is an ordinary quest
// item of the scene; once all are found the split item sits in a slot of the
// quest screen, can be held and used on a region. The bug wobbles when used
// and wakes the "dust" object while held; the pickaxe swings towards a
// point. The level's list keeps them in slot order. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/KeySpline.h"
#include "foundation/SplinePath.h"

class Message;
class QuestItem;
class QuestItemDescriptor;
class QuestItemDescriptorList;
class QuestItemSet;

class QuestSplitItem {
public:
    struct Piece {
        QuestItem* item;  // the level's
        IPoint offset;    // inside the assembled picture
    };

    QuestSplitItem(QuestItemDescriptor* descriptor, const std::string& name);
    virtual ~QuestSplitItem() = default;
    QuestSplitItem(const QuestSplitItem&) = delete;
    QuestSplitItem& operator=(const QuestSplitItem&) = delete;

    // The object now held: this one, or null after a put-back.
    virtual QuestSplitItem* Take();
    virtual QuestSplitItem* PutBack();
    virtual void AcceptMessage(const Message& message);
    virtual void Draw(const FPoint& position);
    virtual void DrawIcon(const FPoint& position);
    virtual void Update(float dt);
    virtual bool UseAt(const IPoint& point);
    virtual bool SaveState();
    virtual bool LoadState();

    void AddPiece(QuestItem* item, const IPoint& offset) { pieces.push_back(Piece{item, offset}); }
    void InitFoundState();
    // A random piece still to find, or null once complete.
    QuestItem* HintCandidate() const;
    // The same test without a draw of the generator.
    bool HasHintCandidate() const;
    bool ContainsObject(const std::string& objectId) const;
    void StartHide(float time, float delay);
    float GetHideAlpha() const;
    void SetPiecesAlpha(int a);
    void DrawSubstrate();
    // Binds the assembled picture to stage 0, then DrawIcon.
    void DrawIconBound(const FPoint& position);

    bool IsComplete() const { return complete; }
    bool IsAllCollected() const { return allCollected; }
    bool IsVisible() const { return visible; }
    void Hide() { visible = false; }
    bool IsHiding() const { return hiding; }
    int GetPiecesLeft() const { return piecesLeft; }
    const std::string& GetName() const { return name; }
    const IPoint& GetTip() const { return tip; }
    const std::string& GetTextId() const { return textId; }
    void SetTextId(const std::string& id) { textId = id; }
    void SetSubstrate(QuestItemDescriptor* d) { substrate = d; }
    QuestItemDescriptor* GetSubstrate() const { return substrate; }
    QuestItemDescriptor* GetDescriptor() const { return descriptor; }
    void SetHideTime(float t) { hideTime = t; }
    float GetHideTime() const { return hideTime; }
    float GetHideProgress() const { return hideProgress; }
    void SetShift(const FPoint& s) { shift = s; }
    const FPoint& GetShift() const { return shift; }
    void SetAngle(float a) { angle = a; }
    float GetAngle() const { return angle; }
    void SetPivot(const FPoint& p) { pivot = p; }
    const std::vector<Piece>& GetPieces() const { return pieces; }

protected:
    // Push, the item's transform; the caller pops.
    void PushTransform(const FPoint& position);

    std::vector<Piece> pieces;
    bool complete = false;
    bool allCollected = false;
    bool visible = true;
    bool hiding = false;
    float hideTime = 1.0f;
    float hideProgress = 0.0f;
    FPoint pivot{0.0f, 0.0f};
    float angle = 0.0f;
    FPoint shift{0.0f, 0.0f};
    bool reserved = false;
    int piecesLeft = 0;
    std::string name;
    std::string textId;
    QuestItemDescriptor* descriptor;
    QuestItemDescriptor* substrate = nullptr;
    IPoint tip{-100, -100};
};

class QuestSplitItemBug : public QuestSplitItem {
public:
    QuestSplitItemBug(QuestItemDescriptor* descriptor, const std::string& name);

    QuestSplitItem* Take() override;
    QuestSplitItem* PutBack() override;
    void AcceptMessage(const Message& message) override;
    void Update(float dt) override;
    bool UseAt(const IPoint& point) override;

    bool IsWobbling() const { return wobbleState == 0; }
    float GetWobbleProgress() const { return wobbleProgress; }

private:
    void SetWobble(float from);

    float wobbleProgress = 0.0f;
    float wobbleTime = 0.5f;
    SplinePath<float> wobble;
    int wobbleState = 1;
};

class QuestSplitItemKirka : public QuestSplitItem {
public:
    // Reads its swing from "QuestLevels/WaterQuest_Settings.xml".
    QuestSplitItemKirka(QuestItemDescriptor* descriptor, const std::string& name);

    void AcceptMessage(const Message& message) override;
    void Draw(const FPoint& position) override;
    void DrawIcon(const FPoint& position) override;
    void Update(float dt) override;

    int GetSwingState() const { return swingState; }
    float GetSwingProgress() const { return swingProgress; }
    float GetSwingTime() const { return swingTime; }

private:
    FPoint SwingPosition(const FPoint& position) const;

    float swingTime = 0.0f;
    float swingProgress = 0.0f;
    KeySpline angleCurve;
    KeySpline xCurve;
    KeySpline yCurve;
    int swingState = 0;
    IPoint target{-100, -100};
};

// The split item of the class the name gives; the base one for any other.
std::unique_ptr<QuestSplitItem> CreateSplitItem(const std::string& className, QuestItemDescriptor* descriptor,
                                                const std::string& name);

class QuestSplitItemList {
public:
    struct Entry {
        std::string name;
        std::unique_ptr<QuestSplitItem> item;
    };

    QuestSplitItemList() = default;
    // Builds the split items, sorts them left to right and gives them their
    // pieces and substrates.
    QuestSplitItemList(const QuestItemDescriptorList& descriptors, const QuestItemSet& items);
    QuestSplitItemList(const QuestSplitItemList&) = delete;
    QuestSplitItemList& operator=(const QuestSplitItemList&) = delete;

    void Build(const QuestItemDescriptorList& descriptors, const QuestItemSet& items);
    QuestSplitItem* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    void UpdateAll(float dt);
    void InitAll();
    bool SaveAll();
    bool LoadAll();
    QuestItem* FirstHintPiece() const;
    QuestItem* RandomHintPiece() const;

    bool Empty() const { return entries.empty(); }
    std::size_t Size() const { return entries.size(); }
    const std::vector<Entry>& Entries() const { return entries; }
    void Add(std::unique_ptr<QuestSplitItem> item);
    void Clear() { entries.clear(); }

private:
    std::vector<Entry> entries;
};
