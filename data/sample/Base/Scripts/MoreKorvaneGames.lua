-- The cross-promotion panel's layer (Layers/MoreKorvaneGames.xml): read anew
-- each time it opens, its icons flying in; its own button closes it.

local function Panel()
  return GUI:getLayer("MoreKorvaneGamesLayer"):getWidget("MoreKorvaneGames")
end

function OpenMoreKorvaneGames()
  if not moreGamesLayersLoaded then
    GUI:LoadLayers("Layers/MoreKorvaneGames.xml")
    moreGamesLayersLoaded = true
  end
  Screen:pushLayer("MoreKorvaneGamesLayer")
  Panel():AcceptMessage(Message("Init"))
  Panel():AcceptMessage(Message("Appear"))
end

function MoreKorvaneGamesHandler(message)
  if message:is("MKGClose", "press") or message:is("Escape") then
    Panel():AcceptMessage(Message("Release"))
    Screen:RemoveLayer("MoreKorvaneGamesLayer")
  end
end
