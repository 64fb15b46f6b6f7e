/*
 * Reads, writes and merges the account list file. Inside a list frame, each account is a number,
 * four scrambled length-prefixed CP1252 strings, and a status byte and a rights byte. LoadUsers
 * keeps a copy of the list as loaded. SaveUsers rereads the file and merges three ways: that copy,
 * this station's list and the file's current list. This keeps other stations' changes; the result
 * is then written to the data root directory and becomes the new copy as loaded.
 */
#include "UserList.h"

#include "PasswordHash.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "SettingsStream.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <vector>

namespace security {

namespace {

constexpr ScrambleKey kUserListKey = {0x6C, 0x97, 0x99, 0x32, 0x5C, 0x88, 0x52, 0x95, 0x38, 0x29};
constexpr qsizetype kMaxStringBytes = 255;

// The length is counted in encoded bytes and capped at 255 so it fits the single length byte;
// longer text is cut at that byte.
void writeScrambledShortString(StreamWriter& out, const QString& text) {
    const std::string encoded = platform::cp1252::fromUnicode(text);
    const QByteArray bytes =
        QByteArray(encoded.data(), static_cast<qsizetype>(encoded.size())).left(kMaxStringBytes);
    out.writeRawUInt8(static_cast<std::uint8_t>(bytes.size()));
    out.writeRawBytes(scrambled(bytes, kUserListKey));
}

// Mirror of writeScrambledShortString: one length byte, then that many bytes passed through the
// same scrambled call and key.
QString readScrambledShortString(StreamReader& in) {
    const std::uint8_t length = in.readRawUInt8();
    const QByteArray bytes = scrambled(in.readRawBytes(length), kUserListKey);
    return platform::cp1252::toUnicode(std::string_view(bytes.constData(), bytes.size()));
}

// The field order must match encode exactly; the number is read as signed and reinterpreted, so
// for example 65535 comes back as 65535.
TUserRec readUser(StreamReader& in) {
    TUserRec user;
    user.number = static_cast<std::uint16_t>(in.readRawInt16());
    user.name = readScrambledShortString(in);
    user.userId = readScrambledShortString(in);
    user.password = readScrambledShortString(in);
    user.directoryName = readScrambledShortString(in);
    user.status = in.readRawUInt8();
    user.accessRights = in.readRawUInt8();
    return user;
}

int indexOfNumber(const QList<TUserRec>& users, std::uint16_t number) {
    const auto found = std::find_if(users.cbegin(), users.cend(),
                                    [number](const TUserRec& u) { return u.number == number; });
    return found == users.cend() ? -1 : static_cast<int>(found - users.cbegin());
}

// The file in the data root directory, else the program directory's.
QList<TUserRec> readUsersFile(const QString& dataRoot, const QString& programDirectory,
                              bool* whole) {
    *whole = false;
    // The first directory with a readable file decides, even when that file decodes only in part;
    // with neither, the list is empty and whole stays false.
    for (const QString& directory : {dataRoot, programDirectory}) {
        if (auto bytes = readWholeFile(settingsFilePath(directory, TUserList::kFileName)))
            return TUserList::decode(*bytes, whole);
    }
    return {};
}

} // namespace

// Zero-padded to four digits: 7 gives data0007, and 12345 gives data12345.
QString directoryNameFor(int number) {
    return QString("data%1").arg(number, 4, 10, QChar('0'));
}

QByteArray TUserList::encode(const QList<TUserRec>& users) {
    StreamWriter out;
    out.BeginList();
    for (const TUserRec& user : users) {
        out.writeRawInt16(static_cast<std::int16_t>(user.number));
        for (const QString* text : {&user.name, &user.userId, &user.password, &user.directoryName})
            writeScrambledShortString(out, *text);
        out.writeRawUInt8(user.status);
        out.writeRawUInt8(user.accessRights);
    }
    out.EndList();
    return out.bytes();
}

// On a read error the accounts read so far are kept and whole is false; whole may be null.
QList<TUserRec> TUserList::decode(const QByteArray& bytes, bool* whole) {
    QList<TUserRec> users;
    StreamReader in(bytes);
    bool complete = true;
    try {
        in.BeginList();
        // The list has nothing after it, so a zero byte ends it only as the last byte; before
        // that it begins an account whose number has a low byte of 0.
        while (!(in.remaining() == 1 && in.IsEndOfList()))
            users << readUser(in);
        in.EndList();
    } catch (const StreamReadError&) {
        complete = false;
    }
    if (whole)
        *whole = complete;
    return users;
}

bool TUserList::LoadUsers(const QString& dataRootDirectory, const QString& programDirectory) {
    bool whole = false;
    m_users = readUsersFile(dataRootDirectory, programDirectory, &whole);
    // The base for the next merge in SaveUsers.
    m_asLoaded = m_users;
    return whole;
}

// Starts from theirs, the file as it is now, and replays this station's changes against base, the
// list as loaded. Example: with base {1:A}, mine {1:A, 2:B} and theirs {1:A, 2:C}, B is new here
// but 2 is taken, so it becomes 3 with data0003 and 3 is reported as renumbered.
TUserList::Merged TUserList::merge(const QList<TUserRec>& base, const QList<TUserRec>& mine,
                                   const QList<TUserRec>& theirs) {
    Merged merged{theirs, {}};
    QList<TUserRec>& result = merged.users;
    for (const TUserRec& old : base) {
        if (indexOfNumber(mine, old.number) >= 0)
            continue;
        // Deleted here; unless the other station has given the number to a new account since.
        const int at = indexOfNumber(result, old.number);
        // A matching name or ID marks the same account; if both differ, the number was reused.
        if (at >= 0 && (result[at].name == old.name || result[at].userId == old.userId))
            result.removeAt(at);
    }
    for (const TUserRec& user : mine) {
        const int inBase = indexOfNumber(base, user.number);
        const int inResult = indexOfNumber(result, user.number);
        if (inBase >= 0) {
            // Edited here; an account the other station deleted stays deleted.
            if (user != base[inBase] && inResult >= 0)
                result[inResult] = user;
            continue;
        }
        // New here, and its number is still free in the result, so it is kept as is.
        if (inResult < 0) {
            result << user;
            continue;
        }
        const auto number = freeNumber(result);
        if (!number) {
            merged.report.notAdded << user.name;
            continue;
        }
        TUserRec moved = user;
        moved.number = *number;
        moved.directoryName = directoryNameFor(*number);
        result << moved;
        merged.report.renumbered << *number;
    }
    return merged;
}

bool TUserList::SaveUsers(const QString& dataRootDirectory, const QString& programDirectory,
                          SaveReport* report) {
    bool whole = false;
    const QList<TUserRec> current = readUsersFile(dataRootDirectory, programDirectory, &whole);
    // A file that is gone or cannot be read whole now tells nothing about other stations:
    // taking it at its word would drop every account this station did not touch.
    Merged merged = merge(m_asLoaded, m_users, whole ? current : m_asLoaded);
    for (TUserRec& user : merged.users)
        user.password = upgradedPassword(user.password);
    // Always written to the data root directory, even when the list was read from the program
    // directory; on failure the lists in memory stay unmerged.
    if (!writeWholeFile(settingsFilePath(dataRootDirectory, kFileName), encode(merged.users)))
        return false;
    m_users = merged.users;
    m_asLoaded = m_users;
    if (report)
        *report = merged.report;
    return true;
}

int TUserList::FindByName(const QString& name) const {
    const auto found = std::find_if(m_users.cbegin(), m_users.cend(),
                                    [&name](const TUserRec& u) { return u.name == name; });
    return found == m_users.cend() ? -1 : static_cast<int>(found - m_users.cbegin());
}

int TUserList::FindByUserID(const QString& userId) const {
    const auto found = std::find_if(m_users.cbegin(), m_users.cend(),
                                    [&userId](const TUserRec& u) { return u.userId == userId; });
    return found == m_users.cend() ? -1 : static_cast<int>(found - m_users.cbegin());
}

// Returns the lowest unused number from 1 up, skipping numbers with a low byte of 0 such as 256,
// whose first byte could read as the list's end. Example: with 1 to 255 all taken, it gives 257.
// Numbers above kMaxNumber are ignored.
std::optional<std::uint16_t> TUserList::freeNumber(const QList<TUserRec>& users) {
    std::vector<bool> taken(kMaxNumber + 1, false);
    for (const TUserRec& user : users)
        if (user.number <= kMaxNumber)
            taken[user.number] = true;
    for (int number = 1; number <= kMaxNumber; ++number)
        if ((number & 0xFF) != 0 && !taken[static_cast<std::size_t>(number)])
            return static_cast<std::uint16_t>(number);
    return std::nullopt;
}

TUserList::AddResult TUserList::AddUser(const QString& name, const QString& userId,
                                        std::uint8_t accessRights, std::uint8_t status,
                                        const QString& password) {
    // Only the name must be unique here; user-ID clashes are checked by callers such as
    // problemWith.
    if (FindByName(name) >= 0)
        return AddResult::DuplicateName;
    const auto number = freeNumber(m_users);
    if (!number)
        return AddResult::NoNumberLeft;
    // Appended at the end, which UserAccounts::add relies on; the password goes through
    // storedPassword.
    m_users << TUserRec{
        *number, name,        userId, storedPassword(password), directoryNameFor(*number),
        status,  accessRights};
    return AddResult::Added;
}

void TUserList::DeleteUser(int index) {
    m_users.removeAt(index);
}

} // namespace security
