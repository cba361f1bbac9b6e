#pragma once
// The settings dialog: the viewer's settings record, and the map's symbol
// sets saved to and loaded from symbol files.  "Ok" writes the controls back
// into the session's record; "Cancel" leaves the record as it was.

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

#include "dialogs/Tzeldialogs.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace kartolo {

class ViewerSettings;
class TViewerSession;

class TSetting final : public QDialog {
    Q_OBJECT

public:
    enum Page { General, Interface, Recognition, Graphics, Google };

    explicit TSetting(TViewerSession& session, QWidget* parent = nullptr);

    // Shows the dialog modally over the session's record; true when "Ok"
    // closed it (the record then holds the controls' values).
    bool Edit();
    // Edit's halves, for tests that drive the dialog without a modal loop.
    void Fill();
    bool Finish();

    // The main window hides the "Google" page when it is first shown.
    void SetPageVisible(Page page, bool visible);
    bool PageVisible(Page page) const;
    TZelDialogs& Dialogs() { return m_dialogs; }
    // How the symbol buttons learn a file name; empty text cancels.  The
    // default asks with the open or save dialog.
    std::function<QString(bool forSaving)> AskSymbolFile;

    QTabWidget* PageControl1 = nullptr;
    // "Общие"
    QLineEdit* MarkFile = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QLineEdit* CommFile = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    // "Интерфейс"
    QRadioButton* GCLine = nullptr;
    QRadioButton* GCRound = nullptr;
    QRadioButton* CCLine = nullptr;
    QRadioButton* CCRound = nullptr;
    // "Распознание объектов"
    QSlider* TrackBar1 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QSlider* TrackBar3 = nullptr;
    // "Графика"
    QCheckBox* Acsel = nullptr;
    QGroupBox* ScalingGroup = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    // "Google"
    QLineEdit* GKLat = nullptr;
    QLineEdit* GKLon = nullptr;
    QLineEdit* GCashe = nullptr;
    QCheckBox* GDownload = nullptr;
    QLineEdit* GProxy = nullptr;
    QSpinBox* GPort = nullptr;
    QLineEdit* GProxyUser = nullptr;
    QLineEdit* GProxyPass = nullptr;
    QCheckBox* GPPS = nullptr;

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    void AcselClick();
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

private:
    QWidget* BuildGeneral();
    QWidget* BuildInterface();
    QWidget* BuildRecognition();
    QWidget* BuildGraphics();
    QWidget* BuildGoogle();
    void Store(ViewerSettings& settings);
    void StorePassword(ViewerSettings& settings);
    void ShowPassword(const ViewerSettings& settings);
    // Writes the bytes to the chosen symbol file; a failure is said.
    void SaveSymbolFile(const std::vector<uint8_t>& bytes);
    void Warn(const char* utf8Text);

    TViewerSession& m_session;
    TZelDialogs m_dialogs;
    bool m_confirmed = false;
};

}  // namespace kartolo
