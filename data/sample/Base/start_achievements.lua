-- "--mode=achiev": straight to the achievements screen of the active profile,
-- with what it needs of the first screen's resources and texts.
LoadResource("Resources.xml")
LoadText("Texts.xml")
LoadEffects("Effects.xml")
dofile("Scripts/Achievements.lua")
ShowAchievements()
SetCustomCursor(true)
Log_WriteMessage("Achievements of: " .. gameInfo:getName())
