-- The sample video in a "VideoWidget", then across the window in a
-- "MovieVideoPlayer": the last part of the transitions screen
-- (Scripts/transitions.lua), which calls these.
GUI:LoadLayers("Layers/Videos.xml")

local function Send(layer, widget, command)
  local found = GUI:getLayer(layer)
  found = found and found:getWidget(widget)
  if found then
    found:AcceptMessage(Message(command))
  end
end

function ShowVideoScreen()
  Screen:pushLayer("VideoScreen")
  Send("VideoScreen", "SampleVideo", "Play")
end

function ShowMovieScreen()
  if Screen:isLayerOnScreen("VideoScreen") then
    Send("VideoScreen", "SampleVideo", "Pause")
    Screen:RemoveLayer("VideoScreen")
  end
  Screen:pushLayer("MovieScreen")
  Send("MovieScreen", "Movie", "Play")
end

-- Silences both before their screens go.
function StopVideos()
  Send("VideoScreen", "SampleVideo", "Pause")
  Send("MovieScreen", "Movie", "Stop")
end
