/*
 * Checks that a second copy of the program notices the first, asks it to come forward and ends.
 * The test process plays the first copy by holding a guard, and a forked child plays the second
 * and reports its result as an exit code. Both must use the same name and folder to meet. The
 * tests also cover a first copy that cannot be reached, leftovers of a crash, separate folders and
 * very long paths.
 */
#include "platform/SingleInstanceGuard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

const char kName[] = "Vantorel-B64E04A4-5333-4DFF-AFB7-527DF1CD78BD";

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.Made());
        folder_ = temp_.Path();
    }

    // A second process that starts like the game: guard, search, exit code 0 when it ends.
    pid_t StartSecondProcess() {
        pid_t pid = fork();
        if (pid == 0) {
            SingleInstanceGuard guard(kName, folder_);
            // Code 3 means that no first instance was found. _exit keeps the child from returning
            // into the test framework.
            _exit(guard.FindFirstInstance() ? 0 : 3);
        }
        return pid;
    }

    static int WaitExitCode(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal gives -1, which cannot be mistaken for 0 or 3.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testsupport::TempFolder temp_{"vantorel-instance-"};
    std::string folder_;  // the guards' data folder, somewhere inside temp_
};

TEST_F(SingleInstance, SecondProcessAsksTheFirstToComeForwardAndExits) {
    SingleInstanceGuard first(kName, folder_);
    ASSERT_FALSE(first.IsAlreadyRunning());
    EXPECT_FALSE(first.FindFirstInstance());
    EXPECT_FALSE(first.TakeRaiseRequest());

    const auto start = std::chrono::steady_clock::now();
    const pid_t second = StartSecondProcess();
    ASSERT_GT(second, 0);
    EXPECT_EQ(0, WaitExitCode(second));
    // It found the first at once rather than after ten tries.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    // Taking the request clears it, so one start of a second copy raises the window once.
    EXPECT_TRUE(first.TakeRaiseRequest());
    EXPECT_FALSE(first.TakeRaiseRequest());
}

TEST_F(SingleInstance, SecondProcessEndsAfterTenTriesWhenTheFirstDoesNotListen) {
    // A lock held without a socket: the first copy is there but cannot be reached.
    SingleInstanceGuard first(kName, folder_);
    // The lock stays with the guard, and only the way to reach it is removed.
    ASSERT_EQ(0, unlink((folder_ + "/" + kName + ".sock").c_str()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, WaitExitCode(StartSecondProcess()));
    // The same 900 milliseconds divide both cases: a reachable first copy answers sooner, while
    // the full round of tries lasts at least that long. The second copy ends with 0 either way.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(SingleInstance, LockIsFreeAgainAfterTheFirstEndsAndStaleSocketIsReplaced) {
    { SingleInstanceGuard first(kName, folder_); }
    // What a crashed first copy leaves behind.
    std::FILE* stale = std::fopen((folder_ + "/" + kName + ".sock").c_str(), "w");
    // The leftover is an ordinary file, so the guard has to replace it and not merely connect to
    // it.
    ASSERT_NE(nullptr, stale);
    std::fclose(stale);
    SingleInstanceGuard again(kName, folder_);
    EXPECT_FALSE(again.IsAlreadyRunning());
    EXPECT_EQ(0, WaitExitCode(StartSecondProcess()));
    EXPECT_TRUE(again.TakeRaiseRequest());
}

TEST_F(SingleInstance, GuardsOfDifferentDataFoldersDoNotSeeEachOther) {
    SingleInstanceGuard first(kName, folder_ + "/a");
    SingleInstanceGuard other(kName, folder_ + "/b");
    EXPECT_FALSE(other.IsAlreadyRunning());
}

TEST_F(SingleInstance, LongDataFolderStillReachesTheFirstInstance) {
    std::string deep = folder_;
    // Linux limits a socket path to 108 bytes, so a folder of 200 or more cannot be used as it is.
    // Each round adds 17 characters and one level, as mkdir does not create parents.
    while (deep.size() < 200) {
        deep += "/long-folder-name";
        ASSERT_EQ(0, mkdir(deep.c_str(), 0700));
    }
    folder_ = deep;
    SingleInstanceGuard first(kName, folder_);
    ASSERT_FALSE(first.IsAlreadyRunning());
    EXPECT_EQ(0, WaitExitCode(StartSecondProcess()));
    EXPECT_TRUE(first.TakeRaiseRequest());
}

}  // namespace
