-- Transition flags of the screen's fades and slides.
kCrossFade = 0x80
kSlideFromLeft = 0x20 + 6

-- The screen transitions. Each fills a VariableSet and hands the controller
-- to the kernel.
local function run(kind, vars)
  kernel:addController(controlFactory:Create(kind, vars))
end

local function swapVars(layer, crossHandler, endHandler)
  local vars = VariableSet()
  vars:setString("Layer1", layer)
  if crossHandler then vars:setString("CrossHandler", crossHandler) end
  if endHandler then vars:setString("EndHandler", endHandler) end
  return vars
end

function CrossFadeTo(layer, crossHandler, endHandler)
  run("CrossFade", swapVars(layer, crossHandler, endHandler))
end

function CrossFadeWithLogoTo(layer, crossHandler, endHandler)
  run("CrossFadeWithLogo", swapVars(layer, crossHandler, endHandler))
end

-- The cross-fade from a won level: it waits for the receiver to show the win
-- and shows the "LevelComplete" layer's emblem over the fade.
function CrossFadeWithLevelCompleteTo(layer, crossHandler, endHandler)
  run("CrossFadeWithLevelComplete", swapVars(layer, crossHandler, endHandler))
end

function CrossFadeTimeTo(layer, crossHandler, endHandler)
  run("CrossFadeTime", swapVars(layer, crossHandler, endHandler))
end

function CrossFadeCircleTo(layer, x, y, crossHandler, endHandler)
  local vars = swapVars(layer, crossHandler, endHandler)
  if x and y then vars:setPoint("CenterPoint", IPoint(x, y)) end
  run("CrossFadeCircle", vars)
end

-- Replaces the screen by the layer through the named kind of transition.
function SwapScreensBy(kind, layer)
  if kind == "CrossFadeWithLogo" then
    CrossFadeWithLogoTo(layer)
  elseif kind == "CrossFadeCircle" then
    CrossFadeCircleTo(layer)
  elseif kind == "CrossFadeTime" then
    CrossFadeTimeTo(layer)
  else
    CrossFadeTo(layer)
  end
end

-- Fades a widget to a colour, zooming the top layer; with popLayer the
-- layer (by name, else the top one) comes off when done.
function FadeWidget(widget, color, popLayer, layer, endHandler)
  local vars = VariableSet()
  vars:setWidget("Widget", widget)
  vars:setColor("To", color)
  vars:setBool("PopLayer", popLayer and true or false)
  vars:setString("FaderType", "Scaled")
  if layer then vars:setString("Layer", layer) end
  if endHandler then vars:setString("EndHandler", endHandler) end
  run("Fader", vars)
end

-- Called by every swap before the new layers come: the black cover starts clear.
function ResetFadeScreens()
  local cross = GUI:getLayer("Cross")
  local black = cross and cross:getWidget("BlackScreen")
  if black then black:setColor(Color(0, 0, 0, 0)) end
end

-- The screen the ways out of a level lead to: the editors' screen when a
-- level editor was opened over it, else the main menu; in a run with no
-- menu, the book of the book's run.
function FirstScreenLayer()
  if editorsScreenLoaded and Screen:isLayerOnScreen("Editors") then
    firstScreen = "Editors"
  elseif TellMainMenu or not sampleBookLoaded then
    firstScreen = "MainMenu"
  else
    firstScreen = "BookLayer"
  end
  return firstScreen
end

-- At the cross to the first screen: the menu, whose book flew into the camera
-- on the way to the level, is set back at rest with its buttons; the book
-- of the book's run opens on its cards again.
function FirstScreenAtCross()
  if firstScreen == "MainMenu" and TellMainMenu then
    TellMainMenu("InitForMatch3")
  elseif firstScreen == "BookLayer" then
    local book = BookWidgetOf()
    if book then book:AcceptMessage(Message("InitStateCards")) end
  end
end
