// A desktop session manager for the session tests, speaking the X session management protocol
// to the programs of a test session. It prints the address programs reach it at, then what
// happens: "registered" when a program joined, "done" when it answered the end of the session,
// "cancelled" when it asked the session to stay, "die" when it was told to end, "closed" when it
// left. The line "end" on its standard input ends the session as a log-off does.
#include <X11/ICE/ICEconn.h>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The last client to register; the end of session is sent only to it.
SmsConn g_client = nullptr;
// Set when the client cancels the shutdown, so saveYourselfDone skips SmsDie; cleared at each
// "end".
bool g_cancelled = false;
// Set when a client closes its connection; this ends the main loop.
bool g_closed = false;
// Open ICE connections, kept by watchConnection and polled by main.
std::vector<IceConn> g_connections;

void say(const char* event) {
    std::cout << event << std::endl;
}

// The previous ID is freed unread, so each registration gets a fresh ID.
Status registerClient(SmsConn connection, SmPointer, char* previousId) {
    std::free(previousId);
    char* id = SmsGenerateClientID(connection);
    SmsRegisterClientReply(connection, id);
    std::free(id);
    g_client = connection;
    say("registered");
    return 1;
}

// Interaction is granted at once.
void interactRequest(SmsConn connection, SmPointer, int) {
    SmsInteract(connection);
}

// Only a cancel matters; a plain finish waits for saveYourselfDone.
void interactDone(SmsConn connection, SmPointer, Bool cancelShutdown) {
    if (!cancelShutdown)
        return;
    g_cancelled = true;
    SmsShutdownCancelled(connection);
    say("cancelled");
}

// Client-initiated saves are ignored.
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// A second save phase is granted at once.
void saveYourselfPhase2Request(SmsConn connection, SmPointer) {
    SmsSaveYourselfPhase2(connection);
}

// After a cancel the client is left running; otherwise it is told to die.
void saveYourselfDone(SmsConn connection, SmPointer, Bool) {
    say("done");
    if (g_cancelled)
        return;
    SmsDie(connection);
    say("die");
}

// Frees the reasons, releases the session connection, then closes its ICE connection without
// shutdown negotiation.
void closeConnection(SmsConn connection, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(connection);
    SmsCleanUp(connection);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    g_closed = true;
    say("closed");
}

// The properties are discarded after being freed.
void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// Answers with an empty property list.
void getProperties(SmsConn connection, SmPointer) {
    SmsReturnProperties(connection, 0, nullptr);
}

// Installs every callback above and sets the mask bit for each one.
Status newClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

// Programs of the test session need no credentials.
Bool anyHost(char*) {
    return True;
}

// On close, only the first matching entry is removed.
void watchConnection(IceConn connection, IcePointer, Bool opening, IcePointer*) {
    if (opening) {
        g_connections.push_back(connection);
        return;
    }
    for (auto it = g_connections.begin(); it != g_connections.end(); ++it)
        if (*it == connection) {
            g_connections.erase(it);
            break;
        }
}

} // namespace

// Prints the listening address first, then runs until a client closes, or until standard input has
// closed with no client registered.
int main() {
    char error[256] = {};
    if (!SmsInitialize("larkspan-test", "1.0", newClient, nullptr, anyHost, sizeof error, error)) {
        std::cerr << "SmsInitialize: " << error << "\n";
        return 1;
    }
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error)) {
        std::cerr << "IceListenForConnections: " << error << "\n";
        return 1;
    }
    for (int i = 0; i < listenCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyHost);
    IceAddConnectionWatch(watchConnection, nullptr);
    char* address = IceComposeNetworkIdList(listenCount, listeners);
    std::cout << address << std::endl;
    std::free(address);

    std::string input;
    bool inputOpen = true;
    while (!g_closed && (inputOpen || g_client)) {
        // The poll list is rebuilt on each pass because connections come and go. Its order is
        // standard input, then listeners, then connections, and "at" walks the same order below.
        std::vector<pollfd> fds;
        if (inputOpen)
            fds.push_back({STDIN_FILENO, POLLIN, 0});
        for (int i = 0; i < listenCount; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn connection : g_connections)
            fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
        // An error, or 60 seconds without activity, ends the program with status 2.
        if (poll(fds.data(), fds.size(), 60000) <= 0)
            return 2;
        std::size_t at = 0;
        if (inputOpen && fds[at++].revents) {
            char buffer[256];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                inputOpen = false;
            else
                input.append(buffer, static_cast<std::size_t>(got));
            // Input builds up across reads, so "end" split over two reads still counts. Without a
            // registered client the text stays in the buffer until a later read.
            if (input.find("end\n") != std::string::npos && g_client) {
                input.clear();
                g_cancelled = false;
                // Asks for a global and local save with shutdown, any interaction style allowed,
                // not fast.
                SmsSaveYourself(g_client, SmSaveBoth, True, SmInteractStyleAny, False);
            }
        }
        for (int i = 0; i < listenCount; ++i, ++at) {
            if (!fds[at].revents)
                continue;
            IceAcceptStatus status;
            IceAcceptConnection(listeners[i], &status);
        }
        // A snapshot, because processing a message can close a connection and remove it from
        // g_connections; the poll list was built in this same order.
        const std::vector<IceConn> connections = g_connections;
        for (IceConn connection : connections) {
            if (!fds[at++].revents)
                continue;
            // On a read error the connection is closed without negotiation.
            if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
                IceSetShutdownNegotiation(connection, False);
                IceCloseConnection(connection);
            }
        }
    }
    return 0;
}
