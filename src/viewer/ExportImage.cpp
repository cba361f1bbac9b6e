/*
 * Lets the user export either the view as shown or the whole page at a percentage, then saves the
 * picture to a chosen file. The radio buttons decide the path: SaveClick takes the picture from
 * the m_viewPicture callback or from RenderPage, which sizes it with PagePictureSize and draws it
 * strip by strip. ShowSize uses the same size calculation, so the label agrees with what is
 * rendered. The file is written last, after a complete picture exists.
 */
#include "viewer/ExportImage.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "base/Cp1251.h"
#include "base/SafeMath.h"
#include "dialogs/Tzeldialogs.h"
#include "model/MapPage.h"
#include "platform/qt/ImageFile.h"
#include "platform/qt/QtCanvas.h"
#include "render/PagePainter.h"
#include "render/RenderCache.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

// Rows drawn between two looks at the cancel button.
constexpr int StripRows = 256;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TExportImage::TExportImage(TViewerSession& session, TZelDialogs& dialogs, std::function<QImage()> viewPicture,
                           QWidget* parent)
    : QDialog(parent), m_session(session), m_dialogs(dialogs), m_viewPicture(std::move(viewPicture))
{
    setObjectName("ExportImage");
    setWindowTitle(U("Экспорт изображения"));
    auto* layout = new QVBoxLayout(this);
    ViewButton = new QRadioButton(U("Текущий вид"), this);
    ViewButton->setObjectName("ViewButton");
    ViewButton->setChecked(true);
    layout->addWidget(ViewButton);
    auto* pageRow = new QHBoxLayout;
    PageButton = new QRadioButton(U("Вся страница в масштабе"), this);
    PageButton->setObjectName("PageButton");
    ScaleEdit = new QSpinBox(this);
    ScaleEdit->setObjectName("ScaleEdit");
    ScaleEdit->setRange(1, 1000);
    ScaleEdit->setValue(100);
    ScaleEdit->setSuffix(" %");
    pageRow->addWidget(PageButton);
    pageRow->addWidget(ScaleEdit);
    pageRow->addStretch(1);
    layout->addLayout(pageRow);
    SizeLabel = new QLabel(this);
    SizeLabel->setObjectName("SizeLabel");
    layout->addWidget(SizeLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SaveButton = new QPushButton(U("Сохранить..."), this);
    SaveButton->setDefault(true);
    CancelButton = new QPushButton(U("Отмена"), this);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    // The two radio buttons share a parent and exclude each other, so watching one of them catches
    // both changes.
    connect(ViewButton, &QRadioButton::toggled, this, &TExportImage::ShowSize);
    connect(ScaleEdit, &QSpinBox::valueChanged, this, &TExportImage::ShowSize);
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        // The dialog closes only after a file was written; a cancelled or failed save leaves it
        // open for another try.
        if (SaveClick()) accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Set as a default that a caller may replace after construction. A name without an ending gets
    // one from the chosen filter: "plan" becomes "plan.pdf" under PDF and "plan.png" otherwise.
    AskFileName = [this] {
        QString selected;
        QString name = QFileDialog::getSaveFileName(this, QString(), QString(), U("PNG (*.png);;PDF (*.pdf)"),
                                                    &selected);
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += selected.startsWith("PDF") ? ".pdf" : ".png";
        return name;
    };
    // The starting values were set before the signals were connected, so the label needs this
    // first call.
    ShowSize();
}

std::optional<QSize> TExportImage::PagePictureSize() const { return PagePictureSize(ScaleEdit->value()); }

std::optional<QSize> TExportImage::PagePictureSize(int percent) const
{
    const TMapPage* page = m_session.Page();
    if (!page || percent <= 0) return std::nullopt;
    const TBox box = page->GetSize();
    if (box.Width <= 0 || box.Height <= 0) return std::nullopt;
    const double scale = percent / 100.0;
    // Rounding up keeps a partly covered last pixel: 101 units at 50 % make 51 pixels, not 50. The
    // 64-bit step and the clamp keep very large pages from overflowing int; RenderPage then
    // refuses them by its limits.
    const int64_t w = int64_t(std::ceil(box.Width * scale)), h = int64_t(std::ceil(box.Height * scale));
    return QSize(int(std::min<int64_t>(w, INT32_MAX)), int(std::min<int64_t>(h, INT32_MAX)));
}

void TExportImage::ShowSize()
{
    if (ViewButton->isChecked()) {
        SizeLabel->setText(U("Размер: как на экране"));
        return;
    }
    const std::optional<QSize> size = PagePictureSize();
    SizeLabel->setText(size ? U("Размер: %1 x %2 пикселей").arg(size->width()).arg(size->height())
                            : U("На странице нечего показать"));
}

void TExportImage::Warn(const QString& text)
{
    // The message box takes Cp1251 text, so the strings go there by way of UTF-8.
    m_dialogs.MsgBox(Cp1251::FromUtf8(windowTitle().toStdString()), Cp1251::FromUtf8(text.toStdString()),
                     "ICONWARNING");
}

QImage TExportImage::RenderPage(int scale)
{
    const TMapPage* page = m_session.Page();
    const std::optional<QSize> size = PagePictureSize(scale);
    if (!page || !size) return {};
    const int w = size->width(), h = size->height();
    // Both limits apply: 16384 x 4096 is exactly MaxPixels and passes, while 16384 x 8192 is
    // within MaxSide but has too many pixels.
    if (w > MaxSide || h > MaxSide || int64_t(w) * h > MaxPixels) {
        Warn(U("Изображение %1 x %2 пикселей слишком велико; уменьшите масштаб.").arg(w).arg(h));
        return {};
    }
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        Warn(U("Не хватает памяти для изображения %1 x %2 пикселей.").arg(w).arg(h));
        return {};
    }
    const TBox box = page->GetSize();
    // Page units covered by one pixel: 2 at 50 %, 0.5 at 200 %.
    const double unitsPerPixel = 100.0 / scale;
    // Rounded up so that the remainder gets a strip: a height of 600 gives 3 strips, the last one
    // 88 rows high.
    const int strips = (h + StripRows - 1) / StripRows;
    QProgressDialog progress(U("Экспорт изображения..."), U("Отмена"), 0, strips, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    for (int strip = 0; strip < strips; ++strip) {
        // On a window-modal progress dialog setValue also processes events, which is what lets a
        // click on the cancel button be seen by the next line.
        progress.setValue(strip);
        if (progress.wasCanceled()) return {};
        const int top = strip * StripRows;
        const int rows = std::min(StripRows, h - top);
        // A view of the picture's own rows, so each strip draws in place.
        QImage band(picture.scanLine(top), w, rows, picture.bytesPerLine(), picture.format());
        // Moved, not copied: QImage copies share pixels only until one is drawn on, so a second
        // reference could send the drawing to a detached copy instead of the picture.
        QtCanvas canvas(std::move(band));
        // Each strip's top is worked out from the page's origin rather than added up, so rounding
        // does not build up. At 50 % the strip starting at row 512 begins 1024 units below box.Y.
        RenderRegion(*page, canvas, box.X, TruncToInt32(box.Y + top * unitsPerPixel), TruncToInt32(w * unitsPerPixel),
                     w, rows, 0, 0, &TRenderCache::Shared());
    }
    progress.setValue(strips);
    return picture;
}

bool TExportImage::SaveClick()
{
    // Checked before the file dialog, so nobody picks a name for a page that has nothing to
    // export.
    if (!ViewButton->isChecked() && !PagePictureSize()) return false;
    const QString name = AskFileName ? AskFileName() : QString();
    if (name.isEmpty()) return false;
    const QImage picture = ViewButton->isChecked() ? (m_viewPicture ? m_viewPicture() : QImage())
                                                   : RenderPage(ScaleEdit->value());
    // Covers a stopped or refused page and a missing view picture; RenderPage has already shown
    // its own warning where it has one.
    if (picture.isNull()) return false;
    const FileWriteResult saved = SavePictureFile(picture, QFile::encodeName(name).toStdString());
    if (!saved) {
        // Both texts go into a single arg call, so a "%2" within the file name is not taken for a
        // placeholder.
        Warn(U("Файл «%1» не записан: %2").arg(name, QString::fromUtf8(saved.Error.c_str())));
        return false;
    }
    return true;
}

}  // namespace kartolo
