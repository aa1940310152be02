-- The card-stage games' script calls. "BookHiddenObjectClick" decides whether
-- a clicked object of a hidden-object picture counts as found.
cardGamesHiddenObjects = { cup = true, star = true, moon = true, key1 = true, key2 = true }

function BookHiddenObjectClick(objectId)
  return cardGamesHiddenObjects[objectId] == true
end
