-- Opens the faerie animation editor from the main menu's request or the
-- editors' screen. The editor mode starts without the faeries: their pictures,
-- morphs and descriptions are loaded first.
function RunFaerieEditor()
  if not faeriesLoaded then
    LoadResource("Faeries/Air/AirFaerieResources.xml")
    morphMap:Load("Faeries/Air/AirSkeletonMorphers.xml")
    dofile("Scripts/Faeries.lua")
  end
  if not faerieEditorLayersLoaded then
    GUI:LoadLayers("Layers/FaerieEditor.xml")
    faerieEditorLayersLoaded = true
  end
  OpenFaerieEditor()
end
