/*
 * Holds the dialog's choices apart from the options and applies them in confirm, which also checks
 * a new data root directory and offers passwords when the system becomes multi-user.
 */
#include "SecuritySettings.h"

#include "Directories.h"
#include "platform/Messages.h"

#include <QDir>

namespace security {

namespace {

// Public rights codes, in the order of the Security page's rights buttons.
constexpr std::int16_t kAsSpecifiedInAccounts = 0;
constexpr std::int16_t kReadAndWrite = 1;

} // namespace

SecuritySettings::SecuritySettings(const SecurityOptions& options)
    : m_passwordMode(options.passwordMode), m_publicAccessRights(options.publicAccessRights),
      m_usersCount(options.usersCount), m_dataRootDirectory(options.dataRootDirectory) {
    // With the count unchanged this only normalizes: a one-user count forces Read and Write, and
    // any other count keeps the rights as read.
    chooseUsersCount(m_usersCount);
}

void SecuritySettings::choosePublicAccessRights(int rights) {
    if (publicRightsEnabled())
        m_publicAccessRights = static_cast<std::int16_t>(rights);
}

void SecuritySettings::chooseUsersCount(int count) {
    // Example: going from 0 to 1 sets the rights to 0, from 1 to 2 keeps them, and from 1 to 0
    // sets them to 1.
    const bool wasOneUser = m_usersCount == 0;
    m_usersCount = static_cast<std::int16_t>(count);
    if (m_usersCount == 0)
        m_publicAccessRights = kReadAndWrite;
    else if (wasOneUser)
        m_publicAccessRights = kAsSpecifiedInAccounts;
}

void SecuritySettings::confirm(SecurityOptions& security, GeneralOptions& general) const {
    // Read before the overwrite, so the password offer below can tell a one-user system that is
    // turning multi-user.
    const std::int16_t oldUsersCount = security.usersCount;
    security.passwordMode = m_passwordMode;
    security.publicAccessRights = m_publicAccessRights;
    security.usersCount = m_usersCount;

    // Example: " C:/data/ " becomes "C:/data". A blank box, or the same directory as stored, asks
    // nothing.
    const QString root = QDir::cleanPath(m_dataRootDirectory.trimmed());
    if (!m_dataRootDirectory.trimmed().isEmpty() &&
        root != QDir::cleanPath(security.dataRootDirectory)) {
        if (!isReachableDirectory(root)) {
            platform::error(QString("The Data Root Directory was not changed: \"%1\" is not a "
                                    "directory that can be reached.")
                                .arg(QDir::toNativeSeparators(root)));
        } else if (platform::confirm("You may have to move all your data files to a new "
                                     "directory.\rAre you sure you want to change your Data "
                                     "Directory?",
                                     platform::MessageKind::Warning)) {
            general.initialDataFile = 0;
            security.dataRootDirectory = root;
            platform::information("Data Root Directory changed.\rYou have to restart the program "
                                  "for the change to take effect.");
        }
    }

    // Password mode 0 is Password Required, so a yes turns passwords on.
    if (oldUsersCount == 0 && security.usersCount == 1 && security.passwordMode != 0 &&
        platform::confirm("Do you want to protect user accounts by Passwords?"))
        security.passwordMode = 0;
}

} // namespace security
