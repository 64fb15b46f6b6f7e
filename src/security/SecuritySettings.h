#pragma once

#include "Options.h"

#include <QString>

// The choices of the options dialog's "Security" and "Users" pages, and what confirming them
// does. Only the supervisor reaches these pages.
namespace security {

class SecuritySettings {
public:
    explicit SecuritySettings(const SecurityOptions& options);

    std::int16_t passwordMode() const { return m_passwordMode; }
    std::int16_t publicAccessRights() const { return m_publicAccessRights; }
    std::int16_t usersCount() const { return m_usersCount; }
    const QString& dataRootDirectory() const { return m_dataRootDirectory; }

    void choosePasswordMode(int mode) { m_passwordMode = static_cast<std::int16_t>(mode); }
    void choosePublicAccessRights(int rights);
    void chooseDataRootDirectory(const QString& directory) { m_dataRootDirectory = directory; }
    // A one-user system has neither accounts nor public rights of its own: its rights read
    // "Read and Write". Turning to a multi-user system then leaves the rights to the accounts,
    // which would otherwise be overridden, unnoticed, by that one-user placeholder.
    void chooseUsersCount(int count);

    bool accountsEnabled() const { return m_usersCount != 0; }
    bool publicRightsEnabled() const { return m_usersCount != 0; }

    // Stores the choices when the dialog closes with its confirming button. A new data root
    // directory is asked about first (it takes effect at the next start, which then loads the
    // default database); a change to a multi-user system without passwords asks whether to
    // protect the accounts with them.
    void confirm(SecurityOptions& security, GeneralOptions& general) const;

private:
    std::int16_t m_passwordMode;
    std::int16_t m_publicAccessRights;
    std::int16_t m_usersCount;
    QString m_dataRootDirectory;
};

} // namespace security
