-- "--mode=quest": straight to the quest screen with the scene of the element
-- in questElement (0 Air, 1 Fire, 2 Earth, 3 Water; 0 when unset).
LoadResource("Resources.xml")
LoadText("Texts.xml")
LoadEffects("Effects.xml")
dofile("Scripts/QuestLayer.lua")
LoadQuestScreenOnce()
Screen:pushLayer("QuestLayer")
InitQuestScreen(questElement or 0)
SetCustomCursor(true)
