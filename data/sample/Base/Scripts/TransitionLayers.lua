-- The handlers of the transition layers: each prints every message it gets
-- and keeps the last few in transitionMessages, newest last; "Back" and
-- Escape leave the screen.
transitionMessages = {}

local function MakeHandler(layerName)
  return function(message)
    local line = layerName .. ": " .. message:getPublisher() .. " " .. message:getData()
    print(line)
    table.insert(transitionMessages, line)
    if #transitionMessages > 32 then
      table.remove(transitionMessages, 1)
    end
    if message:is("Back", "press") or message:is("Escape") then
      CloseTransitions()
    end
  end
end

TransitionDawnHandler = MakeHandler("TransitionDawn")
TransitionDuskHandler = MakeHandler("TransitionDusk")
TransitionSlideHandler = MakeHandler("TransitionSlide")
