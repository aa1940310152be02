-- "--mode=part": brings "ParticleGroups.xml" up to date. The application has
-- switched "load_atlas" off, so every effect texture is its own picture. Each
-- effect library of the sample is read, which registers every emitter's
-- texture under its group; the run then ends from the main loop, once the
-- start is over, and its shutdown writes the groups (the settings'
-- "saveGfxFileInfo" must be on, as the sample's is).
LoadResource("Resources.xml")
for _, library in ipairs({"Effects.xml", "Match3Effects.xml", "Effects/AltarsEffects.xml"}) do
  LoadEffects(library)
end
Log_WriteMessage("Particle resources read, load_atlas " ..
                 tostring(gameInfo:GetGlobalBool("load_atlas")) .. "; ParticleGroups.xml is written at exit")
timeMachine:doString('StopApplication()', 50)
