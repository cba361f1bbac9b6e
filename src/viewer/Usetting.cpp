/*
 * Builds the modal settings dialog and moves values between its controls and the session's
 * settings record. Edit runs three steps in order: Fill copies the record into the controls, exec
 * waits for the user, and Finish stores the controls into a copy of the record and hands that copy
 * to the session, but only if Button1Click has set m_confirmed. Record texts are Windows-1251
 * while the widgets hold QString, so they pass through FromRecord and ToRecord. The symbol-file
 * buttons stand outside this cycle and act on the open map or on a file at once.
 */
#include "viewer/Usetting.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>

#include "base/Cp1251.h"
#include "base/FileIO.h"
#include "base/NumberText.h"
#include "viewer/core/ProxyPassword.h"
#include "viewer/core/SymbolFiles.h"
#include "viewer/core/ViewerHost.h"
#include "viewer/core/ViewerSession.h"
#include "viewer/core/ViewerSettings.h"

namespace kartolo {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// Record strings are in Windows-1251 and Qt strings are built from UTF-8, hence the two-step
// conversion. ToRecord is the way back, and it also prepares the texts handed to MsgBox.
QString FromRecord(const std::string& cp1251) { return QString::fromStdString(Cp1251::ToUtf8(cp1251)); }
std::string ToRecord(const QString& text) { return Cp1251::FromUtf8(text.toStdString()); }
// The file functions used below take std::string paths, so the name goes through Qt's file-name
// encoding. Messages turn it back with QFile::decodeName.
std::string NativeName(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A maxLength of 0 leaves QLineEdit's own default limit in place, as for the file names and the
// coefficients.
QLineEdit* LineEdit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(U(caption), parent);
    button->setObjectName(name);
    return button;
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption)
{
    auto* radio = new QRadioButton(U(caption), parent);
    radio->setObjectName(name);
    return radio;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption)
{
    auto* check = new QCheckBox(U(caption), parent);
    check->setObjectName(name);
    return check;
}

QGroupBox* Group(QWidget* parent, const char* caption) { return new QGroupBox(U(caption), parent); }

// The two kinds of coordinates the grid and the cursor can be shown in;
// the buttons are named `prefix` + "Line" and `prefix` + "Round".
QGroupBox* CoordinateKinds(QWidget* parent, const char* caption, const std::string& prefix, QRadioButton*& linear,
                           QRadioButton*& angular)
{
    // Qt makes radio buttons with the same parent mutually exclusive, so each pair needs its own
    // group box. With the page as the parent, choosing a grid kind would clear the cursor kind.
    // The prefix "GC" gives the names "GCLine" and "GCRound".
    QGroupBox* group = Group(parent, caption);
    auto* layout = new QVBoxLayout(group);
    linear = Radio(group, (prefix + "Line").c_str(), "Прямоугольные (линейные)");
    angular = Radio(group, (prefix + "Round").c_str(), "Угловые");
    layout->addWidget(linear);
    layout->addWidget(angular);
    return group;
}

// A text shown as the user writes numbers; the record keeps single precision.
QString CoefficientText(float value) { return QString::fromStdString(FloatToText(double(value))); }

// The old value when the text is not a number.
float CoefficientValue(const QLineEdit& edit, float old)
{
    // The parsed double is narrowed to the float the record holds. With an old value of 1.5, the
    // text "2" gives 2 and the text "abc" gives 1.5 again, without a message.
    const std::optional<double> value = TextToFloat(edit.text().toStdString());
    return value ? float(*value) : old;
}

}  // namespace

TSetting::TSetting(TViewerSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName("Setting");
    setWindowTitle(U("Настройки"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The order of these calls must match enum Page, because SetPageVisible and PageVisible cast a
    // Page straight to a tab index: Graphics is 3 and is the fourth tab added. addTab also takes
    // ownership of the parentless page that each Build method returns.
    PageControl1->addTab(BuildGeneral(), U("Общие"));
    PageControl1->addTab(BuildInterface(), U("Интерфейс"));
    PageControl1->addTab(BuildRecognition(), U("Распознание объектов"));
    PageControl1->addTab(BuildGraphics(), U("Графика"));
    PageControl1->addTab(BuildGoogle(), U("Google"));
    layout->addWidget(PageControl1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = Button(this, "Button1", "Ok");
    Button1->setDefault(true);
    Button2 = Button(this, "Button2", "Cancel");
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    // The connections have to follow the Build calls, since BitBtn1 to BitBtn3 and Acsel are null
    // until their pages exist.
    connect(Button1, &QPushButton::clicked, this, &TSetting::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetting::Button2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TSetting::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSetting::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TSetting::BitBtn3Click);
    connect(Acsel, &QCheckBox::clicked, this, &TSetting::AcselClick);

    m_dialogs.set_Button1("Ok");
    m_dialogs.set_Button2("Cancel");
    m_dialogs.set_FonColor(int32_t(0x8000000Fu));

    // FormCreate: pages that offer nothing on this system stay out of sight.
    SetPageVisible(Recognition, false);
    // Hiding a tab does not destroy its controls, so Fill and Store still carry the DirectDraw
    // flag and the scaling mode through this page while the user cannot see it.
    SetPageVisible(Graphics, false);

    // Both Qt dialogs return an empty string when cancelled, which is what the callers test for.
    // The lambda captures this, so a copy of it must not outlive the dialog.
    AskSymbolFile = [this](bool forSaving) {
        const QString filter = U("Файлы значков (*.mrk)");
        return forSaving ? QFileDialog::getSaveFileName(this, QString(), QString(), filter)
                         : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    };
}

QWidget* TSetting::BuildGeneral()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    QGroupBox* marks = Group(page, "Картографические значки");
    auto* marksForm = new QFormLayout(marks);
    MarkFile = LineEdit(marks, "MarkFile");
    marksForm->addRow(U("Файл по умолчанию:"), MarkFile);
    auto* marksButtons = new QHBoxLayout;
    BitBtn3 = Button(marks, "BitBtn3", "Сохранить");
    BitBtn4 = Button(marks, "BitBtn4", "Загрузить");
    BitBtn4->setEnabled(false);
    marksButtons->addWidget(BitBtn3);
    marksButtons->addWidget(BitBtn4);
    marksButtons->addStretch(1);
    marksForm->addRow(marksButtons);
    layout->addWidget(marks);

    QGroupBox* comms = Group(page, "Коммуникационные объекты");
    auto* commsForm = new QFormLayout(comms);
    CommFile = LineEdit(comms, "CommFile");
    commsForm->addRow(U("Файл по умолчанию:"), CommFile);
    auto* commsButtons = new QHBoxLayout;
    BitBtn1 = Button(comms, "BitBtn1", "Загрузить значки");
    BitBtn2 = Button(comms, "BitBtn2", "Сохранить");
    commsButtons->addWidget(BitBtn1);
    commsButtons->addWidget(BitBtn2);
    commsButtons->addStretch(1);
    commsForm->addRow(commsButtons);
    layout->addWidget(comms);
    layout->addStretch(1);
    return page;
}

QWidget* TSetting::BuildInterface()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CoordinateKinds(page, "Координаты сетки", "GC", GCLine, GCRound));
    layout->addWidget(CoordinateKinds(page, "Координаты курсора", "CC", CCLine, CCRound));
    layout->addStretch(1);
    return page;
}

QWidget* TSetting::BuildRecognition()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QGroupBox* likeness = Group(page, "Подобие цвета");
    auto* form = new QFormLayout(likeness);
    // The array holds the addresses of the member pointers, so the loop can create each slider and
    // assign it to its member: i = 0 makes "TrackBar1" and sets TrackBar1.
    QSlider** bars[] = {&TrackBar1, &TrackBar2, &TrackBar3};
    const char* captions[] = {"Red", "Grren", "Blue"};
    for (int i = 0; i < 3; ++i) {
        auto* bar = new QSlider(Qt::Horizontal, likeness);
        bar->setObjectName(QString("TrackBar%1").arg(i + 1));
        bar->setRange(0, 100);
        form->addRow(U(captions[i]), bar);
        *bars[i] = bar;
    }
    form->addRow(new QLabel(U("Коеффоциент сглаживания : "), likeness));
    layout->addWidget(likeness);
    layout->addStretch(1);
    return page;
}

QWidget* TSetting::BuildGraphics()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    Acsel = Check(page, "Acsel", "Использовать DirectDraw");
    layout->addWidget(Acsel);
    ScalingGroup = Group(page, "Режим масштабирования");
    ScalingGroup->setObjectName("ScalingGroup");
    // The four buttons share ScalingGroup as their parent, so only one can be checked. AcselClick
    // hides the group as a whole; hiding leaves the checked button as it is, and Store can still
    // read the mode.
    auto* modes = new QVBoxLayout(ScalingGroup);
    RadioButton1 = Radio(ScalingGroup, "RadioButton1", "Удаление пикселей");
    RadioButton2 = Radio(ScalingGroup, "RadioButton2", "Сохранение черных пикселей за счет белых");
    RadioButton3 = Radio(ScalingGroup, "RadioButton3", "Сохранение белых пикселей за счет черных");
    RadioButton4 = Radio(ScalingGroup, "RadioButton4", "Аппроксимация цвета в блоке");
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) modes->addWidget(radio);
    layout->addWidget(ScalingGroup);
    layout->addStretch(1);
    return page;
}

QWidget* TSetting::BuildGoogle()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    QGroupBox* coefficients = Group(page, "Коэффициенты преобразования координат");
    auto* coefficientsForm = new QFormLayout(coefficients);
    GKLat = LineEdit(coefficients, "GKLat");
    GKLon = LineEdit(coefficients, "GKLon");
    coefficientsForm->addRow(U("Широты:"), GKLat);
    coefficientsForm->addRow(U("Долготы:"), GKLon);
    layout->addWidget(coefficients);

    QGroupBox* cache = Group(page, "Кэш");
    auto* cacheForm = new QFormLayout(cache);
    // The limit counts characters. The record applies its own cut in bytes when Store hands the
    // text over.
    GCashe = LineEdit(cache, "GCashe", 1000);
    cacheForm->addRow(U("Папка для кэша:"), GCashe);
    GDownload = Check(cache, "GDownload", "Закачивать недостающие данные с сервера Google");
    cacheForm->addRow(GDownload);
    layout->addWidget(cache);

    QGroupBox* proxy = Group(page, "Прокси сервер");
    auto* proxyForm = new QFormLayout(proxy);
    GProxy = LineEdit(proxy, "GProxy", 250);
    GPort = new QSpinBox(proxy);
    GPort->setObjectName("GPort");
    // The range is exactly that of uint16_t, so the mask and cast in Store lose nothing.
    GPort->setRange(0, 65535);
    auto* address = new QHBoxLayout;
    address->addWidget(GProxy, 1);
    address->addWidget(new QLabel(U("порт:"), proxy));
    address->addWidget(GPort);
    proxyForm->addRow(U("Адрес:"), address);
    GProxyUser = LineEdit(proxy, "GProxyUser", 250);
    proxyForm->addRow(U("User:"), GProxyUser);
    // A sealed field has room for this many bytes of password.
    GProxyPass = LineEdit(proxy, "GProxyPass", int(ProxyPassword::MaxLength));
    // Only the display is masked: text() still returns the real password, which is why Finish
    // clears the field once it has been read.
    GProxyPass->setEchoMode(QLineEdit::Password);
    proxyForm->addRow(U("Password:"), GProxyPass);
    GPPS = Check(proxy, "GPPS", "Сохранить");
    proxyForm->addRow(GPPS);
    layout->addWidget(proxy);
    layout->addStretch(1);
    return page;
}

// A hidden tab keeps its index, so hiding one page does not shift the numbers of the pages after
// it.
void TSetting::SetPageVisible(Page page, bool visible) { PageControl1->setTabVisible(int(page), visible); }

bool TSetting::PageVisible(Page page) const { return PageControl1->isTabVisible(int(page)); }

// The result of exec is not needed, because Finish goes by m_confirmed, which only Button1Click
// sets. Cancel, Esc and the window's close button therefore all leave the record alone.
bool TSetting::Edit()
{
    Fill();
    exec();
    return Finish();
}

void TSetting::Fill()
{
    // The dialog can be shown again, so an earlier "Ok" must not count for this run.
    m_confirmed = false;
    const ViewerSettings& s = m_session.Settings();
    Acsel->setChecked(s.UseDirectDraw());
    // setChecked does not emit clicked, so the handler is called by hand to make the scaling group
    // match the box just set.
    AcselClick();
    // Any mode other than the three named ones selects RadioButton1, which Store writes back as
    // ColorOnColor.
    switch (s.ScalingMode()) {
    case ViewerSettings::BlackOnWhite: RadioButton2->setChecked(true); break;
    case ViewerSettings::WhiteOnBlack: RadioButton3->setChecked(true); break;
    case ViewerSettings::HalfTone: RadioButton4->setChecked(true); break;
    default: RadioButton1->setChecked(true);
    }
    (s.GridCoordMode() != 0 ? GCRound : GCLine)->setChecked(true);
    (s.CursorCoordMode() != 0 ? CCRound : CCLine)->setChecked(true);
    MarkFile->setText(FromRecord(s.MapSymbolFile()));
    CommFile->setText(FromRecord(s.NetworkSymbolFile()));
    GCashe->setText(FromRecord(s.TileCacheFolder()));
    GProxy->setText(FromRecord(s.ProxyAddress()));
    GProxyUser->setText(FromRecord(s.ProxyUser()));
    GKLat->setText(CoefficientText(s.LatitudeCoefficient()));
    GKLon->setText(CoefficientText(s.LongitudeCoefficient()));
    GDownload->setChecked(s.DownloadMissingTiles());
    GPort->setValue(s.ProxyPort());
    GPPS->setChecked(s.KeepProxyPassword());
    ShowPassword(s);
}

bool TSetting::Finish()
{
    if (m_confirmed) {
        // Store works on a copy, so settings without a control here keep their present values and
        // the session receives the whole record in one call.
        ViewerSettings settings = m_session.Settings();
        Store(settings);
        m_session.SetSettings(settings);
    }
    // The password leaves the window with it.
    GProxyPass->clear();
    return m_confirmed;
}

void TSetting::Store(ViewerSettings& s)
{
    s.SetUseDirectDraw(Acsel->isChecked());
    s.SetScalingMode(RadioButton2->isChecked()   ? ViewerSettings::BlackOnWhite
                     : RadioButton3->isChecked() ? ViewerSettings::WhiteOnBlack
                     : RadioButton4->isChecked() ? ViewerSettings::HalfTone
                                                 : ViewerSettings::ColorOnColor);
    // Fill treats any nonzero mode as angular, and here it becomes exactly 1: a record holding 2
    // checks GCRound and is saved as 1.
    s.SetGridCoordMode(GCRound->isChecked() ? 1 : 0);
    s.SetCursorCoordMode(CCRound->isChecked() ? 1 : 0);
    // The record cuts each text to its field less the NUL, counted in the
    // record's single-byte code page.
    s.SetMapSymbolFile(ToRecord(MarkFile->text()));
    s.SetNetworkSymbolFile(ToRecord(CommFile->text()));
    s.SetTileCacheFolder(ToRecord(GCashe->text()));
    s.SetProxyAddress(ToRecord(GProxy->text()));
    s.SetProxyUser(ToRecord(GProxyUser->text()));
    // The settings passed in must already hold the current coefficients, as the copy made in
    // Finish does, because they are the fallback for text that is not a number.
    s.SetLatitudeCoefficient(CoefficientValue(*GKLat, s.LatitudeCoefficient()));
    s.SetLongitudeCoefficient(CoefficientValue(*GKLon, s.LongitudeCoefficient()));
    s.SetDownloadMissingTiles(GDownload->isChecked());
    s.SetProxyPort(uint16_t(GPort->value() & 0xFFFF));
    s.SetKeepProxyPassword(GPPS->isChecked());
    StorePassword(s);
}

// Puts the stored password into its field. A sealed one needs the user's key; if the key cannot be
// had, the password stays empty and so does the field. The key and the local plain text are wiped
// after use, leaving the text in GProxyPass until Finish clears it.
void TSetting::ShowPassword(const ViewerSettings& s)
{
    const TPasswordField field = s.ProxyPasswordField();
    std::string password;
    if (!ProxyPassword::IsSealed(field)) {
        password = ProxyPassword::Open(field, TPasswordKey{});
    } else if (auto key = ProxyPassword::LoadOrCreateKey(ProxyPassword::KeyPath())) {
        password = ProxyPassword::Open(field, *key);
        WipeKey(*key);
    }
    GProxyPass->setText(FromRecord(password));
    WipeText(password);
}

void TSetting::StorePassword(ViewerSettings& s)
{
    // The field starts zeroed and is filled only when the box is ticked, a password was entered,
    // and both getting the key and sealing succeed. In every other case the zeroed field replaces
    // what the record held, so this method never writes an unsealed password.
    TPasswordField field{};
    if (GPPS->isChecked() && !GProxyPass->text().isEmpty()) {
        std::string password = ToRecord(GProxyPass->text());
        std::optional<TPasswordKey> key = ProxyPassword::LoadOrCreateKey(ProxyPassword::KeyPath());
        std::optional<TPasswordField> sealed = key ? ProxyPassword::Seal(password, *key) : std::nullopt;
        // The plain text and the key are wiped before the outcome is examined, so success and
        // failure both pass through here.
        WipeText(password);
        if (key) WipeKey(*key);
        if (sealed)
            field = *sealed;
        else
            Warn("Пароль не сохранён: не удалось получить ключ пользователя для его защиты.");
    }
    s.SetProxyPasswordField(field);
}

// The scaling modes are offered only while DirectDraw is off.
void TSetting::AcselClick() { ScalingGroup->setVisible(!Acsel->isChecked()); }

void TSetting::Button1Click()
{
    // This only marks the run as confirmed. The controls are read later, in Finish, so code that
    // drives the dialog without Edit must call Finish itself.
    m_confirmed = true;
    accept();
}

void TSetting::Button2Click() { reject(); }

// Takes UTF-8 text and converts both strings to Windows-1251 for MsgBox.
void TSetting::Warn(const char* utf8Text) { m_dialogs.MsgBox(ToRecord(U("Внимание")), ToRecord(U(utf8Text)), "ICONWARNING"); }

// Replaces the network symbols of the open map from a file: choose, read, check, confirm, replace.
// The map changes at once, so a later "Cancel" in the dialog does not bring the old symbols back.
// Without a host, a map or a chosen name nothing happens.
void TSetting::BitBtn1Click()
{
    TViewerHost* host = m_session.Host();
    TMapDocument* document = host ? host->Document() : nullptr;
    if (!document) return;
    const QString chosen = AskSymbolFile ? AskSymbolFile(false) : QString();
    if (chosen.isEmpty()) return;
    const std::string fileName = WithSymbolFileExtension(NativeName(chosen));
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(fileName);
    // A failed read is passed as a null pointer. The dereference of bytes at the end relies on
    // this check never reporting Acceptable for null.
    switch (CheckNetworkSymbolFile(bytes ? &*bytes : nullptr, *document)) {
    case TSymbolFileCheck::Unreadable: return;
    case TSymbolFileCheck::Damaged:
        // The temporary QByteArray behind constData lives until the end of the full expression, so
        // the pointer stays valid throughout the call to Warn.
        Warn((U("Файл «") + QFile::decodeName(QByteArray::fromStdString(fileName)) +
              U("» не содержит таблицы значков или повреждён."))
                 .toUtf8()
                 .constData());
        return;
    case TSymbolFileCheck::TooFew:
        Warn("Количество значков в выбранном файле меньше чем уже используется. Такая замена не допускается.");
        return;
    case TSymbolFileCheck::Acceptable: break;
    }
    // Only the answer 1 goes on; any other result leaves the map untouched.
    if (m_dialogs.MsgBox(ToRecord(U("Внимание")),
                         ToRecord(U("После замены значков изменится отображение всех сложных коммуникационных "
                                    "объектов. Продолжить?")),
                         "ICONWARNING") != 1)
        return;
    // The map is repainted only if the replacement reports success.
    if (ReplaceNetworkSymbols(*document, *bytes)) m_session.RepaintMap();
}

// Shared by the two save buttons, which differ only in the bytes they pass. The bytes are prepared
// before the file name is asked for, and an empty name drops them.
void TSetting::SaveSymbolFile(const std::vector<uint8_t>& bytes)
{
    const QString chosen = AskSymbolFile ? AskSymbolFile(true) : QString();
    if (chosen.isEmpty()) return;
    const std::string fileName = WithSymbolFileExtension(NativeName(chosen));
    const FileWriteResult saved = WriteFileAtomically(fileName, bytes);
    if (!saved)
        Warn((U("Файл значков «") + QFile::decodeName(QByteArray::fromStdString(fileName)) +
              U("» не записан (прежний файл не изменён): ") + QString::fromUtf8(saved.Error.c_str()))
                 .toUtf8()
                 .constData());
}

// Saves the map's network symbols, the same set BitBtn1Click replaces; BitBtn3Click does this for
// the map symbols. Both do nothing when no map is open.
void TSetting::BitBtn2Click()
{
    TViewerHost* host = m_session.Host();
    if (TMapDocument* document = host ? host->Document() : nullptr) SaveSymbolFile(NetworkSymbolFileBytes(*document));
}

void TSetting::BitBtn3Click()
{
    TViewerHost* host = m_session.Host();
    if (TMapDocument* document = host ? host->Document() : nullptr) SaveSymbolFile(MapSymbolFileBytes(*document));
}

}  // namespace kartolo
