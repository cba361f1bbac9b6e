#pragma once
// "Экспорт изображения...": the current view as it is on screen, or the
// current page's whole content at a chosen scale, saved as PNG or as a
// one-page PDF (by the file name's ending).  A page picture is drawn in
// strips under a progress dialog that can stop it; a stopped or failed
// export writes nothing.

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kartolo {

class TViewerSession;
class TZelDialogs;

class TExportImage final : public QDialog {
    Q_OBJECT

public:
    // Larger pictures are refused rather than half allocated.
    static constexpr int32_t MaxSide = 16384;
    static constexpr int64_t MaxPixels = int64_t(8192) * 8192;

    // `viewPicture` gives the map control's picture as shown.
    TExportImage(TViewerSession& session, TZelDialogs& dialogs, std::function<QImage()> viewPicture,
                 QWidget* parent = nullptr);

    // How the file is chosen; empty text cancels.  The default asks with the
    // save dialog.
    std::function<QString()> AskFileName;

    QRadioButton* ViewButton = nullptr;
    QRadioButton* PageButton = nullptr;
    QSpinBox* ScaleEdit = nullptr;
    QLabel* SizeLabel = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The page picture's size at the chosen scale, or none without a page
    // or content.
    std::optional<QSize> PagePictureSize() const;
    std::optional<QSize> PagePictureSize(int percent) const;
    // Asks for the file and writes it; true when a file was written.
    bool SaveClick();
    // The whole content of the current page at `scale` percent; a null
    // picture when stopped or impossible.
    QImage RenderPage(int scale);

private:
    void ShowSize();
    void Warn(const QString& text);

    TViewerSession& m_session;
    TZelDialogs& m_dialogs;
    std::function<QImage()> m_viewPicture;
};

}  // namespace kartolo
