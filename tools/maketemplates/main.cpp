// Writes the template tables that ship beside the program: every new database, master table
// and repaired index starts as a copy of them.
#include "TemplateTables.h"
#include "dbase/DbError.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: maketemplates DIRECTORY\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        store::writeTemplateTables(argv[1]);
    } catch (const dbase::DbError& error) {
        std::cerr << "maketemplates: " << error.what() << "\n";
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        std::cerr << "maketemplates: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
