-- The morphing editor's layers: buttons and keys become the editor's commands,
-- the check boxes its flags; the texture chooser and the load dialog answer it.
local function Editor()
  local layer = GUI:getLayer("MorphingEditor")
  return layer and layer:getWidget("MorphingEditor")
end

local function Tell(publisher, data)
  local editor = Editor()
  if editor then editor:AcceptMessage(Message(publisher, data or "")) end
end

-- The name typed in the name field.
local function TypedName()
  local layer = GUI:getLayer("MorphingEditor")
  local field = layer and layer:getWidget("MeName")
  return field and field:QueryState(Message("Text")):getData() or ""
end

morphingEditorButtons = {
  MeAdd = "grid add nodes",
  MeDel = "grid del nodes",
  MeConnect = "grid connect nodes",
  MeDisconnect = "grid disconnect nodes",
  MeMove = "grid move nodes",
  MeAuto = "grid auto edges",
  MeCopy = "duplicate grid",
  MeClear = "clear",
  MeSave = "save",
  MeLoad = "init load dlg",
  MeTexture = "texture",
  MeExit = "escape",
  MeShorter = "lifetime dec",
  MeLonger = "lifetime inc",
}

morphingEditorChecks = {
  SrcFading = "src fading state",
  FlipH = "fliph state",
  FlipV = "flipv state",
  TimeSmoothing = "timesmoothing state",
}

-- The pictures the chooser offers.
morphingEditorTextures = {"#stone", "#logo", "#panel", "#badge", "#frame"}

function LoadMorphingEditorOnce()
  if not morphingEditorLoaded then
    GUI:LoadLayers("Layers/MorphingEditor.xml")
    morphingEditorLoaded = true
  end
end

local function FocusedGridName()
  return morphingEditorFocus or "MorphingGrid1"
end

local function Command(command)
  if command == "save" then
    Tell("save", TypedName())
  elseif command == "init load dlg" then
    Tell("init load dlg")
    Screen:pushLayer("MorphLoadDlgLayer")
  elseif command == "texture" then
    local layer = GUI:getLayer("MorphTexSelectionLayer")
    local list = layer and layer:getWidget("TexSelector")
    if list then
      list:AcceptMessage(Message("Clear"))
      for _, id in ipairs(morphingEditorTextures) do list:AcceptMessage(Message("Add", id)) end
    end
    Tell("move tex selector", FocusedGridName())
    Screen:pushLayer("MorphTexSelectionLayer")
  elseif command == "switch grid" then
    if FocusedGridName() == "MorphingGrid1" then morphingEditorFocus = "MorphingGrid2"
    else morphingEditorFocus = "MorphingGrid1" end
    Tell("set focus", morphingEditorFocus)
  elseif command == "lifetime inc" then
    Tell("lifetime", "inc")
  elseif command == "lifetime dec" then
    Tell("lifetime", "dec")
  else
    Tell(command)
  end
end

function MorphingEditorHandler(message)
  local publisher = message:getPublisher()
  if message:is("Layer", "Init") then
    morphingEditorFocus = "MorphingGrid1"
    Tell("Init")
  elseif publisher == "exit morphing editor" then
    Screen:popLayer()
  elseif morphingEditorButtons[publisher] then
    if message:getData() == "press" then Command(morphingEditorButtons[publisher]) end
  elseif morphingEditorChecks[publisher] then
    local data = message:getData()
    if data == "On" then Tell(morphingEditorChecks[publisher], "1")
    elseif data == "Off" then Tell(morphingEditorChecks[publisher], "0") end
  elseif message:getData() == "" and publisher ~= "" and publisher ~= "Layer" then
    -- The keys post their command as the publisher.
    Command(publisher)
  end
end

function MorphTexSelectionHandler(message)
  if message:is("TexChoose", "press") or message:is("TexSelector", "DoubleClick") then
    local layer = GUI:getLayer("MorphTexSelectionLayer")
    local list = layer and layer:getWidget("TexSelector")
    local editorLayer = GUI:getLayer("MorphingEditor")
    local grid = editorLayer and editorLayer:getWidget(FocusedGridName())
    if list and grid then
      grid:AcceptMessage(Message("change texture", list:QueryState(Message("CurrentItem")):getData()))
    end
    Screen:popLayer()
  end
end

function MorphLoadDlgHandler(message)
  if message:is("LoadOk", "press") or message:is("Morphers", "DoubleClick") then
    local layer = GUI:getLayer("MorphLoadDlgLayer")
    local list = layer and layer:getWidget("Morphers")
    if list then Tell("load", list:QueryState(Message("CurrentItem")):getData()) end
    Screen:popLayer()
  elseif message:is("LoadCancel", "press") then
    Screen:popLayer()
  end
end
