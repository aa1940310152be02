-- The four faeries, once their resource lists are loaded: each reads her
-- description, skeleton, animations and flight splines. A program without
-- faeries (a test's) skips them.
local descriptions = {
  {air_faerie, "Faeries/Air/AirFaerie.xml"},
  {earth_faerie, "Faeries/Earth/EarthFaerie.xml"},
  {fire_faerie, "Faeries/Fire/FireFaerie.xml"},
  {water_faerie, "Faeries/Water/WaterFaerie.xml"},
}
for _, entry in ipairs(descriptions) do
  if entry[1] then
    entry[1]:Init(entry[2])
  end
end
-- Screens that need the faeries (the faerie editor in editor mode) load them once.
faeriesLoaded = true
