#pragma once
#include "app/CommandLine.h"

namespace app {
/// Runs the game as the command line asks; returns the process exit status (0 normal, 2 refused input).
int Run(const CommandLine& cl);
}  // namespace app
