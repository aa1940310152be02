-- The first game script: the load screen shows while the rest loads; a click
-- on it then cross-fades to the main menu, "MainMenu", or to the profiles screen
-- when there is no player yet (Scripts/LoadScreenLayer.lua).
-- A start script that names firstScreen ("start_menu.lua", "start_fastquest.lua")
-- runs this one without the load screen: that screen comes at once instead.
if not firstScreen then Screen:pushLayer("LoadScreen") end
-- What the screens need: the fonts and pictures, the texts and effects.
LoadResource("Resources.xml")
LoadText("Texts.xml")
LoadEffects("Effects.xml")
-- The book's cards: their title font, pictures and sound.
LoadResource("CardResources.xml")
-- The book's panel icons, the title page's menu side and the page sounds.
LoadResource("BookPanelResources.xml")
-- The texture morphs, before anything that shows one; the air faerie's needs
-- her pictures, and her skeleton looks it up when it loads.
morphMap:Load("Morphers.xml")
LoadResource("Faeries/Air/AirFaerieResources.xml")
morphMap:Load("Faeries/Air/AirSkeletonMorphers.xml")
-- The faeries, now that their pictures and morphs are known.
dofile("Scripts/Faeries.lua")
-- The level decorations: their pictures, and the earth faerie's scene when
-- her decoration comes on screen. She shows in place without a word to the
-- field's faerie widget: "ShowRyushka" would pause it, and with it the air
-- faerie's scene on the same level.
LoadResource("RyushkiResource.xml")
function OnEarthFaerieDecoration(name)
  Log_WriteMessage("The " .. name .. " faerie's decoration is on screen")
  local faerie = rawget(_G, name .. "_faerie")
  if faerie then faerie:FakeShow(true, true) end
end
-- The page of the sample screens, one step from the menu (options, "Sample screens").
GUI:LoadLayers("Layers/SampleScreens.xml")
GUI:LoadLayers("Layers/FadesPanel.xml")
-- The main menu: its scene's pictures and sounds, then its layer.
LoadResource("MainMenu/MainMenuResources.xml")
-- The ending's pictures and the cross-promotion panel's frame.
LoadResource("MainMenu/EndingResources.xml")
GUI:LoadLayers("MainMenu_GUI.xml")
Sound:PlayTrack("MainMenu", true, 1)

-- A shuffle bag deals each card of 1..4 once before any comes again.
local draws = {}
for i = 1, 8 do draws[i] = Random("cards", 1, 4) end
Log_WriteMessage("Random draws: " .. table.concat(draws, " "))

local name = gameInfo:getName()
Log_WriteMessage("Player: " .. (name ~= "" and name or "(none)"))

-- The first screen (the menu, or the profiles screen) has come: the timer and the
-- cursor start; nothing else covers it.
function OnFirstScreen()
  StartTimer()
  SetCustomCursor(true)
  -- A run that was stopped in a quest may ask to go on with it at once.
  if gameInfo:GetLocalBoolOrDef("QuestAtStart", false) then
    gameInfo:SetLocalBool("QuestAtStart", false)
    if not LoadQuestScreenOnce then dofile("Scripts/QuestLayer.lua") end
    LoadQuestScreenOnce()
    CrossFadeTo("QuestLayer", "SampleScreensQuestCross")
  end
end

-- The logo's link lies on the logo the menu draws, which has its origin at
-- (640, 330) of the 1116 pixel scene, 158 pixels left of the play area's.
gameInfo:SetGlobalInt("logoX", 552)
gameInfo:SetGlobalInt("logoY", 370)
-- The menu is set up before the load screen hands it "Start".
TellMainMenu("Init")
if firstScreen then
  firstScreen()
else
  putMessageToLayer(Message("Loading Done"), "LoadScreen")
end
