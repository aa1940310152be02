-- The first game script: the start layer, the transitions and the drawn cursor.
GUI:LoadLayers("Layers/Start.xml")
Screen:pushLayer("Start")
dofile("Scripts/transitions.lua")
SetCustomCursor(true)
