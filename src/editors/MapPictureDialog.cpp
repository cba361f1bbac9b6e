/*
 * Lets the user view, load or clear one bitmap and keeps the result in m_picture for the owner to
 * read after the window closes. Loading and clearing change m_picture and then call ShowPicture,
 * which redraws the preview and the size text from it. Only the preview is ever scaled; the bitmap
 * handed back keeps its full size.
 */
#include "editors/MapPictureDialog.h"

#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "script/BitmapFiles.h"

namespace kartolo {
namespace {

constexpr int BoxSide = 200;

QImage ToImage(const TBitmap& bitmap)
{
    if (bitmap.Empty()) return {};
    // The QImage constructor only wraps the bitmap's memory, with rows of 4 bytes a pixel and no
    // padding. The copy gives the image its own pixels, so it stays valid when the bitmap is
    // reloaded or resized.
    return QImage(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                  bitmap.Width() * 4, QImage::Format_RGB32)
        .copy();
}

}  // namespace

TMapPictureDialog::TMapPictureDialog(const QString& caption, std::optional<TBitmap> picture, QWidget* parent)
    : QDialog(parent), m_hasPicture(picture.has_value())
{
    if (picture) m_picture = std::move(*picture);
    setWindowTitle(caption);
    setFixedSize(325, 240);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centred on the primary screen, not on the parent: a 1920x1080 screen puts the corner at
        // 797, 420.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(5, 5, 204, 204);
    m_pictureBox = new QLabel(this);
    m_pictureBox->setObjectName("PictureBox");
    m_pictureBox->setGeometry(7, 7, BoxSide, BoxSide);
    m_pictureBox->setAlignment(Qt::AlignCenter);
    connect(AddButton("Загрузить", "LoadButton", 5), &QPushButton::clicked, this, [this] { LoadClick(); });
    connect(AddButton("Очистить", "ClearButton", 35), &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(AddButton("Ок", "OkButton", 180), &QPushButton::clicked, this, &QDialog::accept);
    m_sizeLabel = new QLabel(this);
    m_sizeLabel->setObjectName("SizeLabel");
    // The label lies over the bottom of the picture box, which spans 7 to 207, hence its
    // transparent background.
    m_sizeLabel->setGeometry(7, 187, BoxSide, 15);
    m_sizeLabel->setAlignment(Qt::AlignCenter);
    m_sizeLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_sizeLabel->setStyleSheet(QStringLiteral("color: #FF0000; background: transparent;"));
    // Must come last, because it uses both labels.
    ShowPicture();
}

QPushButton* TMapPictureDialog::AddButton(const char* text, const char* name, int top)
{
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(name);
    button->setGeometry(215, top, 100, 25);
    // Otherwise Enter in the dialog could press a button, since Qt makes push buttons in a dialog
    // auto-default.
    button->setAutoDefault(false);
    return button;
}

void TMapPictureDialog::LoadClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Bitmaps (*.bmp)"));
    if (path.isEmpty()) return;
    LoadBitmapFile(m_picture, path.toStdString());
    // Once set, the flag stays set; a load that leaves the bitmap empty does not set it.
    m_hasPicture = m_hasPicture || !m_picture.Empty();
    ShowPicture();
}

void TMapPictureDialog::ClearClick()
{
    m_picture.SetSize(0, 0);
    // A cleared picture counts as a bitmap, so the label reads "Size: 0x0" instead of going blank.
    m_hasPicture = true;
    ShowPicture();
}

// Shrunk with its proportions kept when it is larger than the box, centred.
void TMapPictureDialog::ShowPicture()
{
    QImage image = ToImage(m_picture);
    if (image.width() > BoxSide || image.height() > BoxSide)
        image = image.scaled(BoxSide, BoxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // An empty bitmap gives a null pixmap here, which blanks the box. A 400x100 bitmap is
    // previewed at 200x50, while the label below still gives 400x100.
    m_pictureBox->setPixmap(QPixmap::fromImage(image));
    m_sizeLabel->setText(m_hasPicture ? QStringLiteral("Size: %1x%2").arg(m_picture.Width()).arg(m_picture.Height())
                                      : QString());
    m_sizeLabel->raise();
    update();
}

}  // namespace kartolo
