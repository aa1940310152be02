-- The faerie animation editor's layers: every button press, mimic check box and
-- key goes to the editor ("Test"), which works on the current faerie.
function FaerieEditorWidget()
  local layer = GUI:getLayer("FaerieEditor")
  return layer and layer:getWidget("Test")
end

local function Tell(publisher, data)
  local editor = FaerieEditorWidget()
  if editor then editor:AcceptMessage(Message(publisher, data or "")) end
end

-- The editor and its two small layers come up together and leave together.
function OpenFaerieEditor()
  Screen:pushLayer("FaerieEditor")
  Screen:pushLayer("AnimName")
  Screen:pushLayer("FaerieEditorSelectAnimation")
  Tell("InitLoadDlg")
end

function CloseFaerieEditor()
  Screen:popLayer()
  Screen:popLayer()
  Screen:popLayer()
end

function FaerieEditorHandler(message)
  local publisher = message:getPublisher()
  local data = message:getData()
  if message:is("Layer", "Init") then
    Tell("StartEditor")
  elseif message:is("Layer", "Deinit") then
    Tell("EndEditor")
    Tell("Exiting")
  elseif publisher == "FaerieEditorBack" then
    if data == "press" then CloseFaerieEditor() end
  elseif publisher == "KeyPress" then
    local editor = FaerieEditorWidget()
    if editor then editor:AcceptMessage(message) end
  elseif string.sub(publisher, 1, 6) == "MimChk" then
    if data == "Change" then Tell(publisher) end
  elseif data == "press" then
    Tell(publisher)
  end
end

-- The name field and the load list only hand their presses on.
function FaerieEditorPartsHandler(message)
  if message:is("FaerieEditorEscape") then
    CloseFaerieEditor()
    return
  end
  if message:getData() == "press" and message:getPublisher() ~= "AnimationsUp"
      and message:getPublisher() ~= "AnimationsDown" then
    Tell(message:getPublisher())
  end
end
