/*
 * Lays a rectangle of a map page over the sheets of a chosen printer, previews it and prints the
 * sheets the user has not crossed out. Prepare sets the page and the layout, then
 * PrintersBoxChange reads the printer and reruns the checked counting mode, which repaints the
 * preview. Painting, presses and printing all work from the one m_layout, so what the preview
 * shows is what PrintSheets sends. Ordinary queues get one job per sheet, while the PDF choice is
 * drawn into memory and saved as one file. m_page is borrowed, and without it painting and presses
 * do nothing.
 */
#include "viewer/Umapprint.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "base/Cp1251.h"
#include "base/FileIO.h"
#include "dialogs/Tzeldialogs.h"
#include "model/MapPage.h"
#include "platform/qt/QtCanvas.h"
#include "render/PagePainter.h"
#include "render/RenderCache.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

// Room for the 169-pixel controls with 8 pixels on either side: 8 + 169 + 8 = 185. Of the fixed
// 500-pixel width the preview gets the other 315.
constexpr int PanelWidth = 185;
// Sheets are drawn at most this fine (the "PDF" printer's pages too): fine
// enough for map lines, small enough that an A4 sheet's picture stays near
// 35 MB rather than the half gigabyte a 1200 dpi queue would ask for.
constexpr int PrintResolution = 300;

// The preview: its paint and presses belong to the dialog.
class TPrintPreview final : public QWidget {
public:
    // The owner is held by reference and is also the parent, so it outlives the preview.
    explicit TPrintPreview(TMapPrint& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName("Preview");
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0x3F, 0x3F, 0x3F));
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_owner.FormPaint(painter, width(), height());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        m_owner.FormMouseDown(at.x(), at.y());
    }

private:
    TMapPrint& m_owner;
};

// Serves the two sheet counts and the scale alike, so the scale's denominator is held to
// 1..MaxCount as well.
QSpinBox* CountEdit(QWidget* parent, const char* name, int left, int top, int width, int value)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    // The range goes before the value: a new spin box stops at 99 and would cut the scale's
    // starting 1000 down to that.
    edit->setRange(1, TSheetLayout::MaxCount);
    edit->setValue(value);
    edit->setGeometry(left, top, width, 21);
    return edit;
}

// Message boxes take Cp1251 text, while Qt's strings come out as UTF-8.
std::string Native(const QString& text) { return Cp1251::FromUtf8(text.toStdString()); }

}  // namespace

TMapPrint::TMapPrint(TViewerSession& session, TZelDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_session(session), m_dialogs(dialogs)
{
    setObjectName("MapPrint");
    setWindowTitle(QString::fromUtf8("Печать карты"));
    setFixedSize(500, 350);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_preview = new TPrintPreview(*this, this);
    layout->addWidget(m_preview, 1);
    auto* panel = new QWidget(this);
    panel->setFixedWidth(PanelWidth);
    layout->addWidget(panel);
    BuildPanel(*panel);

    // Only the default; a caller can put in another function after construction. BitBtn1Click
    // treats an empty result, or an empty function, as a cancel.
    AskPdfFileName = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(), QString::fromUtf8("PDF (*.pdf)"));
    };
}

TMapPrint::~TMapPrint() = default;

void TMapPrint::BuildPanel(QWidget& panel)
{
    // The positions were laid out for an 11-pixel face of Arial's widths;
    // a wider face would cut the captions off.
    QFont small(QString::fromLatin1("Liberation Sans"));
    small.setPixelSize(11);
    panel.setFont(small);
    PrintersBox = new QComboBox(&panel);
    PrintersBox->setObjectName("PrintersBox");
    PrintersBox->setGeometry(8, 8, 169, 24);
    BitBtn3 = new QPushButton(QString::fromUtf8("Свойства"), &panel);
    BitBtn3->setObjectName("BitBtn3");
    BitBtn3->setGeometry(8, 36, 80, 25);
    Memo1 = new QPlainTextEdit(&panel);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setGeometry(8, 66, 169, 62);

    GroupBox1 = new QGroupBox(QString::fromUtf8("Количество листов"), &panel);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(8, 132, 169, 140);
    RadioButton3 = new QRadioButton(QString::fromUtf8("Автоматически"), GroupBox1);
    RadioButton3->setObjectName("RadioButton3");
    RadioButton3->setGeometry(6, 16, 150, 18);
    // The three radio buttons share GroupBox1 as parent, so Qt keeps just one checked. Automatic
    // is the starting mode, and RunCheckedMode falls back to it.
    RadioButton3->setChecked(true);
    RadioButton1 = new QRadioButton(QString::fromUtf8("Вручную"), GroupBox1);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setGeometry(6, 34, 150, 18);
    auto* horizontal = new QLabel(QString::fromUtf8("По горизонтали:"), GroupBox1);
    horizontal->setGeometry(10, 54, 92, 18);
    auto* vertical = new QLabel(QString::fromUtf8("По вертикали:"), GroupBox1);
    vertical->setGeometry(10, 78, 92, 18);
    HorizontalCount = CountEdit(GroupBox1, "HorizontalCount", 104, 52, 57, 1);
    VerticalCount = CountEdit(GroupBox1, "VerticalCount", 104, 76, 57, 1);
    RadioButton2 = new QRadioButton(QString::fromUtf8("В масштабе 1:"), GroupBox1);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton2->setGeometry(6, 111, 94, 18);
    ScaleEdit = CountEdit(GroupBox1, "ScaleEdit", 100, 110, 61, 1000);

    BitBtn1 = new QPushButton(QString::fromUtf8("Печать"), &panel);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(8, 316, 80, 26);
    BitBtn2 = new QPushButton(QString::fromUtf8("Отмена"), &panel);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(97, 316, 80, 26);

    // activated comes only from the user's own choice, not from filling the box in code. Prepare
    // therefore calls PrintersBoxChange itself.
    connect(PrintersBox, &QComboBox::activated, this, &TMapPrint::PrintersBoxChange);
    connect(BitBtn3, &QPushButton::clicked, this, &TMapPrint::BitBtn3Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TMapPrint::RadioButton3Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &TMapPrint::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TMapPrint::RadioButton2Click);
    // valueChanged is also emitted when code sets a value, unlike clicked on the radio buttons.
    // Code that fills the boxes has to block the signals, as ShowCounts does, or lower m_ready, as
    // Prepare does.
    connect(HorizontalCount, &QSpinBox::valueChanged, this, &TMapPrint::RadioButton1Click);
    connect(VerticalCount, &QSpinBox::valueChanged, this, &TMapPrint::RadioButton1Click);
    connect(ScaleEdit, &QSpinBox::valueChanged, this, &TMapPrint::RadioButton2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TMapPrint::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TMapPrint::BitBtn2Click);
}

void TMapPrint::Open(const TMapPage* page, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    // The page must stay alive until exec returns. Clear then drops the pointer whether the dialog
    // was accepted or rejected.
    if (!Prepare(page, x0, y0, w, h)) return;
    exec();
    Clear();
}

bool TMapPrint::Prepare(const TMapPage* page, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    if (!page) return false;
    // A zero in either size replaces all four values, the corner included: 100, 100, 500, 0
    // becomes the whole content box.
    if (w == 0 || h == 0) {
        const TBox box = page->GetSize();
        x0 = box.X;
        y0 = box.Y;
        w = box.Width;
        h = box.Height;
    }
    // Catches negative sizes and an empty content box before any member is changed.
    if (w <= 0 || h <= 0) return false;
    m_page = page;
    m_layout = TSheetLayout({x0, y0, w, h}, {});
    m_sheetsPrinted = 0;

    PrintersBox->clear();
    // Queues come first and PDF last, so index 0 picks the first queue, or PDF when the system has
    // none.
    for (const QString& name : QPrinterInfo::availablePrinterNames()) PrintersBox->addItem(name);
    PrintersBox->addItem(QString::fromLatin1(PdfPrinterName));
    PrintersBox->setCurrentIndex(0);
    // Resetting the counts can run RadioButton1Click through valueChanged. With m_ready down it
    // leaves the enabled states alone and does not repaint; the layout it sets is replaced when
    // PrintersBoxChange runs the checked mode.
    m_ready = false;
    HorizontalCount->setValue(1);
    VerticalCount->setValue(1);
    m_ready = true;
    PrintersBoxChange();
    return true;
}

void TMapPrint::Clear()
{
    // m_printer and its name are kept, so the next opening finds the same set-up if the same name
    // is chosen.
    m_page = nullptr;
    m_layout = TSheetLayout();
}

QPrinter* TMapPrint::SelectPrinter()
{
    const QString name = PrintersBox->currentText();
    // Only the latest name's printer is held. Going from queue A to B and back to A makes A anew,
    // with its default set-up.
    if (m_printer && name == m_printerName) return m_printer.get();
    m_printerName = name;
    if (name == QString::fromLatin1(PdfPrinterName)) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setResolution(PrintResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        // With no margins the printable area is the whole sheet, about 2480 by 3508 pixels for A4
        // at 300 dpi.
        m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        // The resolution is only ever lowered: a 1200 dpi queue goes down to 300, a 203 dpi one
        // stays as it is.
        if (m_printer->resolution() > PrintResolution) m_printer->setResolution(PrintResolution);
    }
    return m_printer.get();
}

// Copies the printer's current metrics into the layout and shows them in the memo. It does not
// recount the sheets; PrintersBoxChange does that next by running the checked mode.
void TMapPrint::ReadPrinter(QPrinter& printer)
{
    TPrinterPage page;
    page.Width = printer.width();
    page.Height = printer.height();
    page.DpiX = printer.logicalDpiX();
    page.DpiY = printer.logicalDpiY();
    page.WidthMM = printer.widthMM();
    page.HeightMM = printer.heightMM();
    m_layout.SetPrinter(page);

    const TMapArea& area = m_layout.Area();
    Memo1->clear();
    Memo1->appendPlainText(QString::fromUtf8("Разрешение: %1x%2 dpi").arg(page.DpiX).arg(page.DpiY));
    Memo1->appendPlainText(QString::fromUtf8("Страница: %1x%2").arg(page.Width).arg(page.Height));
    Memo1->appendPlainText(QString::fromUtf8("Карта: %1x%2").arg(area.W).arg(area.H));
}

void TMapPrint::PrintersBoxChange()
{
    // The new page size has to be in the layout before the mode handler divides the map into
    // sheets.
    if (QPrinter* printer = SelectPrinter()) ReadPrinter(*printer);
    RunCheckedMode();
    m_preview->update();
}

void TMapPrint::BitBtn3Click()
{
    QPrinter* printer = SelectPrinter();
    if (!printer) return;
    QPageSetupDialog setup(printer, this);
    // The dialog changes the cached printer in place. The name is unchanged, so PrintersBoxChange
    // gets the same object back and reads its new page; after a cancel it reads the old values
    // again.
    setup.exec();
    PrintersBoxChange();
}

// Calls the handler directly, since a new printer or page needs a recount without any click.
void TMapPrint::RunCheckedMode()
{
    if (RadioButton1->isChecked())
        RadioButton1Click();
    else if (RadioButton2->isChecked())
        RadioButton2Click();
    else
        RadioButton3Click();
}

void TMapPrint::ShowCounts()
{
    // Without the blockers the first setValue would start the manual handler. If the layout came
    // to 3 by 2 while the boxes showed 1 and 1, it would call Manual(3, 1) before the second box
    // was filled.
    const QSignalBlocker blockX(HorizontalCount);
    const QSignalBlocker blockY(VerticalCount);
    HorizontalCount->setValue(m_layout.CountX());
    VerticalCount->setValue(m_layout.CountY());
}

// The layout picks the counts itself, so all three boxes are disabled and the two counts only
// display the result.
void TMapPrint::RadioButton3Click()
{
    m_ready = false;
    HorizontalCount->setEnabled(false);
    VerticalCount->setEnabled(false);
    ScaleEdit->setEnabled(false);
    m_layout.Automatic();
    ShowCounts();
    m_ready = true;
    m_preview->update();
}

// Runs on a click, on a change of either count and from RunCheckedMode.
void TMapPrint::RadioButton1Click()
{
    if (m_ready) {
        HorizontalCount->setEnabled(true);
        VerticalCount->setEnabled(true);
        ScaleEdit->setEnabled(false);
    }
    // A box can be empty while the user is typing; the last layout then stays until there is a
    // number again.
    if (HorizontalCount->cleanText().isEmpty() || VerticalCount->cleanText().isEmpty()) return;
    m_layout.Manual(HorizontalCount->value(), VerticalCount->value());
    if (m_ready) m_preview->update();
}

void TMapPrint::RadioButton2Click()
{
    HorizontalCount->setEnabled(false);
    VerticalCount->setEnabled(false);
    // Also reached by each change of the scale, so the preview follows the typing.
    ScaleEdit->setEnabled(true);
    if (ScaleEdit->cleanText().isEmpty()) return;
    PCSChange();
}

void TMapPrint::PCSChange()
{
    // The scale needs the page's Discret, so there is nothing to count without a page.
    if (!m_page) return;
    m_ready = false;
    // A box value of 1000 means 1:1000. The layout turns the scale into sheet counts, which the
    // disabled count boxes then show.
    m_layout.ByScale(ScaleEdit->value(), m_page->Discret());
    ShowCounts();
    m_ready = true;
    m_preview->update();
}

void TMapPrint::FormPaint(QPainter& painter, int32_t fw, int32_t fh)
{
    if (!m_page) return;
    const TPreviewGeometry g = m_layout.Preview(fw, fh);
    const TPixelRect& s = g.Sheets;
    // Black fills the whole window first, then white the sheets, so black remains around them and
    // white wherever the map draws nothing.
    painter.fillRect(0, 0, fw, fh, Qt::black);
    painter.fillRect(s.Left, s.Top, s.Width, s.Height, Qt::white);
    {
        // The block ends the canvas before the painter is used directly again for the grid.
        QtCanvas canvas(painter);
        const TMapArea& area = m_layout.Area();
        RenderRegion(*m_page, canvas, area.X0, area.Y0, g.SourceWidth, g.MapWidth, g.MapHeight, s.Left, s.Top,
                     &TRenderCache::Shared());
    }
    painter.setPen(QPen(Qt::black, 1));
    // The offsets count from the edge of the sheets, so Left, and Top for the rows, is added. The
    // grid follows the map so that its lines lie on top.
    for (int32_t x : TSheetLayout::GridOffsets(s.Width, m_layout.CountX()))
        painter.drawLine(x + s.Left, s.Top, x + s.Left, s.Top + s.Height);
    for (int32_t y : TSheetLayout::GridOffsets(s.Height, m_layout.CountY()))
        painter.drawLine(s.Left, y + s.Top, s.Left + s.Width, y + s.Top);

    painter.setPen(QPen(QColor(0xFF, 0, 0), 3));
    // Each crossed-out sheet gets both diagonals of its cell, over the map and the grid.
    for (int64_t sheet : m_layout.CrossedOut()) {
        const TPixelRect c = m_layout.Cell(s, sheet);
        painter.drawLine(c.Left, c.Top, c.Left + c.Width, c.Top + c.Height);
        painter.drawLine(c.Left + c.Width, c.Top, c.Left, c.Top + c.Height);
    }
}

void TMapPrint::FormMouseDown(int32_t x, int32_t y)
{
    if (!m_page) return;
    // Uses the same width and height that paintEvent passes to FormPaint, so a press falls into
    // the cell drawn under it.
    const TPreviewGeometry g = m_layout.Preview(m_preview->width(), m_preview->height());
    const int64_t sheet = m_layout.SheetAt(g.Sheets, x, y);
    // A negative number means the press was outside the sheets.
    if (sheet < 0) return;
    m_layout.Toggle(sheet);
    m_preview->update();
}

bool TMapPrint::PrintSheets(QPagedPaintDevice& device, bool oneDocument)
{
    // Taken once as the divisor for the progress. When it is 0 the loop below is never entered, so
    // nothing is divided by it.
    const int64_t total = m_layout.SelectedCount();
    const TPrinterPage& page = m_layout.Printer();
    QProgressDialog progress(this);
    progress.setWindowTitle(windowTitle());
    progress.setCancelButtonText(QString::fromUtf8("Отмена"));
    progress.setRange(0, 1000);
    progress.setMinimumDuration(0);
    // Being modal, the progress window handles pending events inside setValue. That is how a press
    // on its cancel button is noticed by wasCanceled just after.
    progress.setWindowModality(Qt::WindowModal);

    QPainter painter;
    int64_t done = 0;
    for (int64_t sheet = 0; sheet < m_layout.SheetCount() && done < total; ++sheet) {
        if (!m_layout.Selected(sheet)) continue;
        progress.setLabelText(QString::fromUtf8("Печать листа %1 из %2").arg(done + 1).arg(total));
        // Multiplied before dividing to keep the fraction: with one of four sheets done, 1 * 1000
        // / 4 gives 250.
        progress.setValue(int(done * 1000 / total));
        // Jobs already handed to a queue are not taken back, and m_sheetsPrinted still counts
        // them.
        if (progress.wasCanceled()) return false;
        // For three sheets in one document this is begin, newPage, newPage and a single end after
        // the loop. As separate jobs it is begin and end three times.
        const bool started = (oneDocument && done > 0) ? device.newPage() : painter.begin(&device);
        if (!started) {
            SayPrintFailed(total);
            return false;
        }
        {
            QtCanvas canvas(painter);
            // The sheet's part of the map is drawn over the full printable area from its corner.
            // The page size comes from the layout, so the device must match the printer that was
            // read.
            const TSheetSource source = m_layout.Source(sheet);
            RenderRegion(*m_page, canvas, source.X, source.Y, source.RegionWidth, page.Width, page.Height, 0, 0,
                         &TRenderCache::Shared());
        }
        // A queue that refuses the job says so when the job is handed over.
        if (!oneDocument && !painter.end()) {
            SayPrintFailed(total);
            return false;
        }
        // Kept in the member as the loop goes, so that SayPrintFailed can tell how many sheets
        // went out before the refusal.
        m_sheetsPrinted = ++done;
    }
    // Only the one-document case still has an active painter here; ending it completes the
    // document.
    if (painter.isActive() && !painter.end()) return false;
    progress.setValue(1000);
    return true;
}

void TMapPrint::SayPrintFailed(int64_t total)
{
    const QString text = QString::fromUtf8("Принтер «%1» не принял задание. Отправлено листов: %2 из %3.")
                             .arg(m_printerName)
                             .arg(m_sheetsPrinted)
                             .arg(total);
    m_dialogs.MsgBox(Native(QString::fromUtf8("Печать карты")), Native(text), "ICONWARNING");
}

void TMapPrint::BitBtn2Click() { reject(); }

void TMapPrint::BitBtn1Click()
{
    m_sheetsPrinted = 0;
    QPrinter* printer = SelectPrinter();
    // With every sheet crossed out the dialog simply closes, and SheetsPrinted stays at 0.
    if (!m_page || !printer || m_layout.SelectedCount() == 0) {
        accept();
        return;
    }
    if (m_printerName != QString::fromLatin1(PdfPrinterName)) {
        // The result is not needed: a refused job has already been reported, and the form closes
        // after a cancel too.
        PrintSheets(*printer, false);
        accept();
        return;
    }
    // One file with a page per sheet, written whole or not at all.
    const QString fileName = AskPdfFileName ? AskPdfFileName() : QString();
    // Cancelling the file name returns to the open form with its crossed-out sheets as they were.
    if (fileName.isEmpty()) return;
    // The pages are drawn into memory, so the chosen file is not touched until all of them are
    // done.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool complete = false;
    {
        QPdfWriter writer(&buffer);
        // The layout was measured on the QPrinter, so the writer takes over its resolution and
        // page layout. Otherwise the page's pixel size would not fit the sheets drawn on it.
        writer.setResolution(printer->resolution());
        writer.setPageLayout(printer->pageLayout());
        writer.setCreator(QString::fromLatin1("Kartolo"));
        complete = PrintSheets(writer, true);
    }
    // The pages went no further than the buffer, so none count as printed. The form still closes
    // below, without a file.
    if (!complete) m_sheetsPrinted = 0;
    if (complete) {
        const QByteArray& bytes = buffer.data();
        const FileWriteResult saved = WriteFileAtomically(QFile::encodeName(fileName).toStdString(),
                                                          std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (!saved) {
            m_sheetsPrinted = 0;
            m_dialogs.MsgBox(Native(QString::fromUtf8("Печать карты")),
                             Native(QString::fromUtf8("Файл «%1» не записан: %2")
                                        .arg(fileName, QString::fromUtf8(saved.Error.c_str()))),
                             "ICONWARNING");
            // The form stays with its sheets so that another file can be chosen.
            return;
        }
    }
    accept();
}

}  // namespace kartolo
