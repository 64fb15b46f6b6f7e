#include "ShutdownMarker.h"

#include <iostream>
#include <string>

// Another station for the shut-down mark tests: starts on the settings directory as the program
// does at its first activation, says "clean" or "warned", and ends as the program ends once
// its standard input ends.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: shutdown_station SETTINGS_DIR\n";
        return 2;
    }
    const QString settings = QString::fromLocal8Bit(argv[1]);
    const bool clean = LastShutdownWasClean(settings);
    MarkRunning(settings);
    std::cout << (clean ? "clean" : "warned") << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    MarkCleanShutdown(settings);
    return 0;
}
