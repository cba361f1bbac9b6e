/*
 * Builds a message box from a request and returns the number of the button that answered it. The
 * constructor lays out icon, text, an optional answer line and the buttons; a click goes through
 * Answer, which may copy the typed text back, while closing goes through reject. Both end in done,
 * whose number RunModal returns.
 */
#include "dialogs/lib/MessageDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/lib/DialogData.h"
#include "dialogs/lib/DialogQt.h"
#include "dialogs/lib/DialogValues.h"

namespace kartolo {
namespace {

QStyle::StandardPixmap PixmapOf(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case DialogIcon::Error: return QStyle::SP_MessageBoxCritical;
    case DialogIcon::Information: return QStyle::SP_MessageBoxInformation;
    // Serves Warning; None does not get here, because the constructor hides the icon instead.
    default: return QStyle::SP_MessageBoxWarning;
    }
}

// Keeps a reference to the request, which must therefore outlive the dialog.
class MessageDialog final : public QDialog {
public:
    explicit MessageDialog(const MessageBoxRequest& request) : m_request(request)
    {
        setWindowTitle(FromCp1251(request.caption));
        SetBackground(*this, ResolveColour(request.backColour, palette()));

        auto* top = new QHBoxLayout;
        auto* icon = new QLabel(this);
        icon->setObjectName("Icon");
        DialogIcon kind = IconByName(request.icon ? request.icon : "");
        // The hidden label stays out of the layout and takes no room, but can still be found by
        // its name.
        if (kind == DialogIcon::None) {
            icon->hide();
        } else {
            int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            icon->setPixmap(style()->standardIcon(PixmapOf(kind), nullptr, this).pixmap(side, side));
            top->addWidget(icon, 0, Qt::AlignTop);
        }
        auto* text = new QLabel(FromCp1251(request.text), this);
        text->setObjectName("Text");
        // Plain text keeps Qt from reading markup into a text that contains tags.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setMinimumWidth(240);
        SetForeground(*text, ResolveColour(request.textColour, palette()));
        top->addWidget(text, 1);

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        if (request.withAnswer) AddAnswerLine(*layout);
        AddButtons(*layout);
    }

    // Escape and the window's close button arrive here. They bypass Answer, so the typed text is
    // not copied back even when the result is 1.
    void reject() override { done(m_closeAnswer); }

private:
    const MessageBoxRequest& m_request;
    QLineEdit* m_answer = nullptr;
    int m_closeAnswer = 2;

    void AddAnswerLine(QVBoxLayout& layout)
    {
        m_answer = new QLineEdit(this);
        m_answer->setObjectName("Answer");
        if (m_request.answer) {
            TDialogDataBlock block(m_request.answer, ZelDialogsTextSize);
            // A byte capacity can limit characters because Windows-1251 uses one byte for each.
            m_answer->setMaxLength(int(block.TextCapacity(0)));
            m_answer->setText(FromCp1251(*block.ReadText(0)));
        }
        layout.addWidget(m_answer);
    }

    // With "Yes" alone, the second button is hidden and closing answers 1. With "No" alone as the
    // second text, the first is hidden, the second becomes the default and closing answers 2.
    void AddButtons(QVBoxLayout& layout)
    {
        QString first = FromCp1251(m_request.button1);
        QString second = FromCp1251(m_request.button2);
        // A box must be answerable: without any button text the first button
        // still shows.
        if (first.isEmpty() && second.isEmpty()) first = "OK";
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        auto* button1 = AddButton(*row, first, "Button1", 1);
        auto* button2 = AddButton(*row, second, "Button2", 2);
        if (second.isEmpty()) {
            button2->hide();
            m_closeAnswer = 1;
        }
        if (first.isEmpty()) button1->hide();
        (first.isEmpty() ? button2 : button1)->setDefault(true);
        layout.addLayout(row);
    }

    QPushButton* AddButton(QHBoxLayout& row, const QString& text, const char* name, int answer)
    {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, Safely([this, answer] { Answer(answer); }));
        row.addWidget(button);
        return button;
    }

    void Answer(int answer)
    {
        // The caller's buffer changes on button 1 alone; button 2 leaves the proposed answer as it
        // was.
        if (answer == 1 && m_answer && m_request.answer) {
            TDialogDataBlock block(m_request.answer, ZelDialogsTextSize);
            block.WriteText(0, ToCp1251(m_answer->text()));
        }
        done(answer);
    }
};

}  // namespace

int32_t RunMessageBox(const MessageBoxRequest& request)
{
    // Must come before the dialog is constructed, since making a widget already needs the
    // application object.
    if (!CanShowDialogs()) return -1;
    MessageDialog dialog(request);
    return RunModal(dialog);
}

}  // namespace kartolo
