-- "Level editor" of the editors' screen: the field's screen with the level
-- editor's dialogs, developer mode for the run, and the sample's first level
-- opened in the field's editor. The field's F5 opens the map editor, which
-- draws the level's map inside the book with the book's panels.

function OpenSampleLevelEditor()
  -- The editor mode reads no screen's scripts before: the book's screen
  -- brings LoadLayersOnce. The book is built after the quest screen and the
  -- field, so it hands its panels to the field.
  if not LoadBookScreenOnce then dofile("Scripts/BookLayer.lua") end
  if not LoadSampleBookOnce then dofile("Book.lua") end
  if not sampleBookLoaded then
    -- The book's cards and panels, which the editors' run has not read.
    LoadResource("CardResources.xml")
    LoadResource("BookPanelResources.xml")
  end
  LoadSampleBookOnce()
  LoadLayersOnce("Layers/LevelEditorTools.xml")
  -- For the run only: the player file never holds "temp:" names.
  gameInfo:SetGlobalBool("temp:DevMode", true)
  Screen:pushLayer("GameLayer")
  local field = GUI:getLayer("GameLayer"):getWidget("GameField")
  -- The developer key "c" switches the field to its editor.
  field:AcceptMessage(Message("KeyPress", "99"))
  field:AcceptMessage(Message("LoadLevelForEdit", "t01"))
  Log_WriteMessage("LevelEditor: t01 is open in the field's editor")
end
