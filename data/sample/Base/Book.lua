-- The book's script functions: its layer's handler, the stage intros, and the
-- ways from the book to the field and to the quest screen.

function BookWidgetOf()
  local layer = GUI:getLayer("BookLayer")
  return layer and layer:getWidget("BookWidget")
end

local function tellBook(publisher, data)
  local book = BookWidgetOf()
  if book then book:AcceptMessage(Message(publisher, data or "")) end
end

-- The book's files, once in the run: the quest screen and the field come
-- first, since the book hands its panels to both when it is built.
function LoadSampleBookOnce()
  if sampleBookLoaded then return end
  if not LoadQuestScreenOnce then dofile("Scripts/QuestLayer.lua") end
  LoadQuestScreenOnce()
  if not LoadMatch3SampleOnce then dofile("Scripts/Match3Sample.lua") end
  LoadMatch3SampleOnce()
  if not LoadBookScreenOnce then dofile("Scripts/BookLayer.lua") end
  LoadBookScreenOnce()
  dofile("faerieBookLogic.lua")
  dofile("faerieJobs.lua")
  sampleBookLoaded = true
end

-- Whatever reaches the book's layer goes on to the book: its panels' buttons,
-- the page turns' ends and the level title's "StartMatch3". Once the book has hidden
-- its icons after "Menu", the way out flies back to the main menu when it is there.
function BookLayerHandler(message)
  if message:is("Layer") then return end
  if message:is("BookIconsHided") and FromBookToMainMenu then
    FromBookToMainMenu()
    return
  end
  local book = BookWidgetOf()
  if book then book:AcceptMessage(message) end
end

-- The stage intros: the book stays locked from the intro's start until the
-- game begins.
function BookEvent(message)
  local what = message:getPublisher()
  Log_WriteMessage("BookEvent: " .. what .. " " .. message:getData() .. " " .. message:getIntegerParam())
  if what == "OnInitMiniGame" then
    tellBook("LockForTutorial")
  elseif what == "OnStartMiniGame" then
    tellBook("UnlockForTutorial")
  end
end

function OnInitMiniGame(message)
  BookEvent(message)
  return 0.5
end

-- The last card is done: the ending plays over the book.
function OnFinishEndCard()
  if not PlayEnding then dofile("Scripts/EndingLayers.lua") end
  PlayEnding()
  return true
end

function BookKeyPress(message)
  Log_WriteMessage("BookKeyPress: " .. message:getPublisher())
end

function BookHideAllPanels() end
function OnClickStartButton() end
function PushStartNewGameConfirm()
  Log_WriteMessage("PushStartNewGameConfirm")
end

-- The field, read at its first use when the run began on the book.
local function field()
  if not LoadMatch3SampleOnce then dofile("Scripts/Match3Sample.lua") end
  LoadMatch3SampleOnce()
  local layer = GUI:getLayer("GameLayer")
  return layer and layer:getWidget("GameField")
end

-- The field page: the level is prepared while the page turns, and the level
-- title's "StartMatch3" starts it and crosses to the field.
function GameFieldPrepareLevel()
  local f = field()
  if not f then return end
  bookLevelSaved = Match3SampleLevelSaved(gameInfo:GetLevel())
  f:AcceptMessage(Message("PrepareLevelForBook"))
end

function GameFieldStartLevel()
  local f = field()
  if f then f:AcceptMessage(Message("StartLevel")) end
end

function FromBookToMatch3() end

function FromBookToMatch3Cross()
  CrossFadeTo("GameLayer", "BookToMatch3AtCross")
end

function BookToMatch3AtCross()
  local f = field()
  if not f then return end
  f:AcceptMessage(Message("Start"))
  OpenMatch3SampleLevel(f, gameInfo:GetLevel(), bookLevelSaved)
end

-- The quest screen takes the player in at the cross: its panels slide in
-- and the book's frames zoom into the scene.
function FromBookToQuestCross()
  -- The wizard's speech ends with the book: left running, it would start
  -- the book by itself once the player is back.
  tellBook("StopIntro")
  CrossFadeTo("QuestLayer", "BookToQuestAtCross")
end

function BookToQuestAtCross()
  local quest = QuestScreenWidget and QuestScreenWidget()
  if quest then quest:AcceptMessage(Message("StartLevel")) end
end

-- The way back from a level: the book's card takes its next stage.
function CrossFromMatch3ToBook()
  CrossFadeTo("BookLayer", "BookUpdateCardAtCross")
end

function BookUpdateCardAtCross()
  tellBook("InitStateCards")
  tellBook("UpdateCard")
end
