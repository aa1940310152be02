-- The options screen's ("Options") handler: the sliders and the box show what the
-- player file holds when the screen comes, and each change goes to the player file
-- and to the sound or the window at once.

local function Widget(name)
  return GUI:getLayer("Options"):getWidget(name)
end

-- Volumes are kept from 0 to 1; the sliders run from 0 to 100.
local function Percent(volume)
  return tostring(math.floor(volume * 100 + 0.5))
end

function OptionsShowValues()
  Widget("MusicVolume"):AcceptMessage(Message("SetPos", Percent(gameInfo:getMusicVolume())))
  Widget("SoundVolume"):AcceptMessage(Message("SetPos", Percent(gameInfo:getSoundVolume())))
  Widget("FullScreen"):AcceptMessage(Message("SetState", gameInfo:isFullScreen() and "1" or "0"))
end

function OptionsSetMusicVolume(percent)
  gameInfo:setMusicVolume(percent / 100)
  Sound:SetMusicVolume(percent / 100)
  Log_WriteMessage("Options: music volume " .. percent)
end

function OptionsSetSoundVolume(percent)
  gameInfo:setSoundVolume(percent / 100)
  Sound:SetSoundVolume(percent / 100)
  Log_WriteMessage("Options: sound volume " .. percent)
end

-- The box then shows the mode the window took: a display that cannot go full
-- screen leaves it windowed.
function OptionsSetFullScreen(on)
  gameInfo:setFullScreen(on)
  if on then SetFullscreenMode() else SetWindowedMode() end
  Widget("FullScreen"):AcceptMessage(Message("SetState", gameInfo:isFullScreen() and "1" or "0"))
  Log_WriteMessage("Options: full screen " .. (on and "on" or "off"))
end

function OptionsHandler(message)
  local data = message:getData()
  if message:is("Layer", "Init") then
    OptionsShowValues()
  elseif message:is("MusicVolume") and data == "" then
    OptionsSetMusicVolume(message:getIntegerParam())
  elseif message:is("SoundVolume") and data == "" then
    OptionsSetSoundVolume(message:getIntegerParam())
  elseif message:is("FullScreen", "On") then
    OptionsSetFullScreen(true)
  elseif message:is("FullScreen", "Off") then
    OptionsSetFullScreen(false)
  elseif message:is("SampleScreens", "press") then
    -- The page of the sample screens, one step from the menu.
    Screen:pushLayer("SampleScreens")
  elseif message:is("Credits", "press") then
    OpenCredits()
  elseif message:is("Back", "press") or message:is("Escape") then
    Screen:RemoveLayer("Options")
  end
end
