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
    Log_WriteMessage("QuestLayer: hint asked")
  end
end

-- Leaving for the first screen: the cross-fade clears the quest at its middle.
function FromQuestToMainMenu()
  CrossFadeTo("MainMenu", "QuestClearAtCross")
end

function QuestClearAtCross()
  local quest = QuestScreenWidget()
  if quest then quest:AcceptMessage(Message("Clear")) end
end

function FromQuestToBookCross()
  Log_WriteMessage("Quest: back at the book")
end

-- The faeries' reset tells the scripts their tutorial state.
SetCurrentTutorialState = SetCurrentTutorialState or function(message) end

function AirQuestEvent(message)
  Log_WriteMessage("AirQuestEvent: " .. message:getPublisher() .. " " .. message:getData())
end

function QuestEvent(message)
  Log_WriteMessage("QuestEvent: " .. message:getPublisher() .. " " .. message:getData())
end

function AirFaerieQuestInit() Log_WriteMessage("AirFaerieQuestInit") end
function FireFaerieQuestInit() Log_WriteMessage("FireFaerieQuestInit") end
function EarthFaerieQuestInit() Log_WriteMessage("EarthFaerieQuestInit") end
function WaterFaerieQuestInit() Log_WriteMessage("WaterFaerieQuestInit") end
