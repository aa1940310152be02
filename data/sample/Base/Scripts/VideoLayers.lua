-- The video screens' handlers. The movie asks to be closed ("CloseWindow")
-- when clicked or when its time is up; its screen then goes.
videoMessages = {}

function VideoScreenHandler(message)
  table.insert(videoMessages, "VideoScreen: " .. message:getPublisher())
end

function MovieScreenHandler(message)
  table.insert(videoMessages, "MovieScreen: " .. message:getPublisher())
  if message:is("CloseWindow") and Screen:isLayerOnScreen("MovieScreen") then
    Screen:popLayer()
  end
end
