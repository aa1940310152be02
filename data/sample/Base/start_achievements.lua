-- "--mode=achiev": straight to the achievements screen of the active profile.
dofile("Scripts/Achievements.lua")
ShowAchievements()
SetCustomCursor(true)
Log_WriteMessage("Achievements of: " .. gameInfo:getName())
