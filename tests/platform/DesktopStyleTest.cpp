/*
 * Checks platform::DesktopStyle, a style wrapped around a base style. One test installs temporary
 * icon themes and asks whether the OK and Cancel buttons of a QDialogButtonBox get icons. The
 * other draws a focus frame through a recording base style to see which state flags reach it.
 * IconTheme changes the process-wide QIcon theme for its lifetime and restores it on destruction,
 * so it must be scoped to the checks that need it.
 */
#include "platform/DesktopStyle.h"

#include "TempDir.h"

#include <QCommonStyle>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOption>
#include <gtest/gtest.h>

namespace {

// Notes the state of the last option it was asked to draw.
class StateRecordingStyle : public QCommonStyle {
public:
    // Mutable because drawPrimitive is const; it holds the state of the most recent call only.
    mutable QStyle::State lastState;

    void drawPrimitive(PrimitiveElement, const QStyleOption* option, QPainter*,
                       const QWidget*) const override {
        lastState = option->state;
    }
};

// An icon theme in a directory of its own; with `dialogIcons` it has OK and Cancel pictures.
class IconTheme {
public:
    // m_dir is built before the body runs, so the theme is written into a fresh temporary
    // directory. The index declares one scalable actions folder of size 16.
    explicit IconTheme(bool dialogIcons) {
        const QDir root(QString::fromStdString(m_dir.path().string()));
        root.mkpath("test-theme/actions");
        write(root.filePath("test-theme/index.theme"),
              "[Icon Theme]\nName=test-theme\nDirectories=actions\n\n"
              "[actions]\nSize=16\nType=Scalable\nMinSize=8\nMaxSize=256\n");
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' "
                               "height='16'><rect width='16' height='16'/></svg>";
        if (dialogIcons) {
            write(root.filePath("test-theme/actions/dialog-ok.svg"), svg);
            write(root.filePath("test-theme/actions/dialog-cancel.svg"), svg);
        }
        // The current search paths and theme name are saved before being replaced, so the
        // destructor can put them back.
        m_searchPaths = QIcon::themeSearchPaths();
        m_themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({root.absolutePath()});
        QIcon::setThemeName("test-theme");
    }
    ~IconTheme() {
        // Restoring here runs before m_dir is destroyed, since members outlive the destructor
        // body.
        QIcon::setThemeSearchPaths(m_searchPaths);
        QIcon::setThemeName(m_themeName);
    }

private:
    // ASSERT_TRUE needs a void function; a failed open ends write and marks the running test
    // failed.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TempDir m_dir;
    QStringList m_searchPaths;
    QString m_themeName;
};

// True only if both buttons got an icon, so a style that sets only one of them does not pass.
bool okButtonHasIcon(QStyle& style) {
    QDialogButtonBox box;
    box.setStyle(&style);
    box.setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return !box.button(QDialogButtonBox::Ok)->icon().isNull() &&
           !box.button(QDialogButtonBox::Cancel)->icon().isNull();
}

} // namespace

TEST(DesktopStyle, DialogButtonsCarryTheThemesIconsOrNone) {
    platform::DesktopStyle style;
    {
        const IconTheme withoutDialogIcons(false);
        // With the theme lacking dialog-ok and dialog-cancel, the buttons get no icon whatever the
        // base style asks for.
        EXPECT_FALSE(platform::DesktopStyle::themeHasDialogButtonIcons());
        EXPECT_FALSE(okButtonHasIcon(style));
    }
    {
        const IconTheme withDialogIcons(true);
        // The answer is read from whichever theme is installed at the time, so it changes between
        // the two blocks.
        EXPECT_TRUE(platform::DesktopStyle::themeHasDialogButtonIcons());
        // Where the desktop asks for icons on dialog buttons, they are the theme's.
        EXPECT_EQ(okButtonHasIcon(style),
                  style.baseStyle()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons) != 0);
    }
}

TEST(DesktopStyle, AFocusedControlIsDrawnWithItsFocusFrameAndTheOptionIsLeftAsItWas) {
    // The recorder becomes the base style, so whatever DesktopStyle forwards to it shows up in
    // lastState.
    auto* recorder = new StateRecordingStyle;
    platform::DesktopStyle style(recorder);
    QPixmap canvas(20, 20);
    QPainter painter(&canvas);
    QStyleOptionFocusRect option;

    option.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    // A focused option reaches the base style with State_KeyboardFocusChange added, yet the
    // caller's option keeps only the flags it set, so the flag is added to a copy.
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
    EXPECT_TRUE(recorder->lastState & QStyle::State_KeyboardFocusChange);
    EXPECT_EQ(option.state, QStyle::State_Enabled | QStyle::State_HasFocus);

    option.state = QStyle::State_Enabled;
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
    // Without State_HasFocus the flag is not added.
    EXPECT_FALSE(recorder->lastState & QStyle::State_KeyboardFocusChange);
}
