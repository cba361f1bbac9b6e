/*
 * Builds a parameter dialog from a parsed description and ties its fields to a caller's data
 * block. Each element becomes a widget placed at fixed pixels; data fields load their value from
 * the block at once and leave a writer behind. An OK button runs the writers and closes with its
 * id, while other ways out leave the block untouched. Elements must all be added before the window
 * is sized, because its size follows from their positions.
 */
#include "dialogs/lib/ParamDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <vector>

#include "dialogs/lib/DialogData.h"
#include "dialogs/lib/DialogDescription.h"
#include "dialogs/lib/DialogFonts.h"
#include "dialogs/lib/DialogQt.h"

namespace kartolo {
namespace {

// Room kept between the last element and the window's edge when the window
// grows to hold its elements.
constexpr int kMargin = 8;
// A description that yields nothing still gives a window one can see and close.
constexpr int kMinimumWidth = 120, kMinimumHeight = 40;

QString NameOf(DialogElementKind kind)
{
    std::string_view name = DialogElementName(kind);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Covers direct children in the parent's own coordinates, so they must have been placed already.
// Without children the rectangle is null and its right() is -1, which makes the callers' right() +
// 1 come to 0.
QRect ChildrenBounds(const QWidget& parent)
{
    QRect bounds;
    for (QObject* child : parent.children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            bounds |= widget->geometry();
    return bounds;
}

// Places a widget at the element's position; a side of 0 is the widget's own.
void Place(QWidget& widget, const DialogElement& e, QSize natural)
{
    // Zero and negative sides both take the natural size, and described sides are capped at 4096.
    // Positions may be negative, down to -4096.
    int width = e.width > 0 ? ClampPixels(e.width) : natural.width();
    int height = e.height > 0 ? ClampPixels(e.height) : natural.height();
    widget.setGeometry(ClampPixels(e.x), ClampPixels(e.y), width, height);
}

// Expects width times height pixels, row by row. The source keeps red in the low byte and QRgb
// keeps it in the third, so each pixel is repacked: 0x000000FF becomes opaque red.
QPixmap ToPixmap(const DialogPicture& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            // The index is computed in size_t so that a large picture cannot overflow int.
            uint32_t c = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
            line[x] = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        }
    }
    return QPixmap::fromImage(image);
}

// Owns its widgets through Qt's parent links but only refers to the data block, which must outlive
// it.
class ParamDialog final : public QDialog {
public:
    ParamDialog(const QString& caption, TDialogDataBlock& block) : m_block(block)
    {
        setWindowTitle(caption);
        // Set before Build, because children inherit this font and their natural sizes are
        // measured with it.
        setFont(DialogTextFont(font()));
    }

    // Calls itself through AddGroupBox for nested elements, with the group box as parent.
    void Build(const std::vector<DialogElement>& elements, QWidget& parent)
    {
        for (const DialogElement& e : elements) Add(e, parent);
    }

    void FitSize(int32_t width, int32_t height)
    {
        // An element at x 10 with width 200 has right() 209, so the window needs 209 + 1 + 8 = 218
        // pixels. A requested width of 100 grows to 218, while one of 300 stays.
        QRect bounds = ChildrenBounds(*this);
        int w = std::max({ClampPixels(width), bounds.right() + 1 + kMargin, kMinimumWidth});
        int h = std::max({ClampPixels(height), bounds.bottom() + 1 + kMargin, kMinimumHeight});
        setFixedSize(w, h);
    }

private:
    TDialogDataBlock& m_block;
    // Run in the order the fields were added, so of two fields at the same offset the later one
    // wins.
    std::vector<std::function<void()>> m_writers;
    std::map<DialogElementKind, int> m_counts;
    bool m_hasDefault = false;

    // Data elements are named after their offset, buttons after their id,
    // the rest by their place among the elements of their kind.
    QString ObjectName(const DialogElement& e)
    {
        switch (e.kind) {
        case DialogElementKind::Label:
        case DialogElementKind::LabelEx:
        // Numbers start at 0 and run separately for each kind, so Label and LabelEx do not share a
        // count. A group box is named after its children are built, so a nested box gets a lower
        // number than the one around it.
        case DialogElementKind::GroupBox: return NameOf(e.kind) + "_" + QString::number(m_counts[e.kind]++);
        default: return NameOf(e.kind) + "_" + QString::number(e.id);
        }
    }

    void Add(const DialogElement& e, QWidget& parent)
    {
        QWidget* widget = nullptr;
        // Each kind needs a case here: the pointer starts out null and is used right after the
        // switch.
        switch (e.kind) {
        case DialogElementKind::OkButton:
        case DialogElementKind::CancelButton: widget = AddButton(e, parent); break;
        case DialogElementKind::Label:
        case DialogElementKind::LabelEx: widget = AddLabel(e, parent); break;
        case DialogElementKind::Edit: widget = AddEdit(e, parent); break;
        case DialogElementKind::NumBox: widget = AddNumBox(e, parent); break;
        case DialogElementKind::ComboBox: widget = AddComboBox(e, parent); break;
        case DialogElementKind::GroupBox: widget = AddGroupBox(e, parent); break;
        case DialogElementKind::Image: widget = AddImage(e, parent); break;
        }
        widget->setObjectName(ObjectName(e));
    }

    QWidget* AddButton(const DialogElement& e, QWidget& parent)
    {
        auto* button = new QPushButton(FromCp1251(e.text), &parent);
        Place(*button, e, button->sizeHint());
        bool confirms = e.kind == DialogElementKind::OkButton;
        // The first OK button becomes the default; later ones leave it so.
        if (confirms && !m_hasDefault) {
            button->setDefault(true);
            m_hasDefault = true;
        }
        int id = e.id;
        connect(button, &QPushButton::clicked, this, Safely([this, id, confirms] {
            if (confirms)
                for (auto& write : m_writers) write();
            // The described id becomes the dialog's result. Closing the window gives Qt's
            // Rejected, 0, so a button with id 0 cannot be told from closing.
            done(id);
        }));
        return button;
    }

    QWidget* AddLabel(const DialogElement& e, QWidget& parent)
    {
        auto* label = new QLabel(FromCp1251(e.text), &parent);
        label->setTextFormat(Qt::PlainText);
        SetForeground(*label, ResolveColour(e.colour, label->palette()));
        if (e.kind == DialogElementKind::LabelEx) {
            DescribedFont chosen =
                ChooseDescribedFont(label->font(), FromCp1251(e.fontName), std::min(e.fontSize, 200), e.bold);
            chosen.font.setItalic(e.italic);
            chosen.font.setUnderline(e.underline);
            chosen.font.setStrikeOut(e.strikeOut);
            label->setFont(chosen.font);
            // The shift becomes a top margin, which lowers the text inside the label without
            // moving the label itself.
            label->setContentsMargins(0, chosen.topShift, 0, 0);
        }
        // Placed last, because the natural size depends on the font and the margin just set.
        Place(*label, e, label->sizeHint());
        return label;
    }

    // A field whose bytes are not in the block is shown empty and disabled.
    QWidget* AddEdit(const DialogElement& e, QWidget& parent)
    {
        auto* edit = new QLineEdit(&parent);
        Place(*edit, e, edit->sizeHint());
        std::optional<std::string> text = m_block.ReadText(e.Offset());
        // Returning before a writer is added means that OK leaves an unreadable field alone.
        if (!text) {
            edit->setEnabled(false);
            return edit;
        }
        edit->setMaxLength(int(m_block.TextCapacity(e.Offset())));
        edit->setText(FromCp1251(*text));
        int32_t offset = e.Offset();
        m_writers.push_back([this, edit, offset] { m_block.WriteText(offset, ToCp1251(edit->text())); });
        return edit;
    }

    QWidget* AddNumBox(const DialogElement& e, QWidget& parent)
    {
        auto* box = new QSpinBox(&parent);
        // Limits given in reverse are put in order: 10 and 1 become 1 to 10. The range comes
        // before the natural size, which depends on the longest number, and before the value,
        // which Qt's default range of 0 to 99 would cut.
        if (e.HasLimits()) box->setRange(std::min(e.minimum, e.maximum), std::max(e.minimum, e.maximum));
        else box->setRange(INT_MIN, INT_MAX);
        Place(*box, e, box->sizeHint());
        std::optional<int32_t> value = m_block.ReadInt32(e.Offset());
        if (!value) {
            box->setEnabled(false);
            return box;
        }
        // A value outside the limits moves to the nearest one, and OK writes that back: with
        // limits 1 to 10, a stored 50 shows as 10 and is saved as 10.
        box->setValue(*value);
        int32_t offset = e.Offset();
        m_writers.push_back([this, box, offset] { m_block.WriteInt32(offset, box->value()); });
        return box;
    }

    QWidget* AddComboBox(const DialogElement& e, QWidget& parent)
    {
        auto* combo = new QComboBox(&parent);
        for (const std::string& item : e.items) combo->addItem(FromCp1251(item));
        Place(*combo, e, combo->sizeHint());
        std::optional<int32_t> index = m_block.ReadInt32(e.Offset());
        if (!index) {
            combo->setEnabled(false);
            return combo;
        }
        // An index outside the list selects nothing and stays as it was
        // unless the user picks an item.
        combo->setCurrentIndex(*index >= 0 && *index < combo->count() ? *index : -1);
        int32_t offset = e.Offset();
        m_writers.push_back([this, combo, offset] {
            if (combo->currentIndex() >= 0) m_block.WriteInt32(offset, combo->currentIndex());
        });
        return combo;
    }

    QWidget* AddGroupBox(const DialogElement& e, QWidget& parent)
    {
        auto* group = new QGroupBox(FromCp1251(e.text), &parent);
        // Children come first so that an automatic size can enclose them; their positions count
        // from the group box's own corner.
        Build(e.children, *group);
        QRect bounds = ChildrenBounds(*group);
        Place(*group, e, QSize(bounds.right() + 1 + kMargin, bounds.bottom() + 1 + kMargin));
        return group;
    }

    // A picture larger than the element's box shows its top-left part, as
    // much as the box holds.
    QWidget* AddImage(const DialogElement& e, QWidget& parent)
    {
        auto* label = new QLabel(&parent);
        // A side left at 0 asks for the largest picture side instead, and the label then takes the
        // size of the picture returned.
        int32_t boxWidth = e.width > 0 ? e.width : TDialogDataBlock::MaxPictureSide;
        int32_t boxHeight = e.height > 0 ? e.height : TDialogDataBlock::MaxPictureSide;
        std::optional<DialogPicture> picture = m_block.ReadPicture(e.Offset(), boxWidth, boxHeight);
        // Without a picture an automatic side becomes 0, while described sides keep their room.
        QSize natural(0, 0);
        if (picture) {
            label->setPixmap(ToPixmap(*picture));
            natural = QSize(picture->width, picture->height);
        }
        Place(*label, e, natural);
        // QLabel centres vertically by default, which would set a small picture below the top of
        // its box.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
};

}  // namespace

int32_t RunParamDialog(const char* caption, const char* description, TDialogDataBlock& block,
                       int32_t width, int32_t height)
{
    if (!CanShowDialogs()) return -1;
    // A null description counts as empty and still opens a window of at least the minimum size.
    // Parse problems are not reported from here; the elements concerned are simply absent.
    DialogDescription parsed = ParseDialogDescription(description ? description : "");
    ParamDialog dialog(FromCp1251(caption), block);
    dialog.Build(parsed.elements, dialog);
    dialog.FitSize(width, height);
    return RunModal(dialog);
}

}  // namespace kartolo
