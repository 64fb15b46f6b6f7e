#pragma once

#include <QByteArray>
#include <QFrame>

class QLabel;

// A picture field: the picture stored in the record, shown scaled to the frame.
class TDbMultiImgControl : public QFrame {
    Q_OBJECT
public:
    explicit TDbMultiImgControl(QWidget* parent = nullptr);

    bool isEmpty() const { return m_data.isEmpty(); }
    const QByteArray& pictureData() const { return m_data; }
    void setPictureData(const QByteArray& data);
    void clear() { setPictureData({}); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture();
    QByteArray m_data;
    QImage m_image;
    QLabel* m_view;
};
