/*
 * Runs the game under a shell in a child process, with pipes to its standard input and from its
 * standard output and its standard error sent to a file per game. Start must come first. Look
 * sends script lines and a look request, then reads until a "looked " line. Stop ends input,
 * drains output, reaps the child and hands the error file to TestKit_FailOnReports.
 */
#include "tests/e2e/livegame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/gamerun.h"
#include "tests/support/testkit.h"

LiveGame::~LiveGame()
{
    if (Running()) {
        EXPECT_EQ(Stop(), 0) << "the live game's exit";
    }
}

bool LiveGame::Start(const std::string& dir, const std::string& arguments)
{
    // The process id plus this counter keep error file names apart across games and test
    // processes.
    static std::atomic<int> games{0};
    errorsPath = (std::filesystem::path(ZZ_TEST_OUT) /
                  ("live-" + std::to_string(getpid()) + "-" + std::to_string(games++) + ".txt"))
                     .string();
    // Built before the fork: the child only rewires its ends and runs the shell.
    std::string command = "cd " + dir + " && exec " + ZZ_EXE + " --headless --root " + dir + " --live " + arguments +
                          " 2>" + errorsPath;
    int down[2], up[2];
    if (pipe(down) != 0)
        return false;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return false;
    }
    pid = fork();
    if (pid == 0) {
        // Once both pipes are mapped onto standard input and output, all four original ends are
        // closed; 127 marks a failed exec.
        dup2(down[0], STDIN_FILENO);
        dup2(up[1], STDOUT_FILENO);
        close(down[0]);
        close(down[1]);
        close(up[0]);
        close(up[1]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent drops the child's ends first, so reads see end of file once the game exits.
    close(down[0]);
    close(up[1]);
    if (pid < 0) {
        close(down[1]);
        close(up[0]);
        return false;
    }
    toGame = fdopen(down[1], "w");
    fromGame = fdopen(up[0], "r");
    return toGame && fromGame;
}

bool LiveGame::Look(const std::string& lines, int ms, const std::string& dump, const std::string& shot)
{
    if (!Running())
        return false;
    std::string look = "look " + std::to_string(ms) + " " + dump + (shot.empty() ? "" : " " + shot) + "\n";
    if (std::fputs((lines + look).c_str(), toGame) < 0 || std::fflush(toGame) != 0)
        return false;
    char line[256];
    // Other output lines are skipped; end of file means the game stopped.
    while (std::fgets(line, sizeof line, fromGame))
        if (std::string(line).rfind("looked ", 0) == 0)
            return true;
    return false;
}

int LiveGame::Stop()
{
    if (!Running())
        return -1;
    std::fputs("stop\n", toGame);
    // Closing the input marks its end; the drain loop then waits for the game to close its output.
    std::fclose(toGame);
    char line[256];
    while (std::fgets(line, sizeof line, fromGame)) {
    }
    std::fclose(fromGame);
    toGame = fromGame = nullptr;
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    std::string errors = TestKit_ReadFile(errorsPath);
    std::remove(errorsPath.c_str());
    TestKit_FailOnReports(errors);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
