function OnStart(n, s) return (n or 0) + 1 end
t = RunLuaThread(function() for i = 1, 3 do Thread():Wait(0.01) end end)
