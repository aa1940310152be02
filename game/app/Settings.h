#pragma once
// The installation's settings file "Settings.xml": every setting is an
// attribute of the root element; child elements are not read.

#include <string>

struct StartupSettings {
    std::string path;
    std::string locale;
    float textSpeed = 0.0f;
    int codepage = 0;
    bool ignoreSpaces = false;
    int numOfSplashes = 0;
    bool loadStream = false;
    bool premium = false;
    bool challenges = false;
    bool advertisement = true;
    bool mkgMainMenu = true;
    std::string mkgType = "not_draw";
    bool showEndMult = false;
    bool hasAppName = false;
    std::string appName;
    bool clearLog = true;
    bool saveGfxFileInfo = true;
    bool loadAtlas = false;
    // Read only with "premium".
    bool showCollectorLogo = false;
    std::string sitePath;
    bool goToSite = false;
    bool needZipLog = false;
    // The screensaver program's file name; empty starts none.
    std::string screensaver;
};

// Reads the settings from the file's text. False, with the reason in `error`,
// when the text is no XML document with a root element.
bool ParseSettings(const std::string& text, StartupSettings& settings, std::string& error);

// ReadWholeFile and ParseSettings; false when the file cannot be read or parsed.
bool ReadSettingsFile(const std::string& path, StartupSettings& settings, std::string& error);
