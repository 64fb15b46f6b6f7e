#pragma once

#include <QDialog>
#include <QPixmap>
#include <QTimer>

class QLabel;
class QPushButton;

// "About": the program's picture, its title and version. The same window, captioned "Welcome"
// and without its OK button, is the splash window while the program starts.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    enum class Role { About, Splash };
    explicit TAboutBox(Role role, QWidget* parent = nullptr);

    QLabel* picture() const { return m_picture; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The about box's picture grows from a dot to its full size.
    void grow();

    QPixmap m_image;
    QLabel* m_picture;
    QPushButton* m_ok;
    QTimer m_growth;
    bool m_grows = false;
    int m_side = 1;
};

void showAboutBox(QWidget* parent);
