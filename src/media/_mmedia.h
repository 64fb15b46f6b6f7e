#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace media {

// The programs offered for opening attachments, the most recently used first, kept in
// "opt.mmf" in the settings directory (one path a line, CR LF).
class AttachmentPrograms {
public:
    // The path of a program found on the search path, or empty.
    using ProgramFinder = std::function<QString(const QString& name)>;
    static QString findOnSearchPath(const QString& name);

    // The desktop's opener first, then the common media players that are installed.
    static QStringList defaults(const ProgramFinder& find = findOnSearchPath);

    // The list in `settingsDirectory`; the defaults when it is missing, unreadable or empty.
    static AttachmentPrograms load(const QString& settingsDirectory,
                                   const ProgramFinder& find = findOnSearchPath);
    // A write error is not reported: the list is only a convenience.
    void save(const QString& settingsDirectory) const;

    const QStringList& programs() const { return m_programs; }
    // A program already in the list is not added twice.
    void add(const QString& program);
    void remove(const QString& program);
    void moveToTop(const QString& program);

private:
    QStringList m_programs;
};

inline constexpr const char* attachmentListFileName = "opt.mmf";

} // namespace media

// Chooses the attached file and the program to open it with, and runs that program with the
// file's path as its one argument.
class TMultiMediaDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int helpTopic = 118;

    // Ask the user for a file or a program; empty when the user gave up.
    using Chooser = std::function<QString(QWidget* parent)>;

    // `settingsDirectory` holds the program list. A dialog that may not change the attached
    // file (read-only card) can still run it.
    TMultiMediaDlg(const QString& attachedPath, const QString& settingsDirectory,
                   bool mayChangeFile, QWidget* parent = nullptr);

    void setFileChooser(Chooser chooser) { m_chooseFile = std::move(chooser); }
    void setProgramChooser(Chooser chooser) { m_chooseProgram = std::move(chooser); }

    // The attached file as the dialog ends; what Run or Close stores into the field.
    QString attachedPath() const;
    QString shownProgram() const;
    QStringList programs() const;

private:
    void selectFile();
    void addProgram();
    void deleteProgram();
    void finish(bool run);
    QPushButton* addButton(const QString& text, const QString& hint);

    media::AttachmentPrograms m_programs;
    QString m_settingsDirectory;
    QComboBox* m_application;
    QLineEdit* m_attachedFile;
    Chooser m_chooseFile;
    Chooser m_chooseProgram;
};
