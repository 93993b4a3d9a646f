// Runs of the game executable from a shell command line.
#pragma once

#include <string>

// Runs a shell command that starts the game; returns std::system's status.
// Unless the command sends standard error elsewhere itself, the game's
// standard error is passed on, and a fault the game reports of itself
// ("zizezedo: report: ...") fails the running test. TestKit_RunGame runs
// through it.
int TestKit_RunGameCommand(const std::string& command);
// A run's standard error passed on; a fault the game reported of itself in
// it fails the running test.
void TestKit_FailOnReports(const std::string& errors);
