-- The achievements screen (Layers/Achievements.xml): the slider's arrow buttons hold and let go of
-- the scroll, "Back" leaves. ShowAchievements loads the layer once, pushes it and refreshes the
-- plates, so they show the active profile.
local function AchievementsScreen()
  local layer = GUI:getLayer("AchievementsLayer")
  return layer and layer:getWidget("AchievementsWidget")
end

function AchievementsHandler(message)
  local publisher = message:getPublisher()
  local data = message:getData()
  if (publisher == "pointerTop" or publisher == "pointerDown") and (data == "down" or data == "up") then
    local screen = AchievementsScreen()
    if screen then
      screen:AcceptMessage(Message(publisher .. (data == "down" and "Down" or "Up")))
    end
  elseif message:is("Back", "press") then
    Screen:popLayer()
  end
end

function ShowAchievements()
  if not achievementsLayerLoaded then
    GUI:LoadLayers("Layers/Achievements.xml")
    achievementsLayerLoaded = true
  end
  Screen:pushLayer("AchievementsLayer")
  local screen = AchievementsScreen()
  if screen then
    screen:AcceptMessage(Message("UpdateAchievements"))
  end
end
