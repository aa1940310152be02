local co = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end)
x = co(1) + co(5)
function Describe(t) return tostring(t) .. Thread() end
