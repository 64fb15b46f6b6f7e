#include "DatabaseMaintenance.h"
#include "RecordStore.h"

#include <cstring>
#include <iostream>

namespace {

class AnswersYes : public store::MaintenanceChecks {
public:
    bool typedYes(const QString&) override { return true; }
    bool passedSecurityCheck() override { return true; }
};

} // namespace

// A process for the tests to stop at any moment: opens data.dbf in DATA_DIR as the program
// does (PROGRAM_DIR holds the template tables), says "start", runs one maintenance operation
// answering every question with yes, and says "done".
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: maintenance_station PROGRAM_DIR DATA_DIR repair|backup|restore\n";
        return 2;
    }
    store::RecordStore store(argv[1]);
    store.CreateCursors(argv[2], "data.dbf");
    if (!store.OpenDatabase())
        return 1;
    AnswersYes yes;
    store::DatabaseMaintenance maintenance(store, yes, {});
    std::cout << "start" << std::endl;
    bool done = false;
    if (std::strcmp(argv[3], "repair") == 0)
        done = maintenance.Repair();
    else if (std::strcmp(argv[3], "backup") == 0)
        done = maintenance.Backup();
    else if (std::strcmp(argv[3], "restore") == 0)
        done = maintenance.Restore();
    std::cout << (done ? "done" : "failed") << std::endl;
    return done ? 0 : 1;
}
