-- The four faeries, once their resource lists are loaded: each reads her
-- description, skeleton, animations and flight splines.
air_faerie:Init("Faeries/Air/AirFaerie.xml")
earth_faerie:Init("Faeries/Earth/EarthFaerie.xml")
fire_faerie:Init("Faeries/Fire/FireFaerie.xml")
water_faerie:Init("Faeries/Water/WaterFaerie.xml")
