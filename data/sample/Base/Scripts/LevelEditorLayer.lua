-- "Level editor" of the editors' screen: the field's screen with the level
-- editor's dialogs, developer mode for the run, and the sample's first level
-- opened in the field's editor.

function OpenSampleLevelEditor()
  -- The editor mode reads no screen's scripts before: the book's screen
  -- brings LoadLayersOnce, the field's sample the field's layers.
  if not LoadBookScreenOnce then dofile("Scripts/BookLayer.lua") end
  if not LoadMatch3SampleOnce then dofile("Scripts/Match3Sample.lua") end
  LoadMatch3SampleOnce()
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
