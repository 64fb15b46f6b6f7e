/*
 * Test support for the lookup-list editors, built on a throwaway directory tree with a program
 * directory of template tables and an empty database directory. ListDirectories makes that tree
 * and offers helpers that fill, read, measure and overwrite tables in the database directory.
 * ScriptedPrompt stands in for the text prompt the list editor asks through, and hands out queued
 * answers. A prompt must be created before the code under test asks anything. Prompts restore each
 * other in reverse order of creation, so they must be destroyed in that order.
 */
#pragma once

#include "LookupList.h"
#include "TempDir.h"
#include "TemplateTables.h"
#include "TextPrompt.h"
#include "dbase/Cursor.h"
#include "dbase/TableOps.h"
#include "platform/Cp1252.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// A program directory holding the shipped template tables and an empty database directory.
class ListDirectories {
public:
    // The directories exist before the template tables are written, and makeList can only copy
    // "list.dbf" because this step put it in the program directory.
    ListDirectories() {
        std::filesystem::create_directories(program());
        std::filesystem::create_directories(database());
        store::writeTemplateTables(program());
    }

    std::filesystem::path program() const { return m_root / "program"; }
    std::filesystem::path database() const { return m_root / "database"; }
    // The database directory comes first, then the program directory, as the lookup functions
    // expect in ListPlace.
    lookup::ListPlace place() const { return {database(), program()}; }
    QString databaseText() const { return QString::fromStdString(database().string()); }
    QString programText() const { return QString::fromStdString(program().string()); }
    std::filesystem::path file(const std::string& name) const { return database() / name; }

    // A list table made from the template, holding `values` in this physical order.
    void makeList(const std::string& fileName, const QStringList& values) const {
        // The copy starts a list from the template's empty table, so the new list has the
        // template's layout.
        dbase::copyTable(program(), "list.dbf", database(), fileName);
        dbase::Cursor list(database(), fileName);
        list.open();
        for (const QString& value : values) {
            list.append();
            // Values are written to column 0 as Windows-1252 bytes and read back by listValues
            // through the reverse conversion.
            list.setText(0, platform::cp1252::fromUnicode(value));
            list.post();
        }
    }

    // The live rows of a list table in physical order.
    QStringList listValues(const std::string& fileName) const {
        dbase::Cursor list(database(), fileName);
        list.open();
        QStringList values;
        for (list.first(); !list.atEnd(); list.next())
            values << platform::cp1252::toUnicode(list.text(0));
        return values;
    }

    // Rows in the file, deleted ones included: the record count of the table's header.
    std::uint32_t rowsInFile(const std::string& fileName) const {
        std::ifstream in(file(fileName), std::ios::binary);
        // The header is zeroed first, so a missing or too-short file gives a count of 0 rather
        // than stray bytes.
        unsigned char header[8] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        // Bytes 4 to 7 are read as a little-endian 32-bit number, so bytes 03 00 00 00 give 3. The
        // top byte is cast first so that shifting it by 24 stays unsigned.
        return header[4] | header[5] << 8 | header[6] << 16 |
               static_cast<std::uint32_t>(header[7]) << 24;
    }

    std::string bytesOf(const std::string& fileName) const {
        std::ifstream in(file(fileName), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void writeFile(const std::string& fileName, const std::string& bytes) const {
        // The file is truncated, so the new bytes replace a table completely; tests use this to
        // plant damaged or non-table files.
        std::ofstream(file(fileName), std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    TempDir m_temp;
    // m_temp is declared first, so it exists before m_root reads its path; the constructor body
    // then relies on m_root.
    std::filesystem::path m_root = m_temp.path();
};

// Answers the list editor's questions with queued texts (nothing: cancelled) and records them.
class ScriptedPrompt : public lookup::TextPrompt {
public:
    struct Question {
        QString title;
        QString prompt;
        QString initial;
    };

    // The prompt in place before this one is kept so the destructor can put it back once this
    // instance goes away.
    ScriptedPrompt() { m_previous = lookup::setTextPrompt(this); }
    ~ScriptedPrompt() override { lookup::setTextPrompt(m_previous); }

    // A text to confirm, or nothing to cancel the question.
    void answerNext(std::optional<QString> answer) {
        // An empty optional is stored as an unconfirmed answer with empty text, and ask turns it
        // back into a cancel.
        m_answers.push_back({answer.has_value(), answer.value_or(QString())});
    }
    const std::deque<Question>& asked() const { return m_asked; }

    std::optional<QString> ask(const QString& title, const QString& prompt,
                               const QString& initial) override {
        // Each question is recorded, even when no answer is queued, so tests can check titles and
        // initial texts afterwards.
        m_asked.push_back({title, prompt, initial});
        // When the queue is empty, the question counts as cancelled rather than failing.
        if (m_answers.empty())
            return std::nullopt;
        const Answer answer = m_answers.front();
        m_answers.pop_front();
        if (!answer.confirmed)
            return std::nullopt;
        return answer.text;
    }

private:
    lookup::TextPrompt* m_previous = nullptr;
    struct Answer {
        bool confirmed;
        QString text;
    };
    std::deque<Answer> m_answers;
    std::deque<Question> m_asked;
};
