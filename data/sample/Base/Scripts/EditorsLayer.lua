-- The editors' screen ("Editors"): each button opens an editor's layer. The
-- table holds, per button, the editor's opener.
editorsOpeners = {
  MorphingEditorButton = function() OpenMorphingEditor() end,
  LevelEditorButton = function()
    if not OpenSampleLevelEditor then dofile("Scripts/LevelEditorLayer.lua") end
    OpenSampleLevelEditor()
  end,
}

function OpenEditorsScreen()
  if not editorsScreenLoaded then
    GUI:LoadLayers("Layers/Editors.xml")
    editorsScreenLoaded = true
  end
  Screen:pushLayer("Editors")
end

function EditorsHandler(message)
  local opener = editorsOpeners[message:getPublisher()]
  if opener and message:getData() == "press" then
    opener()
  elseif message:is("EditorsQuit", "press") then
    StopApplication()
  end
end

-- The morphing editor, also reached from the main menu (F4 in developer mode).
function OpenMorphingEditor()
  if not MorphingEditorHandler then dofile("Scripts/MorphingEditorLayer.lua") end
  LoadMorphingEditorOnce()
  Screen:pushLayer("MorphingEditor")
end

-- The developer widgets: the decoration palette and the render test.
editorsOpeners.DecorationsButton = function() OpenDeveloperWidgetsLayer("EditorList") end
editorsOpeners.RenderTestButton = function() OpenDeveloperWidgetsLayer("RenderTest") end

function OpenDeveloperWidgetsLayer(layerName)
  if not OpenDeveloperWidgets then dofile("Scripts/DeveloperWidgetsLayer.lua") end
  OpenDeveloperWidgets(layerName)
end

-- The faerie animation editor.
editorsOpeners.FaerieEditorButton = function()
  if not RunFaerieEditor then dofile("Scripts/FaerieEditorOpener.lua") end
  RunFaerieEditor()
end
