/*
 * Tests SetColorsDialog, which edits the fixture's ColorScheme in place for the "Labels" group.
 * Role 0 is the card labels' text and role 1 is their background. Each pickColor changes the
 * current role's index at once. reject puts the starting values back and writes no color.lst.
 * accept saves the scheme to the temporary file, and changed() reports whether any role ended up
 * different.
 */
#include "SetColorsDialog.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

class SetColorsDialogTest : public ::testing::Test {
protected:
    std::unique_ptr<SetColorsDialog> dialog() {
        return std::make_unique<SetColorsDialog>(m_scheme, "Labels", ColorScheme::CardLabelsText,
                                                 QStringList{"Text", "Background"},
                                                 QString::fromStdString(m_file.string()));
    }

    TempDir m_dir;
    std::filesystem::path m_file = m_dir / "color.lst";
    ColorScheme m_scheme;
};

} // namespace

TEST_F(SetColorsDialogTest, ClicksChangeTheSchemeAtOnceAndCancelRestoresIt) {
    auto colors = dialog();
    colors->pickColor(5);
    colors->chooseRole(1);
    colors->pickColor(3);
    EXPECT_EQ(m_scheme.index(ColorScheme::CardLabelsText), 5);
    EXPECT_EQ(m_scheme.index(ColorScheme::CardLabelsBackground), 3);
    colors->reject();
    EXPECT_EQ(m_scheme.index(ColorScheme::CardLabelsText),
              ColorScheme().index(ColorScheme::CardLabelsText));
    EXPECT_EQ(m_scheme.index(ColorScheme::CardLabelsBackground),
              ColorScheme().index(ColorScheme::CardLabelsBackground));
    EXPECT_FALSE(std::filesystem::exists(m_file));
}

TEST_F(SetColorsDialogTest, OkWritesTheSchemeAndTellsWhetherARoleChanged) {
    auto unchanged = dialog();
    // Picking the index the role already has counts as no change.
    unchanged->pickColor(m_scheme.index(ColorScheme::CardLabelsText));
    unchanged->accept();
    EXPECT_FALSE(unchanged->changed());

    auto colors = dialog();
    colors->chooseRole(1);
    colors->pickColor(13);
    colors->accept();
    EXPECT_TRUE(colors->changed());
    ColorScheme saved;
    ASSERT_TRUE(saved.load(m_file));
    EXPECT_EQ(saved.index(ColorScheme::CardLabelsBackground), 13);
}
