-- The load screen "start.lua" shows, with its pictures and font.
LoadResource("LoadScreenResources.xml")
GUI:LoadLayers("Layers/LoadScreen.xml")
-- The transitions' covers, before the start-up shifts the loaded layers.
GUI:LoadLayers("Layers/Fades.xml")
