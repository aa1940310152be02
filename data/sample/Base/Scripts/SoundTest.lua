-- The sound test's screen ("SoundTest", Layers/SoundTest.xml): one sample of
-- the sample installation's resource lists at a time, stepped with the arrows
-- and played with "Play"; "Music" plays the next music track, "Stop" stops
-- everything; "Editors" goes on to the editors' screen, as the run is in editor
-- mode from here on.
soundTestLists = {"Resources.xml", "BookPanelResources.xml", "CardResources.xml", "Match3Resources.xml",
                  "QuestResources.xml", "MainMenu/MainMenuResources.xml"}
soundTestSamples = {
  "click", "chime", "ambience", "WindowFade", "ButtonClick", "ButtonOnMouse", "FillHint",
  "RoundButtonClick", "RoundButtonOnMouse", "MiniLevelComplete", "AddNewLayer", "HintFly",
  "MiniGoodClick", "MiniBadClick", "MosaicSwap", "HintEnd", "FaerieShow", "FaerieHide",
  "FaerieWing", "DialogWindow", "ListingPage", "MouseOnBook", "MouseOnLockedBook", "PageClon",
  "AddNewText", "EnergyMove1", "EnergyMove2", "EnergyMove3", "EnergyMove4", "DoBonus1", "DoBonus2",
  "DoBonus3", "DoBonus4", "AddChipInChain", "ChipSelect", "ChipWrongSelect", "ClickBonus",
  "CancelBonus", "BonusComplete", "FlyBonus", "ClearChain", "ClearEarth", "IceBreak", "ChipKnock",
  "CrossBonus", "LineBonus", "Start", "TimeUp", "TimeOut", "LevelComplete", "LevelLose",
  "WallBreak", "BombBoom1", "BombBoom2", "BombBoom3", "BombStatic", "RotateTube",
  "BarrierActivate", "BarrierGate0", "BarrierGate1", "RingsStop", "DragMove", "DragStop",
  "ShowBonus", "BadApply", "ISpySuccess", "ISpyFail", "ISpyItemReady", "ISpyItemArrive",
  "MirrorTake", "MirrorThrow", "MirrorPesok", "KeyGood", "KeyBad", "NodeGet", "NodeThrow",
  "MiniEnd", "BookGet", "BookSwap", "ShelfDown", "QuestFlashCandle", "thunder_1", "thunder_2",
  "GetCog", "BadCog", "GoodCog", "RunCog", "Melody_0", "Melody_1", "Melody_2", "Melody_3",
  "BadMelody", "GoodMelody", "RichagClick", "RichagGoodDrag", "RichagBad", "RichagGood",
  "BagOnEarth", "ClickOnWater", "FlyAndOpenBook", "CloseAndFlyBook", "MenuAmbientWind",
  "MenuAmbientHum", "MenuAmbientBird", "MenuAmbientCreak", "MainMenuLogoBlick", "MainMenuStart",
  "StartMainMenu", "wizard_1", "wizard_2", "wizard_3", "wizard_4"
}
soundTestTracks = {"music", "MainMenu", "MiniGame"}
soundTestIndex = 1
soundTestTrack = 0

local function SoundTestWidget(name)
  return GUI:getLayer("SoundTest"):getWidget(name)
end

local function ShowSoundTestName(text)
  local label = SoundTestWidget("SoundTestName")
  if label then label:AcceptMessage(Message("SetString", text)) end
end

local function ShowCurrentSample()
  ShowSoundTestName(soundTestIndex .. " / " .. #soundTestSamples .. ": " .. soundTestSamples[soundTestIndex])
end

function OpenSoundTest()
  for _, list in ipairs(soundTestLists) do LoadResource(list) end
  GUI:LoadLayers("Layers/SoundTest.xml")
  Screen:pushLayer("SoundTest")
  ShowCurrentSample()
end

function SoundTestHandler(message)
  local publisher = message:getPublisher()
  if message:getData() ~= "press" then return end
  if publisher == "SoundTestNext" then
    soundTestIndex = soundTestIndex % #soundTestSamples + 1
    ShowCurrentSample()
  elseif publisher == "SoundTestPrevious" then
    soundTestIndex = (soundTestIndex - 2) % #soundTestSamples + 1
    ShowCurrentSample()
  elseif publisher == "SoundTestPlay" then
    local sample = soundTestSamples[soundTestIndex]
    Log_WriteMessage("Sound test: " .. sample .. " on channel " .. Sound:PlaySample(sample, false))
  elseif publisher == "SoundTestMusic" then
    soundTestTrack = soundTestTrack % #soundTestTracks + 1
    local track = soundTestTracks[soundTestTrack]
    Sound:PlayTrack(track, true, 1)
    ShowSoundTestName("Music: " .. track)
    Log_WriteMessage("Sound test: music " .. track)
  elseif publisher == "SoundTestStop" then
    Sound:Stop()
    ShowCurrentSample()
  elseif publisher == "SoundTestEditors" then
    Sound:Stop()
    Screen:popLayer()
    if not OpenEditorsScreen then dofile("Scripts/EditorsLayer.lua") end
    OpenEditorsScreen()
  end
end
