-- The handlers of the transition layers: each prints every message it gets
-- and keeps the last few in transitionMessages, newest last.
transitionMessages = {}

local function MakeHandler(layerName)
  return function(message)
    local line = layerName .. ": " .. message:getPublisher() .. " " .. message:getData()
    print(line)
    table.insert(transitionMessages, line)
    if #transitionMessages > 32 then
      table.remove(transitionMessages, 1)
    end
  end
end

TransitionDawnHandler = MakeHandler("TransitionDawn")
TransitionDuskHandler = MakeHandler("TransitionDusk")
TransitionSlideHandler = MakeHandler("TransitionSlide")
