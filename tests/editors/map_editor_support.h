/*
 * Gives the map editor's tests a ready scene and short ways to act on it. SetUp loads the layers,
 * adds the field and names its level "t01", without reading the maps; a test calls ReadGameMaps()
 * when it wants the file's contents. The helpers then change the field's decorations directly or
 * drive the editor by mouse and keys, and F5() writes the file that Maps() returns. The layers
 * must be loaded before the field and the editor can be fetched.
 */
#pragma once
// The map editor's tests: a real field as "GameField" of "GameLayer", the
// editor on its layer with three pictures offered, and a "GameMaps.xml" of
// two levels.

#include "editors_support.h"

#include <cmath>
#include <filesystem>

#include "foundation/SafeWrite.h"
#include "tools/editors/GameMapEditor.h"

namespace maptest {

using editortest::EditorsTest;

// The first level leaves out the optional attributes and the second has all of them, so both forms
// go through reading and writing.
const char* const kMaps = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- the maps -->
<GameMaps>
  <Map level="t01"><Texture id="#Old" x="1" y="2" angle="0" scale="1"/></Map>
  <Map level="t02"><Texture id="#Other" x="5" y="6" angle="12.5" scale="0.75" alpha="0.5" flipx="1" flipy="0"/></Map>
</GameMaps>
)";

class MapEditorTest : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        AddPicture("Deco", 40, 20);
        AddPicture("Rock", 60, 60);
        LoadLayers({{"GameLayer", ""},
                    {"GameMapEditor", "<GameMapEditor name='GameMapEditor'>"
                                      "<Texture tex='#Rock' name='b rock'/><Texture tex='#Deco' name='a deco'/>"
                                      "<Texture tex='#Tree' name='c tree'/>"
                                      "<ListRect x='600' y='400' width='100' height='40'/>"
                                      "<ListOffsets x='90' y='20'/></GameMapEditor>"},
                    {"Dialog", ""}});
        field = &AddField();
        field->levelName = "t01";
        editor = &Widget<GameMapEditor>("GameMapEditor", "GameMapEditor");
    }
    void TearDown() override
    {
        // The fault hook is global, so a test that ends early must not leave its failing writes to
        // the next one.
        SetSafeWriteFaultHook(nullptr);
        EditorsTest::TearDown();
    }
    std::vector<MapDecoration>& Decorations() { return field->levelMap.Decorations(); }
    // The returned reference points into the field's vector, so a further Add() may leave it
    // dangling.
    MapDecoration& Add(int x, int y, const char* id = "#Deco")
    {
        MapDecoration decoration;
        decoration.textureId = id;
        decoration.texture = Core::resourceManager.GetTexture(id);
        decoration.x = x;
        decoration.y = y;
        Decorations().push_back(decoration);
        return Decorations().back();
    }
    // The mouse where the input state reports it, then the editor's move.
    void Move(const IPoint& p)
    {
        SetMousePos(p);
        editor->MouseMove(p);
    }
    void Drag(const IPoint& from, const IPoint& to)
    {
        Move(from);
        // The button is set in the input state before the press and released before MouseUp, so
        // code that asks the state agrees with the event it is handling.
        Core::Input::State().OnLeftDown();
        EXPECT_TRUE(editor->MouseDown(from));
        Move(to);
        Core::Input::State().OnLeftUp();
        editor->MouseUp(to);
    }
    std::string Maps() const { return testsupport::ReadFile(dir_ / "GameMaps.xml"); }
    void WriteMaps(const std::string& text) const { testsupport::WriteFile(dir_ / "GameMaps.xml", text); }
    void F5() { Key(*editor, -116); }
    static int Count(const std::string& text, const std::string& part)
    {
        int count = 0;
        // The search goes on one character after each match, so overlapping matches count too:
        // "aa" is found twice in "aaa".
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    GameField* field = nullptr;
    GameMapEditor* editor = nullptr;
};

}  // namespace maptest
