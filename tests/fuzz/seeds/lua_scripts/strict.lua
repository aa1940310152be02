v = {1, "x", {y = true}}
setmetatable(_G, {__index = function(t, k) error("undefined " .. k) end})
function Broken() error("broken") end
