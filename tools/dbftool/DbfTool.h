#pragma once

#include <ostream>
#include <string>
#include <vector>

// The dbftool commands (info, dump, check, create, load, index, pack, reindex) on the
// arguments after the program name; answers the exit status.
int runDbfTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
