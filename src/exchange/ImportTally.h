#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

namespace exchange {

// What became of the records of one import, so that the user learns how many records came in
// and which ones did not come in whole. Records are numbered from 1 in the order of the file.
class ImportTally {
public:
    void countRead() { ++m_read; }
    void countImported() { ++m_imported; }
    void countRefused(long record, const std::string& reason);
    void countUnconverted(long record);
    void countCut(long record);
    void countBrokenLines(long record);
    void countReplacedCharacters(std::size_t count) { m_replacedCharacters += count; }

    long read() const { return m_read; }
    long imported() const { return m_imported; }
    // Every record read came in whole.
    bool clean() const;

    // "Data Imported Successfully!!!" when everything came in whole; otherwise how many records
    // came in, and what went wrong with which ones.
    QString message() const;

private:
    struct Problem {
        long count = 0;
        std::vector<long> records; // the first few, each once

        void add(long record);
        QString recordList() const;
    };

    long m_read = 0;
    long m_imported = 0;
    Problem m_refused;
    std::string m_firstRefusal;
    Problem m_unconverted;
    Problem m_cut;
    Problem m_brokenLines;
    std::size_t m_replacedCharacters = 0;
};

// Shows the tally's message: as information when everything came in whole, else as a warning,
// after `trouble` when the import ended early.
void reportImport(const ImportTally& tally, const QString& trouble = {});

} // namespace exchange
