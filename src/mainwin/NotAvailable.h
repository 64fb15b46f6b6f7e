#pragma once

// Commands whose work comes with a later version of the program are present in the menus and
// speed bars and say so when chosen. The text lives here only.
void showNotAvailableYet();
