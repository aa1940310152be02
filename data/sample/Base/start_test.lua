-- "--mode=test_sound": the sound test's screen. The run goes on in editor mode
-- (the application has switched the mode already, so nothing is saved into the
-- level or quest saves at exit): developer mode for this run only, and the
-- screen's "Editors" button leads on to the editors' screen.
gameInfo:SetGlobalBool("temp:DevMode", true)
LoadResource("Resources.xml")
-- The decorations, for the editors this run leads on to.
LoadResource("RyushkiResource.xml")
LoadText("Texts.xml")
LoadEffects("Effects.xml")
morphMap:Load("Morphers.xml")
SetCustomCursor(true)
dofile("Scripts/SoundTest.lua")
OpenSoundTest()
Log_WriteMessage("Sound test mode, now " .. gameInfo:GetMode())
