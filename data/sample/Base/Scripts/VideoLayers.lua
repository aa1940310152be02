-- The video screens' handlers. "Back" (on the video screen) and Escape leave
-- the transitions screen they belong to. The movie asks to be closed
-- ("CloseWindow") when clicked or when its time is up; its screen then goes
-- and the transitions go on.
videoMessages = {}

function VideoScreenHandler(message)
  table.insert(videoMessages, "VideoScreen: " .. message:getPublisher())
  if message:is("Back", "press") or message:is("Escape") then
    CloseTransitions()
  end
end

function MovieScreenHandler(message)
  table.insert(videoMessages, "MovieScreen: " .. message:getPublisher())
  if message:is("CloseWindow") and Screen:isLayerOnScreen("MovieScreen") then
    Screen:popLayer()
    OnMovieClosed()
  elseif message:is("Escape") then
    CloseTransitions()
  end
end
