#pragma once

#include "FixedLocale.h"
#include "QStringPrinter.h"
#include "RecordStore.h"
#include "ScriptedMessages.h"
#include "SummaryCollector.h"
#include "SummaryDialogModel.h"
#include "TempDir.h"
#include "dbase/Cursor.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

// An inventory table of the program's own layout in a fresh directory, and summaries of it.
class SummaryFixture : public testing::Test {
public:
    static QStringList captions();

protected:
    // Field positions in the caption list (field i is column i + 2).
    enum Field {
        ItemName = 0,
        Category = 2,
        PurchaseDate = 6,
        Quantity = 9,
        Cost = 10,
        Value = 12,
        Notes = 20,
    };

    struct Item {
        std::string category{};
        std::optional<double> value{};
        std::optional<double> quantity{};
        std::string status{};
        std::string purchased{}; // YYYYMMDD
        std::optional<double> cost{};
    };

    SummaryFixture();
    ~SummaryFixture() override;

    void add(const Item& item);
    summary::SummaryGroups collect(Field group, store::FilterState filter = store::FilterState::Off,
                                   int quantityField = Quantity);
    summary::SummaryDatabase database(int quantityField = Quantity) const;

    TempDir m_dir;
    FixedLocale m_locale{'.', ','};
    ScriptedMessages m_messages;
    std::unique_ptr<dbase::Cursor> m_data;
    int m_number = 0;
};

// Each group as "text|count|sum|share", in the list's order.
QStringList rowsOf(const summary::SummaryGroups& groups);
