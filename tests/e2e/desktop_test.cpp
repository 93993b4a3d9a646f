#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/testkit.h"

namespace {

// SIGTERM is caught once the program's SigCgt mask (Linux) says so.
bool CatchesSigterm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 7, "SigCgt:") == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

pid_t StartUnderSdlDummy(const std::string& root, const std::string& shot, const std::string& log)
{
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        execl(ZZ_EXE, ZZ_EXE, "--root", root.c_str(), "--screenshot", shot.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when the program is still running after the wait
// (it is killed then).
int WaitForExit(pid_t pid, std::chrono::seconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// On a desktop no screen offers a quit yet: SIGTERM (and Ctrl+C) must end
// the real SDL back-end in order, with its outputs written.
TEST(EndToEndDesktop, SigtermEndsTheSdlRunInOrder)
{
    std::string dir = TestKit_FreshDir("e2e_sigterm");
    std::filesystem::copy(ZZ_GAME_DIR, dir + "/game", std::filesystem::copy_options::recursive);
    std::string shot = dir + "/shot.png";
    std::string log = dir + "/stderr.txt";
    pid_t pid = StartUnderSdlDummy(dir + "/game", shot, log);
    ASSERT_GT(pid, 0);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!CatchesSigterm(pid) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));   // into the game's loop
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(20)), 0) << TestKit_ReadFile(log);
    EXPECT_NE(TestKit_ReadFile(log).find("SIGTERM received"), std::string::npos);
    TestImage image;
    EXPECT_TRUE(TestKit_ReadPng(shot, &image));
}
