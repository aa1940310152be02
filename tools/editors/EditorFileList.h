#pragma once
// The level editor's open, save and delete dialog: the level files' names in
// columns, a typed level name, and the field's load, save and delete messages
// for the chosen name. The field fills it ("Clear", "SetDestLayer",
// "SetDestWidget", "SetLevelName", "AddItem") before it is shown.

#include <string>
#include <vector>

#include "gui/Widget.h"

class EditorFileList : public GUI::Widget {
public:
    static constexpr int kMaxNameLength = 20;
    static constexpr int kListX = 20, kListTop = 560, kListBottom = 100, kColumnWidth = 100, kLineStep = 20;

    // The name is always "EditorFileList".
    EditorFileList(const std::string& name, const TiXmlElement* xml);
    EditorFileList();

    bool MouseDown(const IPoint& p) override;
    void MouseDoubleClick(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const std::vector<std::string>& FileNames() const { return fileNames_; }
    const std::string& LevelName() const { return levelName_; }
    int Caret() const { return caret_; }
    float BlinkPhase() const { return blinkPhase_; }
    int Selected() const { return selected_; }
    int UnderMouse() const { return underMouse_; }
    int FirstColumn() const { return firstColumn_; }
    int ColumnBreaks() const { return columnBreaks_; }
    int ColumnBreaksOnScreen() const { return columnBreaksOnScreen_; }

    // The place of each entry, in list coordinates (before the scroll).
    std::vector<IPoint> Places() const;

private:
    void EditWithKey(int code);
    void TakeSelection();
    // False, with one log line, for a name the field's rule refuses.
    bool PlainName(const char* operation) const;
    void SendToDestination(const Message& message) const;

    std::vector<std::string> fileNames_;
    std::string levelName_ = "level_11";
    int caret_ = 3;
    float blinkPhase_ = 0;
    int selected_ = -1;
    int underMouse_ = -1;
    std::string destLayer_;
    std::string destWidget_;
    int firstColumn_ = 0;
    int columnBreaks_ = 0;
    int columnBreaksOnScreen_ = 0;
};
