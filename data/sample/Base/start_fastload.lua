-- "--mode=fastload": the load screen's developer fast path. Developer mode is
-- on for this run only ("temp:DevMode" is never stored in the player file), so
-- the click on the finished load screen does not zoom into the menu. The load
-- screen then shows the developer layer "DebugLayer" over it: "Main menu"
-- hands over at once, without the zoom, and "Quit" ends the run.
gameInfo:SetGlobalBool("temp:DevMode", true)
Log_WriteMessage("Fast load mode")
dofile("start.lua")
-- After the first screens' pictures, and before the load screen takes the
-- "Loading Done" that start.lua has posted.
GUI:LoadLayers("Layers/FastLoad.xml")
