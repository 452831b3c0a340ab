// velkaro-strategy: the strategy engine on the command line (see command_line.h).

#include <unistd.h>

#include <iostream>

#include "strategy/command_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return velkaro::strategy::RunCommandLine(args, velkaro::strategy::DefaultCacheFolder(), std::cout, std::cerr,
                                             isatty(STDERR_FILENO) == 1);
}
