#pragma once

#include "OptionsFiles.h"

// The log-in at start-up, the password check before destructive commands and the password
// change, on this run's options, directories and log-in.
namespace security {

// Runs the log-in when accounts or a password are in force, and sets the log-in and the
// database directory from it. False when the program must end; the reason has been shown.
// A security options file that is missing or damaged while the account list holds accounts
// lets nobody in: without it the program cannot know who may.
bool LoginGate(SecurityFileState securityFile);

// Before deleting a database or a destructive maintenance command: the user logged in (or the
// supervisor) types his password again. True at once when no password is in force. Nothing
// of the log-in changes, whatever is typed.
bool SecurityCheck();

// The Password command: the supervisor changes the single-user password (written with the
// security options at the end of the run), any other user the password of his account
// (written to the account list at once).
void ChangePassword();

} // namespace security
