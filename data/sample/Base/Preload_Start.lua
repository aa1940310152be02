-- What the first screen needs: the fonts and pictures, and the texts.
LoadResource("Resources.xml")
LoadText("Texts.xml")
LoadEffects("Effects.xml")
-- The transitions' covers, before the start-up shifts the loaded layers.
GUI:LoadLayers("Layers/Fades.xml")
