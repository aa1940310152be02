-- The script library of the screens: loaded before the preload.
guiLoaded = true
