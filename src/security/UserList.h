#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// The account list "users.lst": one item per user account, kept in the data root directory
// (read from the program directory while the data root holds none). Texts are scrambled with
// the list's own key; passwords are kept in their stored form (see PasswordHash).
namespace security {

// An account's rights on the public files.
enum AccountRights : std::uint8_t { ReadAndWrite = 0, ReadOnly = 1, NoAccess = 2 };
enum AccountStatus : std::uint8_t { Active = 0, NotActive = 1 };

struct TUserRec {
    std::uint16_t number = 0;
    QString name;
    QString userId;
    QString password; // stored form: empty, a hash, or an earlier version's plain value
    QString directoryName;
    std::uint8_t status = Active;
    std::uint8_t accessRights = ReadAndWrite;

    // Any status but 0 counts as not active, so a damaged value never lets anyone in.
    bool isActive() const { return status == Active; }
    bool operator==(const TUserRec&) const = default;
};

// "data" followed by the number in four digits.
QString directoryNameFor(int number);

class TUserList {
public:
    static constexpr int kMaxNumber = 9999;
    static constexpr char kFileName[] = "users.lst";

    enum class AddResult { Added, DuplicateName, NoNumberLeft };

    // What a save did besides writing.
    struct SaveReport {
        // Accounts added here that took another number, because another station gave theirs
        // to an account of its own in the meantime; their directories follow the new number.
        QList<std::uint16_t> renumbered;
        // Accounts added here that found no number left.
        QStringList notAdded;
    };

    // A missing or unreadable file gives an empty list; a damaged one the accounts before the
    // damage. True when a whole file was read.
    bool LoadUsers(const QString& dataRootDirectory, const QString& programDirectory);
    // Writes the list to the data root directory. The file is read again first and this
    // list's changes since it was loaded (accounts added, edited and deleted, told apart by
    // their numbers) are put over it, so that a second station's changes are kept. Passwords
    // still in an earlier version's form are hashed. False when the file cannot be written.
    bool SaveUsers(const QString& dataRootDirectory, const QString& programDirectory,
                   SaveReport* report = nullptr);

    int count() const { return static_cast<int>(m_users.size()); }
    const QList<TUserRec>& users() const { return m_users; }
    const TUserRec& user(int index) const { return m_users.at(index); }
    TUserRec& user(int index) { return m_users[index]; }
    int FindByName(const QString& name) const;
    int FindByUserID(const QString& userId) const;

    // Appends an account under the lowest free number; `password` as typed.
    AddResult AddUser(const QString& name, const QString& userId, std::uint8_t accessRights,
                      std::uint8_t status, const QString& password);
    void DeleteUser(int index);

    // The lowest number from 1 to 9999 that no account has, skipping those whose low byte is
    // 0: an item would begin with a zero byte, which earlier versions read as the list's end.
    static std::optional<std::uint16_t> freeNumber(const QList<TUserRec>& users);

    static QByteArray encode(const QList<TUserRec>& users);
    // `whole` tells whether the list was read to its end.
    static QList<TUserRec> decode(const QByteArray& bytes, bool* whole = nullptr);

    struct Merged {
        QList<TUserRec> users;
        SaveReport report;
    };
    // `mine` is `base` as this station changed it, `theirs` what the file holds now.
    static Merged merge(const QList<TUserRec>& base, const QList<TUserRec>& mine,
                        const QList<TUserRec>& theirs);

private:
    QList<TUserRec> m_users;
    QList<TUserRec> m_asLoaded;
};

} // namespace security
