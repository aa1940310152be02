// The level's decorations as the editor handles them: a new one from the
// decoration list, the selection, the parent link, the click message, the
// key edits, activation, and the copy between two level collections.

#include <algorithm>
#include <cstring>

#include "app/LuaRuntime.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlDocument.h"
#include "game/field/DecorationListFile.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"

// Makes the decoration chosen in the editor's list and places it in the middle of the view. Until
// the decoration has been made, any missing piece ends the call with the field and the current
// tool unchanged.
void GameField::AddDecorationFromList()
{
    // 1.
    GUI::Widget* list = EditorWidget("EditorList", "List", "RyushkaSelected");
    if (!list)
        return;
    const std::string name = list->QueryState(Message("CurrentItem")).getData();
    if (name.empty())
        return;
    // 2.
    DecorationListFile file;
    if (!file.Read("SpisokRyushek.xml"))
        return;
    const rapidxml::xml_node<char>* element = file.Find(name);
    if (!element)
        return;
    // 3.
    const auto& make = FieldServices::Get().CreateRyushka;
    std::shared_ptr<FieldDecoration> decoration = make ? make(*element) : nullptr;
    if (!decoration)
        return;
    const IRect rect = decoration->GetRect();
    // Centres the decoration in field coordinates: with a scroll of 100, a view 800 wide and a
    // decoration 60 wide, x becomes 100 + 400 - 30 = 470.
    decoration->MoveTo(IPoint(static_cast<int>(scroll.x) + FieldViewRect.width / 2 - rect.width / 2,
                              static_cast<int>(scroll.y) + FieldViewRect.height / 2 - rect.height / 2));
    editTool = kToolDecoration;
    // 4.
    decoration->EnsureId();
    // The id is given before the decoration joins the list, because parent links are looked up by
    // id and 0 stands for no parent.
    decoration->UploadResources();
    AddDecoration(decoration);
    // 5.
    if (std::string(element->name(), element->name_size()) == "RyushkaFaerie")
        CallLuaFunctionWithString("OnAddRyushkaFaerie", name);
}

void GameField::AddDecoration(const std::shared_ptr<FieldDecoration>& decoration)
{
    if (!decoration)
        return;
    decoration->SetTintColor(decorationColour);
    decoration->SetDepth(decoration->GetDepth());
    decorations.push_back(decoration);
    // Adding drops the current selection, and the new decoration is not selected in its place.
    if (selectedDecoration) {
        selectedDecoration->Deselect();
        selectedDecoration.reset();
    }
}

void GameField::LinkSelectedDecoration()
{
    if (!selectedDecoration)
        return;
    GUI::Widget* name = EditorWidget("RyushkaParentLayer", "RyushkaParentName", "SetRyushkaLink");
    if (!name)
        return;
    // Ids are compared as text, so "07" does not match decoration 7. An empty or unknown id
    // removes the present link.
    const std::string id = name->QueryState(Message("Text")).getData();
    const auto parent = std::find_if(decorations.begin(), decorations.end(), [&](const auto& d) {
        return d && std::to_string(d->GetId()) == id;
    });
    if (parent == decorations.end()) {
        selectedDecoration->ClearParent();
        return;
    }
    // Drawing follows the parents' sway: a loop would never end.
    const FieldDecoration* up = parent->get();
    // Climbs from the wanted parent towards the root. The step limit ends the climb even if the
    // links already contain a loop that does not include the selected decoration.
    for (std::size_t steps = 0; up && steps <= decorations.size(); ++steps) {
        // The first step tests the wanted parent itself, so a link to oneself is refused too. If 3
        // hangs on 2 and 2 on 1, linking 1 to 3 climbs 3, 2, 1 and stops here, with the old link
        // kept.
        if (up == selectedDecoration.get()) {
            Log::Instance().WriteError("GAMEFIELD", "Decoration " + std::to_string(selectedDecoration->GetId()) +
                                                        " is not linked to " + id + ", the link would close a loop");
            return;
        }
        const int parentId = up->GetParentId();
        if (parentId == 0)
            break;
        const auto next = std::find_if(decorations.begin(), decorations.end(),
                                       [&](const auto& d) { return d && d->GetId() == parentId; });
        // A parent id that no longer matches a decoration ends the climb, and the link is then
        // allowed.
        up = next == decorations.end() ? nullptr : next->get();
    }
    selectedDecoration->SetParent(*parent);
}

void GameField::SetDecorationClickMessage(const std::string& text)
{
    if (selectedDecoration)
        selectedDecoration->SetClickMessage(text);
}

void GameField::DeleteSelectedDecoration()
{
    if (!selectedDecoration)
        return;
    // This copy keeps the decoration alive after the selection and the list have let go of it, as
    // its id is still needed to find the children.
    const std::shared_ptr<FieldDecoration> gone = selectedDecoration;
    gone->Deselect();
    selectedDecoration.reset();
    decorations.erase(std::remove(decorations.begin(), decorations.end(), gone), decorations.end());
    // Children lose their link to it.
    for (const auto& decoration : decorations)
        if (decoration && decoration->GetParentId() == gone->GetId() && gone->GetId() != 0)
            decoration->ClearParent();
}

void GameField::ActivateDecorations(const Message& message)
{
    for (const auto& decoration : decorations)
        if (decoration)
            decoration->Activate(message);
}

std::string GameField::SelectedDecorationName() const
{
    return selectedDecoration ? std::to_string(selectedDecoration->GetId()) : std::string();
}

// Orders by z level, with an empty entry counted as level 0. The sort is stable, so decorations on
// the same level keep their relative order.
void GameField::SortDecorations()
{
    std::stable_sort(decorations.begin(), decorations.end(), [](const auto& a, const auto& b) {
        return (a ? a->GetZLevel() : 0) < (b ? b->GetZLevel() : 0);
    });
}

// Searches from the end of the list, so after SortDecorations the highest level under the point
// wins, and among equals the later one. A point that hits nothing leaves the selection as it was.
void GameField::SelectDecorationAt(const IPoint& fieldPoint)
{
    for (auto it = decorations.rbegin(); it != decorations.rend(); ++it) {
        if (!*it || !(*it)->GetRect().Contains(fieldPoint))
            continue;
        if (selectedDecoration && selectedDecoration != *it)
            selectedDecoration->Deselect();
        selectedDecoration = *it;
        selectedDecoration->Select();
        if (editorSliders.size() >= 3) {
            // The angle slider works in fractions of a full turn: 90 degrees gives 0.25.
            editorSliders[0]->SetValue(selectedDecoration->GetAngle() / 360.0f);
            editorSliders[1]->SetValue(selectedDecoration->GetScaleSliderPos());
            editorSliders[2]->SetValue(selectedDecoration->GetDepth());
        }
        return;
    }
}

namespace {

bool ReadLevelCollection(const std::string& path, TiXmlDocument& document)
{
    int size = 0;
    const std::unique_ptr<char[]> text = ReadWholeFile(path, &size);
    if (!text || !Xml::ParsePaddedText(document, text.get(), static_cast<std::size_t>(size))) {
        Log::Instance().WriteError("CopyDecorations: " + path + " cannot be read");
        return false;
    }
    return true;
}

TiXmlElement* FindLevel(TiXmlDocument& document, const std::string& name)
{
    TiXmlElement* root = document.RootElement();
    for (TiXmlElement* level = root ? root->FirstChildElement("Level") : nullptr; level;
         level = level->NextSiblingElement("Level")) {
        const char* value = level->Attribute("name");
        // A level without a name attribute has a null value here, which must be tested before the
        // comparison with a string.
        if (value && name == value)
            return level;
    }
    return nullptr;
}

}  // namespace

// Copies the decoration lists of levels il1 to il64 from one collection into the other. Both files
// must be readable before anything is changed; a level absent from either is skipped.
bool GameField::CopyDecorations(const std::string& sourceFile, const std::string& targetFile)
{
    TiXmlDocument source, target;
    if (!ReadLevelCollection(sourceFile, source) || !ReadLevelCollection(targetFile, target))
        return false;
    for (int n = 1; n <= 64; ++n) {
        const std::string name = "il" + std::to_string(n);
        TiXmlElement* from = FindLevel(source, name);
        TiXmlElement* to = FindLevel(target, name);
        if (!from || !to)
            continue;
        const TiXmlElement* decorationsFrom = from->FirstChildElement("Ryushki");
        TiXmlElement* decorationsTo = to->FirstChildElement("Ryushki");
        // A source level without a decoration list leaves the target's list in place instead of
        // emptying it.
        if (!decorationsFrom)
            continue;
        // TinyXML inserts a copy of the node in both branches, so the source document keeps its
        // own. Replacing also keeps the list's position among the level's other elements.
        if (decorationsTo)
            to->ReplaceChild(decorationsTo, *decorationsFrom);
        else
            to->InsertEndChild(*decorationsFrom);
    }
    // The edits so far are in memory. The whole target is written once, after the last level, and
    // the result of that write is returned.
    TiXmlPrinter printer;
    target.Accept(&printer);
    return WriteFileSafely(targetFile, printer.Str());
}
