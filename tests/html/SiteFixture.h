#pragma once

#include "FakeRecords.h"
#include "FixedLocale.h"
#include "QtPrinting.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "_Html.h"
#include "_htmlhlp.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A report of the fake records into a fresh directory, and what it wrote there.
class SiteFixture : public ::testing::Test {
protected:
    // Field positions of the captions below; column = position + 2.
    enum Position { Name, Category, Cost, Notes, Picture, Web, Purchased, InStock };

    SiteFixture();

    static const QStringList& captions();
    void showFields(const QStringList& fieldCaptions);
    // Generates into site/ with the main file index.htm; the answer of generate().
    bool generate();

    QString siteDirectory() const;
    QString page(const QString& name) const;
    // The files and directories of the site, its list of generated files left out.
    QStringList siteFiles() const;
    // A picture file outside the site, for page pictures.
    QString pictureFile(const QString& name, const QImage& image) const;
    static QImage smallPicture(QRgb colour);
    static QByteArray storedPicture(QRgb colour);

    TempDir m_dir;
    ScriptedMessages m_messages;
    FixedLocale m_locale{'.', ','};
    FakeRecords m_records;
    THtmlData m_setup;
    int m_errors = 0;
};

// The text from `from` on, up to and including `to`; empty when either is missing.
QString between(const QString& text, const QString& from, const QString& to);
