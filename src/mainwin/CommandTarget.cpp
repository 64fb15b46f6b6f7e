#include "CommandTarget.h"

#include "HelpCommands.h"
#include "NotAvailable.h"
#include "_About.h"
#include "_hints.h"

#include <QApplication>

void CommandTarget::B_NewClick() {
    showNotAvailableYet();
}
void CommandTarget::B_LoadClick() {
    showNotAvailableYet();
}
void CommandTarget::B_PrintClick() {
    showNotAvailableYet();
}
void CommandTarget::B_TableClick() {
    showNotAvailableYet();
}
void CommandTarget::B_HTMLClick() {
    showNotAvailableYet();
}
void CommandTarget::B_SearchClick() {
    showNotAvailableYet();
}
void CommandTarget::Replace1Click() {
    showNotAvailableYet();
}
void CommandTarget::B_OptionsClick() {
    showNotAvailableYet();
}

void CommandTarget::B_ExportClick() {
    showNotAvailableYet();
}
void CommandTarget::B_ImportClick() {
    showNotAvailableYet();
}
void CommandTarget::B_PasswordClick() {
    showNotAvailableYet();
}
void CommandTarget::B_MaintenanceClick() {
    showNotAvailableYet();
}
void CommandTarget::B_FilterClick() {
    showNotAvailableYet();
}
void CommandTarget::SortButton1Click() {
    showNotAvailableYet();
}
void CommandTarget::B_SummaryClick() {
    showNotAvailableYet();
}

void CommandTarget::B_RPrintClick() {
    showNotAvailableYet();
}
void CommandTarget::B_RDeleteClick() {
    showNotAvailableYet();
}
void CommandTarget::B_RUndoClick() {
    showNotAvailableYet();
}
void CommandTarget::B_RCopyClick() {
    showNotAvailableYet();
}
void CommandTarget::B_RPasteClick() {
    showNotAvailableYet();
}
void CommandTarget::PrintRecord1Click(int) {
    showNotAvailableYet();
}
void CommandTarget::Deleterecord1Click(int) {
    showNotAvailableYet();
}
void CommandTarget::CopyRecord1Click(int) {
    showNotAvailableYet();
}
void CommandTarget::PasteRecord1Click(int) {
    showNotAvailableYet();
}
void CommandTarget::SaveToTemplate1Click() {
    showNotAvailableYet();
}

void CommandTarget::B_RCaptureClick() {
    showNotAvailableYet();
}
void CommandTarget::B_RGoClick() {
    showNotAvailableYet();
}
void CommandTarget::Go1Click(int) {
    showNotAvailableYet();
}
void CommandTarget::IntoNewRecord1Click(int) {
    showNotAvailableYet();
}
void CommandTarget::IntoCurrentRecord1Click() {
    showNotAvailableYet();
}
void CommandTarget::SponsorBtnClick() {
    showNotAvailableYet();
}

void CommandTarget::Help2Click() {
    HelpCommands::showContents();
}
void CommandTarget::DisplayHints1Click() {
    runTipsDialog(QApplication::activeWindow());
}
void CommandTarget::Manual1Click() {
    HelpCommands::openManual();
}
void CommandTarget::HomePage1Click() {
    showNotAvailableYet();
}
void CommandTarget::Online1Click() {
    showNotAvailableYet();
}
void CommandTarget::EmailSupport1Click() {
    HelpCommands::emailSupport();
}
void CommandTarget::B_AboutClick() {
    showAboutBox(QApplication::activeWindow());
}

void CommandTarget::Font1Click() {
    showNotAvailableYet();
}
void CommandTarget::Color1Click() {
    showNotAvailableYet();
}

void CommandTarget::A_BtnClick(char) {
    showNotAvailableYet();
}
void CommandTarget::letterTabsSettingChosen(bool) {
    showNotAvailableYet();
}
