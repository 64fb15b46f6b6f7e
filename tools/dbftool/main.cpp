/*
 * Runs dbftool on the command-line arguments, writing to the standard streams.
 */
#include "DbfTool.h"

#include <iostream>

int main(int argc, char** argv) {
    // Skips argv[0], so runDbfTool gets only the arguments after the program name.
    return runDbfTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
