#include "RecordStore.h"

#include <iostream>
#include <string>

// Another station for the tests: opens the database TABLE (data.dbf when not given) in
// DATA_DIR as the program does (PROGRAM_DIR holds the template tables), says "open" and keeps
// the database open until its standard input ends.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: sort_station PROGRAM_DIR DATA_DIR [TABLE]\n";
        return 2;
    }
    store::RecordStore store(argv[1]);
    store.CreateCursors(argv[2], argc == 4 ? argv[3] : "data.dbf");
    if (!store.OpenDatabase())
        return 1;
    std::cout << "open" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
