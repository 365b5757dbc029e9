/*
 * Parses the arguments after the program name and returns the run's exit status; a refused command
 * line prints the usage to stderr and returns 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = app::CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "gatecrash: %s\n%s", error.c_str(), app::CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::printf("%s", app::CommandLine::Usage());
        return 0;
    }
    return app::Run(*cl);
}
