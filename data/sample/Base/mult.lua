-- The cartoon of Layers/Mult.xml: the sun rises and turns, a cloud drifts
-- across and now and then its layer is hidden, two symbols spin on the hill,
-- and the subtitle changes every four seconds, fading in.
local time = 0

local function Place(object, x, y)
  object.x = x
  object.y = y
end

function AnimationReset()
  time = 0
  local sky, clouds, ground = Cartoon.sky, Cartoon.clouds, Cartoon.ground
  Place(sky.dusk, 250, 170)
  local dusk = sky.dusk.color
  dusk.r, dusk.g, dusk.b = 40, 60, 120
  Place(sky.sun, 90, 60)
  sky.sun.angle = 0
  Place(sky.glow, 90, 60)
  sky.glow:Do("Reset")
  Place(clouds.cloud, -60, 260)
  clouds.layer.isVisible = true
  Place(ground.hill, 250, 45)
  local hill = ground.hill.color
  hill.r, hill.g, hill.b = 60, 140, 70
  Place(ground.counter, 430, 130)
  Place(ground.spinner, 300, 60)
  Place(ground.echo, 360, 60)
  ground.echo.scale = 0.7
  SetIdTextScene(1, 160, 200)
  SetAlpha(0)
end

function AnimationInit()
  SetSpeed(4)
end

function AnimationDo(dt)
  time = time + dt
  local sky, clouds, ground = Cartoon.sky, Cartoon.clouds, Cartoon.ground
  sky.sun.y = 60 + math.min(time, 4) * 45
  sky.sun.angle = time * 20
  Place(sky.glow, sky.sun.x, sky.sun.y)
  clouds.cloud.x = (time * 50) % 620 - 60
  clouds.layer.isVisible = (time % 10) < 8
  ground.spinner.angle = -time * 30
  ground.echo.angle = time * 45
  local scene = 1 + math.floor(time / 4) % 3
  SetIdTextScene(scene, 160, 200)
  SetAlpha(math.min(255, math.floor((time % 4) * 255)))
end
