-- After the transitions have shown each step once, the sample video plays in
-- a "VideoWidget", then across the window in a "MovieVideoPlayer".
GUI:LoadLayers("Layers/Videos.xml")

local function Send(layer, widget, command)
  GUI:getLayer(layer):getWidget(widget):AcceptMessage(Message(command))
end

function ShowVideoScreen()
  transitionsRunning = false
  Screen:pushLayer("VideoScreen")
  Send("VideoScreen", "SampleVideo", "Continue")
  timeMachine:doString("ShowMovieScreen()", 5000)
end

function ShowMovieScreen()
  Screen:popLayer()
  Screen:pushLayer("MovieScreen")
  Send("MovieScreen", "Movie", "Play")
end

timeMachine:doString("ShowVideoScreen()", 9000)
