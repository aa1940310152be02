-- The transitions screen, which the first screen's "Transitions" button opens
-- (OpenTransitions). Every two seconds the next step runs, by a delayed job:
-- the steps cross-fade between dawn and dusk, and slide the third layer in
-- from the left and fade it out again. Each transition's script posts a
-- message, which the new top layer gets one frame after the transition ends.
-- Once every step has run, the sample video plays (Scripts/videos.lua); when
-- the movie closes, the steps go on. "Back" or Escape (CloseTransitions)
-- stops the steps and cross-fades back to the first screen.
GUI:LoadLayers("Layers/Transitions.xml")
dofile("Scripts/videos.lua")

local kFade = 0x80
local kSlideFromLeft = 0x20 + 6
local kStepTime = 2000

transitionStep = 0
transitionsRunning = false
transitionsOpen = false
-- While a step's transition or the opening cross-fade moves, the way back
-- waits for its end: a transition that ended after the return would take the
-- screen again.
transitionMoving = false
transitionsCloseWanted = false
-- Each opening of the screen has its number: a job left waiting by an
-- earlier opening finds another number and does nothing.
transitionsOpening = 0

local function Ended(step)
  return "TransitionStepEnded(" .. step .. ")"
end

local steps = {
  function(step) Screen:fadeToLayer("TransitionDusk", Ended(step), kFade) end,
  function(step) Screen:appendLayer("TransitionSlide", Ended(step), kSlideFromLeft) end,
  function(step) Screen:eliminateLayer("TransitionSlide", Ended(step), kFade) end,
  function(step) Screen:fadeToLayer("TransitionDawn", Ended(step), kFade) end,
}

local function Later(call, milliseconds)
  timeMachine:doString(call .. "(" .. transitionsOpening .. ")", milliseconds)
end

local function Moved()
  transitionMoving = false
  if transitionsCloseWanted then
    transitionsCloseWanted = false
    CloseTransitions()
  end
end

function TransitionStepEnded(step)
  messageManager:putMessage(Message("post:TransitionStep", tostring(step)))
  Moved()
end

function TransitionsOpened()
  Moved()
end

function TransitionNextStep(opening)
  if not transitionsRunning or opening ~= transitionsOpening then return end
  transitionStep = transitionStep + 1
  transitionMoving = true
  steps[(transitionStep - 1) % #steps + 1](transitionStep)
  if transitionStep % #steps == 0 then
    transitionsRunning = false
    Later("TransitionsShowVideo", kStepTime / 2)
  else
    Later("TransitionNextStep", kStepTime)
  end
end

function TransitionsShowVideo(opening)
  if opening ~= transitionsOpening then return end
  ShowVideoScreen()
  Later("TransitionsShowMovie", 5000)
end

function TransitionsShowMovie(opening)
  if opening ~= transitionsOpening then return end
  ShowMovieScreen()
end

-- The movie has closed its screen: the steps go on.
function OnMovieClosed()
  if not transitionsOpen or transitionsRunning then return end
  transitionsRunning = true
  Later("TransitionNextStep", kStepTime)
end

function OpenTransitions()
  if transitionsOpen then return end
  transitionsOpen = true
  transitionsOpening = transitionsOpening + 1
  transitionStep = 0
  transitionsRunning = true
  transitionMoving = true
  CrossFadeTo("TransitionDawn", nil, "TransitionsOpened")
  Later("TransitionNextStep", kStepTime)
end

function CloseTransitions()
  if not transitionsOpen then return end
  transitionsRunning = false
  if transitionMoving then
    transitionsCloseWanted = true
    return
  end
  transitionsOpen = false
  -- Nothing left waiting runs any more.
  transitionsOpening = transitionsOpening + 1
  StopVideos()
  -- The cross-fade clears the screen of every layer the steps and the videos put
  -- there, and comes back to the page that opened them.
  CrossFadeTo("SampleScreens")
end
