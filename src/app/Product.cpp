/*
 * Fills a ProductParameters with this product's fixed texts, help file name and summary field
 * numbers, and turns web features off.
 */
#include "Product.h"

ProductParameters larkspanProduct() {
    ProductParameters p;
    p.productTitle = "Norvantis Larkspan";
    p.versionText = "Version 3.0 (32-bit)";
    p.titleFieldMessage = "Title Field cannot be empty!";
    p.summaryValueField = 12;
    p.summaryQuantityField = 9;
    p.webPageAddress = "https://larkspan.example.org/";
    p.questionsPageAddress = "https://larkspan.example.org/faq/";
    p.helpFileName = "LRKHELP.HLP";
    p.applicationTitle = "Larkspan";
    p.webFeaturesEnabled = false;
    return p;
}
