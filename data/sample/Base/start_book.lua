-- "--mode=book": straight to the book. Its cards, panels and pages, the
-- texts and effects; the quest screen first, whose background the book shows
-- behind itself and to which it hands its panels.
LoadResource("Resources.xml")
LoadText("Texts.xml")
LoadEffects("Effects.xml")
LoadResource("CardResources.xml")
LoadResource("BookPanelResources.xml")
dofile("Scripts/BookLayer.lua")
dofile("Scripts/QuestLayer.lua")
LoadQuestScreenOnce()
LoadBookScreenOnce()
Screen:pushLayer("BookLayer")
-- The book opens where the player left it; the field is read when a level is
-- first played from it, and a won level comes back to the book.
dofile("faerieBookLogic.lua")
dofile("faerieJobs.lua")
sampleBookLoaded = true
BookWidgetOf():AcceptMessage(Message("InitState"))
SetCustomCursor(true)
