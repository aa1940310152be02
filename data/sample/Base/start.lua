-- The first game script: the start layer, the transitions and the drawn cursor.
GUI:LoadLayers("Layers/Start.xml")
Screen:pushLayer("Start")
Sound:PlayTrack("music", true, 1)
dofile("Scripts/transitions.lua")
SetCustomCursor(true)
