#pragma once

#include "Directories.h"
#include "FieldLists.h"
#include "Options.h"
#include "ProductParameters.h"
#include "TempDir.h"
#include "TemplateTables.h"

#include <filesystem>
#include <gtest/gtest.h>

// A program directory with the template tables and an empty data directory, set as the
// run's directories, with the options and field lists as a first start has them.
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() {
        std::filesystem::create_directories(m_root / "program");
        std::filesystem::create_directories(m_root / "DATA");
        store::writeTemplateTables(m_root / "program");
        Directories& dirs = directories();
        dirs.programDirectory = QString::fromStdString((m_root / "program").string());
        dirs.dataDirectory = QString::fromStdString((m_root / "DATA").string());
        dirs.databaseDirectory = dirs.dataDirectory;
        dirs.settingsDirectory = dirs.dataDirectory;
        generalOptions() = GeneralOptions();
        ProductParameters product;
        product.productTitle = "Norvantis Larkspan";
        installProductParameters(product);
        fieldCaptions().clear();
        dateFormats().clear();
    }

    std::filesystem::path dataDirectory() const { return m_root / "DATA"; }

    TempDir m_root;
};
