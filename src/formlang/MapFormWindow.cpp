/*
 * Builds a dialog once from a form's type, then shows, docks, moves and refills it. Clicks travel
 * the other way and end in the form's Fire, with the control wrapped in a TFormObject, or null for
 * a link. The dialog sits in a QPointer because a dock host that has become its parent may destroy
 * it first, so the public calls test it before use. The form is held by reference and must outlive
 * the window.
 */
#include "formlang/MapFormWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "base/Cp1251.h"
#include "formlang/AlignLayout.h"
#include "formlang/FormBuilder.h"
#include "formlang/MapFormDialog.h"
#include "formlang/ZelDesignLib.h"
#include "formlang/core/FormObject.h"
#include "script/MapForm.h"

namespace kartolo {
namespace {

constexpr std::string_view BlankPage = "about:blank";

QString ToQt(std::string_view cp1251) { return QString::fromStdString(Cp1251::ToUtf8(cp1251)); }

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

// Depth first: each control's own children before the next control.
TZDControl* FindControl(QWidget& parent, const QString& name)
{
    for (QObject* child : parent.children()) {
        TZDControl* control = ZDControlOf(child);
        // A child that is no control is skipped together with everything under it; where names
        // repeat, the first match wins.
        if (!control) continue;
        if (control->Widget().objectName() == name) return control;
        if (TZDControl* inner = FindControl(control->Widget(), name)) return inner;
    }
    return nullptr;
}

IDispatch* NewObjectOver(TZDControl* control)
{
    return control ? new TFormObject(control->DesignLib()) : nullptr;
}

}  // namespace

bool FollowFormLink(TMapForm& form, const std::string& url)
{
    if (url == BlankPage) return true;
    // The cut is at 11, the length of about:blank, so about:blankinfo fires info with no sender
    // object.
    if (url.find(BlankPage) != std::string::npos) form.Fire(nullptr, url.size() > 11 ? url.substr(11) : std::string());
    return false;
}

TMapFormWindow::TMapFormWindow(TMapForm& form, QWidget* dockHost) : m_form(form), m_dockHost(dockHost)
{
    m_dialog = new TMapFormDialog(nullptr);
    // Closing only hides the dialog, so the same one can be shown again later.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    m_dialog->setWindowTitle(ToQt(form.Caption()));
    m_dialog->setSizeGripEnabled(false);
    Fill();
    SetBounds({form.Left(), form.Top(), form.Width(), form.Height()});
}

TMapFormWindow::~TMapFormWindow() { delete m_dialog.data(); }

void TMapFormWindow::Fill()
{
    switch (m_form.Type()) {
    case MapFormHtml: {
        auto* browser = new QTextBrowser(m_dialog);
        // With links off, a click only reports its address and the page stays, so the result of
        // FollowFormLink is not used.
        browser->setOpenLinks(false);
        browser->setOpenExternalLinks(false);
        QObject::connect(browser, &QTextBrowser::anchorClicked, m_dialog, [this](const QUrl& url) {
            FollowFormLink(m_form, url.toString().toStdString());
        });
        m_dialog->SetBrowser(browser);
        break;
    }
    case MapFormDescribed:
        // The parser's message is not shown: what was built before a problem stays.
        ParseForm(m_form.Code(), *m_dialog, false, [this](TZelDesignLib& sender) {
            // A control without a handler text is ignored; otherwise the Ref holds the wrapper
            // until Fire returns.
            if (sender.OnClick().empty()) return;
            Ref<TFormObject> object = MakeRef<TFormObject>(sender);
            m_form.Fire(object.Get(), sender.OnClick());
        });
        break;
    default: {
        auto* label = new QLabel(m_dialog);
        label->setObjectName(QStringLiteral("text"));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(m_dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        break;
    }
    }
    CodeChanged();
}

// Fill ends here too, so the first text or page goes in the same way as later ones. Nothing here
// parses a description again, so a described form keeps the controls it was built with.
void TMapFormWindow::CodeChanged()
{
    if (!m_dialog) return;
    const QString code = ToQt(m_form.Code());
    if (QTextBrowser* browser = m_dialog->Browser()) {
        // The page is written in as one string, replacing what was there.
        browser->clear();
        browser->setHtml(code);
    } else if (auto* label = m_dialog->findChild<QLabel*>(QStringLiteral("text"), Qt::FindDirectChildrenOnly)) {
        label->setText(code);
    }
}

// setParent hides the dialog and moves it, so the geometry is saved and put back, and each caller
// must show the dialog itself. Closing on deactivation is cleared so that mode 5 does not carry
// over into the next show.
void TMapFormWindow::Prepare(Qt::WindowFlags flags, QWidget* parent)
{
    const QRect geometry = m_dialog->geometry();
    m_dialog->setParent(parent, flags);
    m_dialog->setGeometry(geometry);
    m_dialog->SetCloseOnDeactivation(false);
    m_dialog->setWindowTitle(ToQt(m_form.Caption()));
    m_dialog->FitBrowser();
}

// Top-left at the cursor, turned to the left of or above it where the window
// would leave the screen.
void TMapFormWindow::PlaceAtCursor()
{
    const QPoint cursor = QCursor::pos();
    const QSize screen = ScreenSize();
    int x = cursor.x(), y = cursor.y();
    // With a 1920-pixel screen, a cursor at 1800 and a 300-pixel window, 2100 exceeds 1920 and x
    // becomes 1500.
    if (x + m_dialog->width() > screen.width()) x = cursor.x() - m_dialog->width();
    if (y + m_dialog->height() > screen.height()) y = cursor.y() - m_dialog->height();
    m_dialog->move(x, y);
}

// Modes 1 and 3 have a fixed size, 2 and 4 can be resized; 1 and 2 block, 3 and 4 return at once.
// Values outside 1 to 9 do nothing.
void TMapFormWindow::Show(int32_t mode)
{
    if (!m_dialog) return;
    const Qt::WindowFlags onTop = Qt::WindowStaysOnTopHint;
    const Qt::WindowFlags fixedDialog = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | onTop;
    const Qt::WindowFlags sizeable = Qt::Window | onTop;
    switch (mode) {
    case 1: case 2:
        Prepare(mode == 1 ? fixedDialog : sizeable, nullptr);
        // exec runs its own event loop until the dialog closes, and the dialog may be gone by
        // then; code added after it must test m_dialog again.
        m_dialog->exec();
        return;
    case 3: case 4:
        Prepare(mode == 3 ? fixedDialog : sizeable, nullptr);
        m_dialog->show();
        return;
    case 5:
        Prepare(Qt::Tool | Qt::FramelessWindowHint | onTop, nullptr);
        PlaceAtCursor();
        // Set after Prepare, which clears it; the activation below gives the window a state it can
        // lose.
        m_dialog->SetCloseOnDeactivation(true);
        m_dialog->show();
        m_dialog->activateWindow();
        return;
    case 6: case 7: case 8: case 9: {
        if (!m_dockHost) {
            Prepare(sizeable, nullptr);
            m_dialog->show();
            return;
        }
        // mode - 6 picks the edge: 6 left, 7 right, 8 top, 9 bottom.
        static constexpr TDesignAlign Edges[] = {TDesignAlign::Left, TDesignAlign::Right, TDesignAlign::Top,
                                                 TDesignAlign::Bottom};
        Prepare(Qt::Widget, m_dockHost);
        TAlignLayout::Of(*m_dockHost);
        TAlignLayout::SetAlign(*m_dialog, int(Edges[mode - 6]));
        m_dialog->show();
        TAlignLayout::Request(m_dockHost);
        return;
    }
    default:
        return;
    }
}

void TMapFormWindow::Hide()
{
    if (m_dialog) m_dialog->hide();
}

bool TMapFormWindow::IsVisible() const { return m_dialog && m_dialog->isVisible(); }

void TMapFormWindow::SetVisible(bool visible)
{
    if (m_dialog) m_dialog->setVisible(visible);
}

void TMapFormWindow::SetBounds(const TFormBounds& bounds)
{
    if (m_dialog) m_dialog->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

TFormBounds TMapFormWindow::Bounds() const
{
    if (!m_dialog) return {m_form.Left(), m_form.Top(), m_form.Width(), m_form.Height()};
    const QRect g = m_dialog->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

IDispatch* TMapFormWindow::NewControlObject(int32_t index)
{
    if (!m_dialog || index < 0) return nullptr;
    int32_t seen = 0;
    // Only direct children that are controls count: with a layout and then two controls, index 1
    // gives the second control.
    for (QObject* child : m_dialog->children())
        if (TZDControl* control = ZDControlOf(child))
            if (seen++ == index) return NewObjectOver(control);
    return nullptr;
}

IDispatch* TMapFormWindow::NewControlObject(std::string_view cp1251Name)
{
    if (!m_dialog || cp1251Name.empty()) return nullptr;
    return NewObjectOver(FindControl(*m_dialog, ToQt(cp1251Name)));
}

TMapFormHost MakeMapFormHost(QWidget* dockHost)
{
    // Held weakly: if the host dies before a form's window is created, the window gets null and
    // docked modes show plain windows.
    QPointer<QWidget> host(dockHost);
    TMapFormHost formHost;
    formHost.CreateWindow = [host](TMapForm& form) -> std::unique_ptr<IMapFormWindow> {
        return std::make_unique<TMapFormWindow>(form, host.data());
    };
    formHost.ScreenSize = [] {
        const QSize size = ScreenSize();
        return std::pair<int32_t, int32_t>{size.width(), size.height()};
    };
    return formHost;
}

}  // namespace kartolo
