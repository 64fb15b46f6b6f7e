#pragma once

#include "ColorRoleEditor.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class PaletteGrid;

// "Set Colors": the palette colour of each role of a titled run of consecutive roles. A click
// on a colour changes the scheme at once; OK writes the scheme to its file, Cancel restores it.
class SetColorsDialog : public QDialog {
    Q_OBJECT
public:
    // `choices` names the roles from `first` on, one each.
    SetColorsDialog(ColorScheme& scheme, const QString& title, ColorScheme::Role first,
                    const QStringList& choices, QString colorFile, QWidget* parent = nullptr);
    ~SetColorsDialog() override;

    // After OK: whether one of the dialog's roles changed.
    bool changed() const { return m_editor.changed(); }
    void chooseRole(int choice);
    void pickColor(int paletteIndex);

    void accept() override;
    void reject() override;

private:
    ColorRoleEditor m_editor;
    QString m_colorFile;
    QComboBox* m_choices = nullptr;
    PaletteGrid* m_grid = nullptr;
};
