/*
 * Runs each kind of crash in a forked child and judges, from the parent, what the crash handler
 * left on disk. The child has to be the one to crash, because the handler finishes with the
 * signal's default action and would take the whole test program down. The parent waits for the
 * child before it reads the log and the dump, so both are finished by then. One table pairs the
 * crashing functions with the signal and texts expected of them.
 */
#include "platform/CrashHandler.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty string, so a missing log fails in the text checks of
// the caller.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Volatile, so the compiler must read the divisor at run time and cannot fold the division or drop
// the stored results.
volatile int zero = 0;

// Counts upwards from 0, so the stack runs out long before the exit is met. The block is read
// after the inner call returns, which forces each frame to keep its 4096 bytes: an 8 MiB stack is
// gone in fewer than 2,048 calls.
int Recurse(int depth) {
    if (depth < 0) return 0;
    volatile char block[4096];
    block[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + block[0];
}

// Real faults, not reports of the undefined-behaviour checker.
__attribute__((no_sanitize("undefined"))) void WriteThroughNull() { *static_cast<volatile int*>(nullptr) = 1; }
__attribute__((no_sanitize("undefined"))) void DivideByZero() { zero = 7 / zero; }
void OverflowTheStack() { zero = Recurse(0); }
void Abort() { std::abort(); }
void RaiseBus() { raise(SIGBUS); }

// The name becomes the suffix of the test's name, so it has to be unique and made of letters,
// digits or underscores. The signal is what the parent must see as the cause of death; kind and
// code are looked up in the log text.
struct CrashCase {
    const char* name;
    void (*crash)();
    int signal;
    const char* kind;
    const char* code;
};

// The null write and the stack overflow both die of SIGSEGV but expect different texts, so the
// signal number alone cannot decide the log line. Codes are in decimal: 3221225477 is 0xC0000005.
const CrashCase kCases[] = {
    {"NullWrite", WriteThroughNull, SIGSEGV, "Access violation!", "Exception code : 3221225477"},
    {"DivideByZero", DivideByZero, SIGFPE, "Divide by zero!", "Exception code : 3221225620"},
    {"StackOverflow", OverflowTheStack, SIGSEGV, "Stack overflow!", "Exception code : 3221225725"},
    {"Abort", Abort, SIGABRT, "Unhandled exception!", "Exception code : 6"},
    {"Bus", RaiseBus, SIGBUS, "In page error!", "Exception code : 3221225478"},
};

class CrashHandlerTest : public ::testing::TestWithParam<CrashCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.Made());
        folder_ = temp_.PathWithSlash();
    }
    // A new folder for each case keeps the count of one dump free of files from other cases.
    testsupport::TempFolder temp_{"vantorel-crash-"};
    std::string folder_;
};

TEST_P(CrashHandlerTest, ChildCrashLeavesLogLinesAndADump) {
    const CrashCase& crash = GetParam();
    const std::string log = folder_ + "log.htm";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Platform::InstallCrashHandler(folder_, log);
        crash.crash();
        // Reached only if the crash function returns; the normal exit then fails the WIFSIGNALED
        // check instead of letting the child run on into the parent's checks.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // The default action ran after the handler: the process died of its signal.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(crash.signal, WTERMSIG(status));

    const std::string text = ReadFile(log);
    EXPECT_NE(std::string::npos,
              text.find("<B><Font Size = 1 Color = Red Face = Verdana>FATAL ERROR : </B></Font>"
                        "<Font Size = 1 Color = Black Face = Verdana>" +
                        std::string(crash.kind) + "</Font><BR>"))
        << text;
    EXPECT_NE(std::string::npos, text.find(">Exception information</Font><BR>"));
    EXPECT_NE(std::string::npos, text.find(">Exception adress : "));
    EXPECT_NE(std::string::npos, text.find(">Exception flags : "));
    EXPECT_NE(std::string::npos, text.find(std::string(">") + crash.code + "</Font><BR>")) << text;

    const std::vector<std::string> dumps = Platform::TakeUnreportedCrashDumps(folder_);
    ASSERT_EQ(1u, dumps.size());
    const std::string name = dumps[0].substr(dumps[0].rfind('/') + 1);
    // v1.0-YYYYMMDD-HHMMSS-pid-tid.dmp; a forked child's only thread has the pid as its id.
    const std::string ids = "-" + std::to_string(child) + "-" + std::to_string(child) + ".dmp";
    EXPECT_EQ(0u, name.find("v1.0-")) << name;
    // Without the ids, 20 characters must remain: 5 for the version prefix, 8 for the date, a dash
    // and 6 for the time.
    EXPECT_EQ(5u + 8 + 1 + 6, name.size() - ids.size()) << name;
    EXPECT_EQ(name.size() - ids.size(), name.find(ids)) << name;
    EXPECT_EQ(folder_ + "CRASHDUMP/" + name, dumps[0]);
    // Local date and time, taken without localtime in the handler.
    char today[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof(today), "%Y%m%d-%H", std::localtime(&now));
    EXPECT_EQ(today, name.substr(5, 11)) << name;
    const std::string dump = ReadFile(dumps[0]);
    EXPECT_NE(std::string::npos, dump.find("Backtrace"));
    EXPECT_NE(std::string::npos, dump.find("Memory maps"));
    EXPECT_NE(std::string::npos, dump.find("[stack]"));
    // Reported once: the marker is gone, the dump stays.
    EXPECT_TRUE(Platform::TakeUnreportedCrashDumps(folder_).empty());
    EXPECT_EQ(1u, FilesIn(folder_ + "CRASHDUMP").size());
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashHandlerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

// The address 0xABCD0 has five digits, so it shows the padding to sixteen as well as the upper
// case.
TEST(CrashHandlerAddress, FaultAddressIsSixteenUpperCaseHexDigits) {
    const testsupport::TempFolder temp("vantorel-crash-");
    ASSERT_TRUE(temp.Made());
    const std::string folder = temp.PathWithSlash();
    const pid_t child = fork();
    if (child == 0) {
        Platform::InstallCrashHandler(folder, folder + "log.htm");
        *reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(0xABCD0)) = 1;
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    const std::string text = ReadFile(folder + "log.htm");
    EXPECT_NE(std::string::npos, text.find(">Exception adress : 00000000000ABCD0</Font>")) << text;
    EXPECT_NE(std::string::npos, text.find(">Exception flags : 1</Font>")) << text;  // SEGV_MAPERR
}

}  // namespace
