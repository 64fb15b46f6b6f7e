#pragma once

#include "ExchangeFields.h"
#include "ExchangeProgress.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace store {
class RecordStore;
}

namespace exchange {

// The dialogs the Export and Import commands open.
class ExchangeDialogs {
public:
    enum class FileKind { Text, Dbf };

    virtual ~ExchangeDialogs() = default;
    // "Export Target" / "Import Source"; nothing when cancelled.
    virtual std::optional<FileKind> chooseFileKind(Direction direction) = 0;
    // The exchange table's name as typed, chosen in the tables of `directory`.
    virtual std::optional<QString> chooseTable(Direction direction, const QString& directory) = 0;
    virtual std::optional<TextOptions> chooseTextOptions(Direction direction,
                                                         const std::vector<ExchangeField>& fields,
                                                         Charset charset) = 0;
    virtual std::optional<QString> chooseTextFile(Direction direction) = 0;
    virtual ExchangeProgress& progress() = 0;
};

// The program's own dialogs, over `parent`.
class StandardExchangeDialogs : public ExchangeDialogs {
public:
    explicit StandardExchangeDialogs(QWidget* parent) : m_parent(parent), m_progress(parent) {}

    std::optional<FileKind> chooseFileKind(Direction direction) override;
    std::optional<QString> chooseTable(Direction direction, const QString& directory) override;
    std::optional<TextOptions> chooseTextOptions(Direction direction,
                                                 const std::vector<ExchangeField>& fields,
                                                 Charset charset) override;
    std::optional<QString> chooseTextFile(Direction direction) override;
    ExchangeProgress& progress() override { return m_progress; }

private:
    QWidget* m_parent;
    ProgressWindow m_progress;
};

// The Export and Import commands: the user chooses a text file with its options or an
// exchange table, and the records move.
class ExchangeCommands {
public:
    ExchangeCommands(store::RecordStore& store, std::vector<ExchangeField> fields,
                     QString settingsDirectory, ExchangeDialogs& dialogs);

    // Answers whether a file was written.
    bool Export();
    // `beforeWriting` runs once the file is chosen, before the first record comes in. Answers
    // whether any record came in.
    bool Import(const std::function<void()>& beforeWriting = {});

private:
    std::optional<TextOptions> textOptions(Direction direction);

    store::RecordStore& m_store;
    std::vector<ExchangeField> m_fields;
    QString m_settingsDirectory;
    ExchangeDialogs& m_dialogs;
};

} // namespace exchange
