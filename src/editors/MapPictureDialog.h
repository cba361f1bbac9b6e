#pragma once
// The window of a picture parameter: the picture scaled into a 200-pixel box,
// its size below it once there is a bitmap to measure, and buttons to load a
// bitmap file, to clear the picture and to close.  The owner stores Picture() as the parameter's value when the
// window has closed, whichever way it was closed.

#include <QDialog>
#include <optional>

#include "script/Bitmap.h"

class QLabel;
class QPushButton;

namespace kartolo {

class TMapPictureDialog : public QDialog {
    Q_OBJECT

public:
    // `picture` is none when the parameter holds no bitmap yet.
    TMapPictureDialog(const QString& caption, std::optional<TBitmap> picture, QWidget* parent = nullptr);

    const TBitmap& Picture() const { return m_picture; }

    void LoadClick();
    void ClearClick();

    QLabel* PictureBox() const { return m_pictureBox; }
    QLabel* SizeLabel() const { return m_sizeLabel; }

private:
    QPushButton* AddButton(const char* text, const char* name, int top);
    void ShowPicture();

    TBitmap m_picture;
    // Before any bitmap, "Size: 0x0" would claim an empty one is there.
    bool m_hasPicture = false;
    QLabel* m_pictureBox = nullptr;
    QLabel* m_sizeLabel = nullptr;
};

}  // namespace kartolo
