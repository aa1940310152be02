-- The level editor's dialogs (Layers/LevelEditorTools.xml): the field posts
-- what it wants shown, their buttons answer here. The field's screen's
-- handler asks this one first; true when the message was the dialogs'.
local function Field()
  return GUI:getLayer("GameLayer"):getWidget("GameField")
end

local function FileList()
  return GUI:getLayer("EditorFileList"):getWidget("EditorFileList")
end

local function RemoveIfShown(layer)
  if Screen:isLayerOnScreen(layer) then
    Screen:RemoveLayer(layer)
  end
end

local shows = {
  ShowEditorFileList = "EditorFileList",
  ShowConfirmRewrite = "ConfirmRewriteLevel",
  ShowChipSelecter = "ChipSelecter",
  RecSelecter = "RecSelecter",
  ShowRemoteBarriersSelecter = "RemoteBarriersSelecter",
  ShowTubeSelecter = "TubeSelecter",
  StartGameMapEditor = "GameMapEditor",
}

-- The file list's buttons hand their names on as its messages.
local fileButtons = {FileLoad = "Load", FileSave = "Save", FileDelete = "Delete"}

-- The map editor shows the level's page as the player meets it when the book
-- starts the level: the field draws the book's panels over the map, in their
-- places on the cards' page while the editor is open.
local mapEditorPanels = {"BookTopPanel", "BookCardsPanel", "BookBottomPanel"}

local function SlideMapEditorPanels(how)
  local layer = GUI:getLayer("BookLayer")
  local book = layer and layer:getWidget("BookWidget")
  if not book then return end
  for _, panel in ipairs(mapEditorPanels) do
    book:AcceptMessage(Message(how, panel))
  end
end

function LevelEditorToolsHandler(message)
  local publisher = message:getPublisher()
  if shows[publisher] then
    if publisher == "StartGameMapEditor" then
      SlideMapEditorPanels("reset in")
    end
    Screen:pushLayer(shows[publisher])
  elseif fileButtons[publisher] and message:getData() == "press" then
    FileList():AcceptMessage(Message(fileButtons[publisher]))
  elseif message:is("Return", "press") or message:is("FileCancel", "press") then
    RemoveIfShown("EditorFileList")
  elseif message:is("RewriteYes", "press") then
    RemoveIfShown("ConfirmRewriteLevel")
    FileList():AcceptMessage(Message("SaveAlways"))
  elseif message:is("RewriteNo", "press") then
    RemoveIfShown("ConfirmRewriteLevel")
  elseif message:is("ChipsDone", "press") then
    Field():AcceptMessage(Message("GetColors"))
    RemoveIfShown("ChipSelecter")
  elseif message:is("Ok") then
    Field():AcceptMessage(Message("GetRec"))
    RemoveIfShown("RecSelecter")
  elseif message:is("StopGameMapEditor") then
    -- The editor closes its own layer, and only that one.
    GUI:getLayer("GameMapEditor"):getWidget("GameMapEditor"):AcceptMessage(message)
    SlideMapEditorPanels("reset out")
  elseif message:is("Hide") then
    RemoveIfShown("RemoteBarriersSelecter")
    RemoveIfShown("TubeSelecter")
  else
    return false
  end
  return true
end
