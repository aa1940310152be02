#pragma once
// An installation folder of a test's own, and the real program started on it
// headless, with a data folder of its own.

#include "support/TempFolder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace gameapp_test {

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class Installation {
public:
    explicit Installation(const std::string& settings = "<Settings/>")
    {
        Write("Settings.xml", settings);
        WriteText(Path("GameInfo.xml"), ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/GameInfo.xml"));
        Write("Splashes.xml", "<Layers><Layer name='Splashes'/></Layers>");
        for (const char* script : {"gui.lua", "Globals.lua", "CrossFaders.lua", "Preload_Start.lua"})
            Write(script, "-- empty\n");
    }

    // The whole sample installation: its game folder as "game", the folders
    // beside it (the splash pictures) beside that. The settings, when given,
    // take the sample's place.
    void CopySample(const std::string& settings = "") const
    {
        const std::filesystem::path sample(VANTOREL_SAMPLE_DIR);
        const auto options =
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy(sample, Path(""), options);
        for (const auto& entry : std::filesystem::directory_iterator(sample.parent_path()))
            if (entry.is_directory() && entry.path().filename() != sample.filename())
                std::filesystem::copy(entry.path(), folder_.Path() + "/" + entry.path().filename().string(), options);
        if (!settings.empty()) Write("Settings.xml", settings);
    }

    std::string Path(const std::string& name) const { return folder_.Path() + "/game/" + name; }
    std::string DataPath(const std::string& name) const { return folder_.Path() + "/data/" + name; }
    void Write(const std::string& name, const std::string& text) const { WriteText(Path(name), text); }
    void Remove(const std::string& name) const { std::filesystem::remove(Path(name)); }
    std::string Log() const { return ReadText(DataPath("log.htm")); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

    // In the child: into the installation folder, with the environment the
    // game is started in.
    void EnterAsChild() const
    {
        const std::string game = folder_.Path() + "/game";
        const std::string data = folder_.Path() + "/data/";
        const std::string documents = folder_.Path() + "/documents";
        if (chdir(game.c_str()) != 0) _exit(101);
        setenv("VANTOREL_DATA_DIR", data.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }

    // Started in the installation folder; the child's process id.
    pid_t Start(const std::vector<std::string>& arguments = {}) const
    {
        const pid_t child = fork();
        if (child != 0) return child;
        EnterAsChild();
        std::vector<std::string> texts{VANTOREL_BINARY};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts) argv.push_back(text.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(102);
    }

    // The exit code; -1 when it had to be killed after the timeout, -2 - the
    // signal when a signal ended it. The timeout is generous: a whole game run
    // under the sanitizers on a busy machine takes many times its own length.
    static constexpr double kRunTimeout = 90.0;
    static int Wait(pid_t child, double timeoutSeconds = kRunTimeout)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return WIFSIGNALED(status) ? -2 - WTERMSIG(status) : -3;
    }

    int Run(const std::vector<std::string>& arguments = {}, double timeoutSeconds = kRunTimeout) const
    {
        return Wait(Start(arguments), timeoutSeconds);
    }

private:
    testsupport::TempFolder folder_{"vantorel-run-"};
};

// A start script's way to tell the test something: a file beside it.
inline std::string Mark(const std::string& name, const std::string& text)
{
    return "do local f = io.open('" + name + "', 'w') f:write(" + text + ") f:close() end\n";
}

constexpr const char kStopSoon[] = "timeMachine:doString('StopApplication()', 50)\n";

}  // namespace gameapp_test
