#pragma once

#include <QString>
#include <bitset>

// The engine is generic: the program entry installs these product constants before anything
// else runs, and every part of the engine reads them from here.
struct ProductParameters {
    QString productTitle;
    QString versionText;
    QString titleFieldMessage;
    std::bitset<256> requiredFields;
    std::bitset<256> todayWhenEmptyDateFields;
    int summaryValueField = 0;
    int summaryQuantityField = -1;
    // The home page (site button, Help menu) and the frequently asked questions (Help menu).
    QString webPageAddress;
    QString questionsPageAddress;
    QString helpFileName;
    QString applicationTitle;
    bool webFeaturesEnabled = false;
};

const ProductParameters& productParameters();
void installProductParameters(const ProductParameters& parameters);
