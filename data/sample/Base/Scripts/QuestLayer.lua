-- The quest screen's handler and the script functions the quest screen calls
-- by name. The sample's scenes only log what they are told for now.

-- The quest's resources, the faerie widget's layer and the quest layer, once
-- in the run; the field's bonus sounds, which the quest's slots play too, come
-- with the field's resource list.
function LoadQuestScreenOnce()
  if questScreenLoaded then return end
  if not match3ResourcesLoaded then
    LoadResource("Match3Resources.xml")
    match3ResourcesLoaded = true
  end
  LoadResource("QuestResources.xml")
  if LoadLayersOnce then
    LoadLayersOnce("Layers/FaerieLayer.xml")
  else
    GUI:LoadLayers("Layers/FaerieLayer.xml")
  end
  GUI:LoadLayers("Layers/Quest.xml")
  questScreenLoaded = true
end

function QuestScreenWidget()
  local layer = GUI:getLayer("QuestLayer")
  return layer and layer:getWidget("QuestWidgetName")
end

-- Opens the quest of an element (0 Air .. 3 Water) on the screen.
function InitQuestScreen(element)
  local quest = QuestScreenWidget()
  if quest then quest:AcceptMessage(Message("Init", element or 0)) end
end

function QuestLayerHandler(message)
  if message:is("Menu", "press") then
    local quest = QuestScreenWidget()
    if quest then quest:AcceptMessage(Message("ExitToBook", "toMainMenu")) end
  elseif message:is("QuestHint", "press") then
    local quest = QuestScreenWidget()
    if quest then quest:AcceptMessage(Message("FaerieISpyHint")) end
  end
end

-- Leaving for the first screen: the cross-fade clears the quest at its
-- middle, and the menu, whose book flew into the camera on the way in, comes
-- back at rest. A run with no menu (the book's run mode) goes to the book.
function FromQuestToMainMenu()
  CrossFadeTo(FirstScreenLayer(), "QuestToMainMenuAtCross")
end

function QuestClearAtCross()
  local quest = QuestScreenWidget()
  if quest then quest:AcceptMessage(Message("Clear")) end
end

function QuestToMainMenuAtCross()
  QuestClearAtCross()
  FirstScreenAtCross()
end

-- The end of the way back to the book: the sample has no book screen on
-- this way, so the first screen stands for it.
function FromQuestToBookCross()
  Log_WriteMessage("Quest: back at the book")
  FromQuestToMainMenu()
end

-- The faeries' reset tells the scripts their tutorial state.
SetCurrentTutorialState = SetCurrentTutorialState or function(message) end

-- Every scene's start: the idle events begin.
function AirQuestEvent(message)
  Log_WriteMessage("AirQuestEvent: " .. message:getPublisher() .. " " .. message:getData())
  if message:is("OnInitQuest") then
    local quest = QuestScreenWidget()
    if quest then quest:AcceptMessage(Message("EnableIdleTimer")) end
  end
end

function QuestEvent(message)
  Log_WriteMessage("QuestEvent: " .. message:getPublisher() .. " " .. message:getData())
end

-- The element's faerie flies in and says what the scene asks.
function ShowQuestFaerie(faerie, textId)
  if not faerie then return end
  faerie:SetPosition(140, 420)
  faerie:AddShow(false, false)
  faerie:FlyTo("FlyToPoint", IPoint(180, 380), 1.0)
  faerie:AddText(textId, IPoint(220, 400), 0.5, "left", "", "OK")
  faerie:AddWait(3)
  faerie:AddHide(false, false)
end

function AirFaerieQuestInit() ShowQuestFaerie(air_faerie, "QuestFaerieHintAir") end
function FireFaerieQuestInit() ShowQuestFaerie(fire_faerie, "QuestFaerieHintFire") end
function EarthFaerieQuestInit() ShowQuestFaerie(earth_faerie, "QuestFaerieHintEarth") end
function WaterFaerieQuestInit() ShowQuestFaerie(water_faerie, "QuestFaerieHintWater") end

-- Called while a shown faerie's queue is empty on the quest screen: her
-- scene was queued whole when it began.
function QuestLogic(name)
end

-- The developer's digit keys on the quest screen.
function QuestKeyPress(message)
  Log_WriteMessage("QuestKeyPress: " .. message:getPublisher())
end

-- After the developer's script reload ('k'): the widgets the scripts keep.
function InitializeGlobalWidgets()
  Log_WriteMessage("Quest: the global widgets are set again")
end
