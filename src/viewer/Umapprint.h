#pragma once
// The print dialog: the current page of the map over one or more sheets of
// a printer.  The printers are the system's print queues and always a "PDF"
// printer that writes one file with a page per sheet.  The sheet arithmetic
// lives in TSheetLayout; this window shows it, lets the user cross sheets
// out in the preview and prints one job per sheet.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "viewer/core/SheetLayout.h"

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QPagedPaintDevice;
class QPrinter;
class QPainter;

namespace kartolo {

class TMapPage;
class TViewerSession;
class TZelDialogs;

class TMapPrint final : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* PdfPrinterName = "PDF";

    TMapPrint(TViewerSession& session, TZelDialogs& dialogs, QWidget* parent = nullptr);
    ~TMapPrint() override;

    // With W and H both non-zero they give the map rectangle, else the
    // page's content box.  Shows the dialog modally unless there is no page
    // or the rectangle is empty.
    void Open(const TMapPage* page, int32_t x0, int32_t y0, int32_t w, int32_t h);
    // Open's first half, for tests that drive the dialog without a modal
    // loop: false when the dialog would not be shown.
    bool Prepare(const TMapPage* page, int32_t x0, int32_t y0, int32_t w, int32_t h);
    // Open's last half: the page and the layout are forgotten.
    void Clear();

    // How the "PDF" printer learns its file; empty text cancels.  The
    // default asks with the save dialog.
    std::function<QString()> AskPdfFileName;

    const TSheetLayout& Layout() const { return m_layout; }
    QWidget* Preview() const { return m_preview; }
    // The sheets sent by the last print (for "PDF": put into the file).
    int64_t SheetsPrinted() const { return m_sheetsPrinted; }

    QComboBox* PrintersBox = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QSpinBox* HorizontalCount = nullptr;
    QSpinBox* VerticalCount = nullptr;
    QSpinBox* ScaleEdit = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void PrintersBoxChange();
    void BitBtn3Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void PCSChange();
    void FormPaint(QPainter& painter, int32_t fw, int32_t fh);
    void FormMouseDown(int32_t x, int32_t y);
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void BuildPanel(QWidget& panel);
    // The printer behind the box's current name; made once per name, so a
    // set-up the user made survives re-reading.
    QPrinter* SelectPrinter();
    void ReadPrinter(QPrinter& printer);
    void RunCheckedMode();
    // Counts shown without re-running the manual handler.
    void ShowCounts();
    // Every selected sheet in order, each a job of its own or, with
    // `oneDocument`, a page of one job; false when cancelled or failed.
    bool PrintSheets(QPagedPaintDevice& device, bool oneDocument);
    void SayPrintFailed(int64_t total);

    TViewerSession& m_session;
    TZelDialogs& m_dialogs;
    QWidget* m_preview = nullptr;
    const TMapPage* m_page = nullptr;
    TSheetLayout m_layout;
    bool m_ready = false;
    QString m_printerName;
    std::unique_ptr<QPrinter> m_printer;
    int64_t m_sheetsPrinted = 0;
};

}  // namespace kartolo
