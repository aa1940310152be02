-- The first game script: the start layer, the transitions, the videos and the drawn cursor.
GUI:LoadLayers("Layers/Start.xml")
Screen:pushLayer("Start")
Sound:PlayTrack("music", true, 1)
dofile("Scripts/transitions.lua")
dofile("Scripts/videos.lua")
SetCustomCursor(true)
