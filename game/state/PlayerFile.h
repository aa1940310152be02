#pragma once

#include <memory>
#include <string>

#include "foundation/XmlDocument.h"

// The player file "GameInfo.xml" on disk: reading it, keeping a replaced or
// unreadable one as a backup, and the copy of the installation's default that
// the start-up makes.
namespace PlayerFile {

inline constexpr const char kFileName[] = "GameInfo.xml";

enum class ReadResult { kMissing, kUnreadable, kLoaded };

// Parses the text (with or without an XML declaration or a UTF-8 mark) byte
// for byte, so names read back exactly as written; null when it does not
// parse or has no root element.
std::unique_ptr<TiXmlDocument> Parse(const std::string& text);

// Reads the file at the exact path. Writes nothing and logs nothing.
ReadResult Read(const std::string& path, std::unique_ptr<TiXmlDocument>& document);

// The integer "version" of the root's "GameInfo" child; 0 when absent.
int GameInfoVersion(const TiXmlDocument* document);

// Renames the file to "<path>.<yyyymmdd-hhmmss>.bak", with "-<n>" before
// ".bak" when that name is taken. Returns the backup's path, "" when the
// rename failed. Logs nothing.
std::string KeepAsBackup(const std::string& path);

// Copies the bytes of the installation's file over the destination through
// the safe write; false, copying nothing, when that file does not parse.
bool CopyDefault(const std::string& installationFile, const std::string& destination);

// True when both name the same file, or when the destination is missing and
// both folders are the same.
bool IsSameFile(const std::string& a, const std::string& b);

// What PreparePlayerFile did, for the start-up to log once the log is open.
struct Setup {
    // The root "version" text of the installation's file.
    std::string installationVersion;
    bool copied = false;    // the data folder had no player file
    bool replaced = false;  // its "GameInfo" version differed from the installation's
    std::string backup;     // where the replaced file was kept
    bool failed = false;    // a copy or the backup failed
};

// Makes sure the data folder holds a player file: the installation's file is
// copied there when none exists, and again, after the live file is kept as a
// backup, when the two "GameInfo" versions differ (an unreadable live file
// counts as version 0). Nothing is copied when the data folder is the
// installation's own folder. Logs nothing: the log is not open yet.
Setup PreparePlayerFile(const std::string& installationFile, const std::string& dataFolder);

}  // namespace PlayerFile
