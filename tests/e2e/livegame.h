// One headless game kept running under --live: the events given so far go
// down its standard input, and a look asks it to write its state (and its
// screen) at a time and to wait for more. A scripted player that decides
// from what it sees then plays one game from the start to its end instead
// of replaying it for every look.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

class LiveGame {
public:
    LiveGame() = default;
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;
    // The game stopped in order; a fault it reported of itself fails the
    // test, as for any run.
    ~LiveGame();

    // Started in the data folder with the switches given (after --live).
    bool Start(const std::string& dir, const std::string& arguments);
    bool Running() const { return pid > 0; }
    // The script lines, then a look at ms: true once the game has written
    // the dump (and the screenshot when a path is given).
    bool Look(const std::string& lines, int ms, const std::string& dump, const std::string& shot = "");
    // The ordered stop; the game's exit code, -1 when it did not end by
    // itself.
    int Stop();

private:
    pid_t pid = -1;
    FILE* toGame = nullptr;
    FILE* fromGame = nullptr;
    std::string errorsPath;
};
