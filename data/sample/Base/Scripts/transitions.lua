-- Shows the screen's transitions: every two seconds the next step runs, by a
-- delayed job. The steps cross-fade between dawn and dusk, and slide the third
-- layer in from the left and fade it out again. Each transition's script posts
-- a message, which the new top layer gets one frame after the transition ends.
GUI:LoadLayers("Layers/Transitions.xml")

local kFade = 0x80
local kSlideFromLeft = 0x20 + 6

transitionStep = 0
transitionsRunning = true

local function Announce(step)
  return "messageManager:putMessage(Message('post:TransitionStep', '" .. step .. "'))"
end

local steps = {
  function(step) Screen:fadeToLayer("TransitionDusk", Announce(step), kFade) end,
  function(step) Screen:appendLayer("TransitionSlide", Announce(step), kSlideFromLeft) end,
  function(step) Screen:eliminateLayer("TransitionSlide", Announce(step), kFade) end,
  function(step) Screen:fadeToLayer("TransitionDawn", Announce(step), kFade) end,
}

function TransitionNextStep()
  if not transitionsRunning then return end
  transitionStep = transitionStep + 1
  steps[(transitionStep - 1) % #steps + 1](transitionStep)
  timeMachine:doString("TransitionNextStep()", 2000)
end

Screen:pushLayer("TransitionDawn")
timeMachine:doString("TransitionNextStep()", 2000)
