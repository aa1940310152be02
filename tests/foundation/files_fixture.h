#pragma once

// Temporary folders, small files, tar packs and log capture for the file layer's tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/LanguageSettings.h"
#include "foundation/Log.h"
#include "support/FileText.h"
#include "support/TarBuilder.h"
#include "support/TempFolder.h"

namespace files_test {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::WriteFile;

// A fresh folder, removed again at the end; the fixtures below cannot assert,
// so a folder that cannot be made throws.
class TempDir : public testsupport::TempFolder {
public:
    TempDir() : TempFolder("vantorel-files-")
    {
        if (!Made())
            throw std::runtime_error("mkdtemp failed");
    }
};

// Works inside a fresh folder while it lives.
class InTempDir {
public:
    InTempDir() : previous_(fs::current_path()) { fs::current_path(dir_.Path()); }
    ~InTempDir() { fs::current_path(previous_); }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
    fs::path previous_;
};

// Switches the language folder on while it lives.
class LanguageFolder {
public:
    explicit LanguageFolder(const std::string& folder) { Core::LanguageSettings::SetLanguageFolder(folder); }
    ~LanguageFolder() { Core::LanguageSettings::DisableLanguageFolder(); }
};

// The log written to a file of its own while it lives.
class LogCapture {
public:
    LogCapture() { Log::Instance().Open(dir_ / "log.htm", true); }
    ~LogCapture() { Log::Instance().Close(); }

    std::string Text() const { return ReadFile(dir_ / "log.htm"); }
    int Count(const std::string& piece) const
    {
        const std::string text = Text();
        int count = 0;
        for (std::size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + 1))
            ++count;
        return count;
    }

private:
    TempDir dir_;
};

using testsupport::MakeTar;
using testsupport::TarMember;

}  // namespace files_test
