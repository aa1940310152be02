-- The first game script: the start layer, the transitions, the videos and the drawn cursor.
GUI:LoadLayers("Layers/Start.xml")
Screen:pushLayer("MainMenu")
Sound:PlayTrack("music", true, 1)
StartTimer()
dofile("Scripts/transitions.lua")
dofile("Scripts/videos.lua")
SetCustomCursor(true)

-- A shuffle bag deals each card of 1..4 once before any comes again.
local draws = {}
for i = 1, 8 do draws[i] = Random("cards", 1, 4) end
Log_WriteMessage("Random draws: " .. table.concat(draws, " "))

local name = gameInfo:getName()
Log_WriteMessage("Player: " .. (name ~= "" and name or "(none)"))
