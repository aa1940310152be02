-- "--mode=editor": developer mode for this run only ("temp:DevMode" is never
-- stored in the player file), then the editors' screen.
gameInfo:SetGlobalBool("temp:DevMode", true)
LoadResource("Resources.xml")
-- The decorations the level editor places and the levels carry.
LoadResource("RyushkiResource.xml")
LoadText("Texts.xml")
LoadEffects("Effects.xml")
morphMap:Load("Morphers.xml")
SetCustomCursor(true)
dofile("Scripts/EditorsLayer.lua")
OpenEditorsScreen()
Log_WriteMessage("Editor mode")
