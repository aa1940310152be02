-- The dusk clip's script, run in the clip's own script state: the bird bobs
-- up and down twice over the clip.
function Init()
  bobHeight = 24
end

function BobBird(object, t)
  object.y = math.sin(t * 4 * math.pi) * bobHeight
end
