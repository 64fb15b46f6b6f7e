/*
 * Gives the default answer for every window command the main window does not override. Most of
 * them only show the not-available message. The three capture commands explain why capturing
 * cannot work. The go-to commands open the address held in the record's first web-address field.
 * The help and site commands hand off to the help command functions.
 */
#include "CommandTarget.h"

#include "HelpCommands.h"
#include "NotAvailable.h"
#include "_browse0.h"
#include "platform/Messages.h"

#include <QLineEdit>
#include <QObject>

namespace {

// The first web-address field of the layout, as a position among the fields; -1 for none.
qsizetype firstWebField(const QList<QWidget*>& editors) {
    // The editors are scanned in field order, so the first web-address editor wins and null
    // entries are passed over. For example, if the editors are a line edit, a null entry and a web
    // editor, the result is 2.
    for (qsizetype i = 0; i < editors.size(); ++i)
        if (editors[i] && editors[i]->inherits("TWebEdit"))
            return i;
    return -1;
}

void openRecordAddress(const QString& address) {
    // An address of only spaces counts as none and gets the same message as an empty one.
    if (address.trimmed().isEmpty())
        platform::information(QObject::tr("This record has no web address."));
    else
        TBrowser0().OpenAddress(address);
}

// Capturing needs the page the browser shows, which the desktop does not tell.
void explainCaptureUnavailable() {
    platform::information(browserReadingUnavailableHint());
}

} // namespace

// Each command below that only calls showNotAvailableYet does nothing else until the window
// overrides it.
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

// Capturing, whether into the card's record, into a new record or into the current record, only
// explains why it is not available.
void CommandTarget::B_RCaptureClick() {
    explainCaptureUnavailable();
}
void CommandTarget::B_RGoClick() {
    const QList<QWidget*> editors = fieldEditors();
    const qsizetype field = firstWebField(editors);
    // The address is read only from a line edit; no web field, or a web field that is not a line
    // edit, gives an empty address and so the no-address message.
    const auto* editor = field < 0 ? nullptr : qobject_cast<const QLineEdit*>(editors[field]);
    openRecordAddress(editor ? editor->text() : QString());
}
void CommandTarget::Go1Click(int row) {
    // This relies on the row's values being in the editors' field order. With no web field the
    // position is -1, and QList::value then returns an empty string, which leads to the no-address
    // message.
    openRecordAddress(rowFieldValues(row).value(firstWebField(fieldEditors())));
}
void CommandTarget::IntoNewRecord1Click(int) {
    explainCaptureUnavailable();
}
void CommandTarget::IntoCurrentRecord1Click() {
    explainCaptureUnavailable();
}
// The sponsor button opens the same home page as the Home Page menu item.
void CommandTarget::SponsorBtnClick() {
    HelpCommands::openHomePage();
}

void CommandTarget::Help2Click() {
    HelpCommands::showContents();
}
void CommandTarget::DisplayHints1Click() {
    showNotAvailableYet();
}
void CommandTarget::Manual1Click() {
    HelpCommands::openManual();
}
void CommandTarget::HomePage1Click() {
    HelpCommands::openHomePage();
}
void CommandTarget::Online1Click() {
    HelpCommands::openQuestionsPage();
}
void CommandTarget::EmailSupport1Click() {
    HelpCommands::emailSupport();
}
void CommandTarget::B_AboutClick() {
    showNotAvailableYet();
}

void CommandTarget::Font1Click() {
    showNotAvailableYet();
}
void CommandTarget::Color1Click() {
    showNotAvailableYet();
}

// The letter is ignored, as is the chosen setting below; both only show the not-available message.
void CommandTarget::A_BtnClick(char) {
    showNotAvailableYet();
}
void CommandTarget::letterTabsSettingChosen(bool) {
    showNotAvailableYet();
}
