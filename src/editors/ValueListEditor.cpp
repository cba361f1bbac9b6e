/*
 * Shows keys beside values that are edited in place. What a row offers is stored as extra data on
 * its value cell, where the delegate reads it to choose a combo box, a field with a button or Qt's
 * default editor. The delegate's overrides must agree on these widget kinds: createEditor makes
 * them, and the other two recognise them to move text in and out. Enter and the button both commit
 * the text first, so the owner's handler finds the new value in the list.
 */
#include "editors/ValueListEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace kartolo {
namespace {

// Qt leaves roles above UserRole to applications, so these cannot clash with the text it stores
// itself.
enum ValueRole : int {
    PickListRole = Qt::UserRole + 1,
    FixedRole,
    EllipsisRole,
    IdRole,
};

// The main and the keypad key count alike; releases are ignored, so one stroke does not act twice.
bool IsEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A text field with a button at its right end.
class TEllipsisEditor : public QWidget {
public:
    explicit TEllipsisEditor(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_text = new QLineEdit(this);
        m_text->setObjectName("EllipsisText");
        m_text->setFrame(false);
        m_button = new QToolButton(this);
        m_button->setObjectName("EllipsisButton");
        m_button->setText(QStringLiteral("..."));
        layout->addWidget(m_text, 1);
        layout->addWidget(m_button);
        // Focus given to the pair goes on to the text field, so typing works as soon as the editor
        // opens.
        setFocusProxy(m_text);
    }
    QLineEdit* Text() const { return m_text; }
    QToolButton* Button() const { return m_button; }

private:
    QLineEdit* m_text;
    QToolButton* m_button;
};

}  // namespace

TValueListEditor::TValueListEditor(const QString& keyTitle, const QString& valueTitle, QWidget* parent)
    : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels({keyTitle, valueTitle});
    horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not own its delegate; as a child of the list the delegate is deleted with it.
    setItemDelegate(new TValueListDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

int TValueListEditor::AddRow(const QString& key, const QString& value)
{
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(key);
    keyItem->setFlags(keyItem->flags() & ~Qt::ItemIsEditable);
    setItem(row, 0, keyItem);
    // The setters for pick list, ellipsis and id store on this cell and do nothing where it is
    // missing.
    setItem(row, 1, new QTableWidgetItem(value));
    return row;
}

// The match is exact, and the first row wins when a key is repeated. The -1 may go straight to
// Value, which finds no cell and gives an empty string.
int TValueListEditor::FindRow(const QString& key) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (Key(row) == key) return row;
    return -1;
}

QString TValueListEditor::Key(int row) const
{
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->text() : QString();
}

QString TValueListEditor::Value(int row) const
{
    const QTableWidgetItem* cell = item(row, 1);
    return cell ? cell->text() : QString();
}

void TValueListEditor::SetValue(int row, const QString& value)
{
    if (QTableWidgetItem* cell = item(row, 1)) cell->setText(value);
}

// An empty list offers no combo box, whatever `fixed` says, since createEditor looks for a
// non-empty one.
void TValueListEditor::SetPickList(int row, const QStringList& items, bool fixed)
{
    if (QTableWidgetItem* cell = item(row, 1)) {
        cell->setData(PickListRole, items);
        cell->setData(FixedRole, fixed);
    }
}

QStringList TValueListEditor::PickList(int row) const
{
    const QTableWidgetItem* cell = item(row, 1);
    return cell ? cell->data(PickListRole).toStringList() : QStringList();
}

bool TValueListEditor::IsFixedPickList(int row) const
{
    const QTableWidgetItem* cell = item(row, 1);
    return cell && cell->data(FixedRole).toBool();
}

void TValueListEditor::SetEllipsis(int row)
{
    if (QTableWidgetItem* cell = item(row, 1)) cell->setData(EllipsisRole, true);
}

bool TValueListEditor::HasEllipsis(int row) const
{
    const QTableWidgetItem* cell = item(row, 1);
    return cell && cell->data(EllipsisRole).toBool();
}

void TValueListEditor::SetRowId(int row, int32_t id)
{
    if (QTableWidgetItem* cell = item(row, 1)) cell->setData(IdRole, id);
}

int32_t TValueListEditor::RowId(int row) const
{
    const QTableWidgetItem* cell = item(row, 1);
    // A row that was never given an id yields 0, the number unset data converts to; -1 means there
    // is no cell.
    return cell ? cell->data(IdRole).toInt() : -1;
}

void TValueListEditor::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(event)) {
        event->accept();
        if (OnEnter) OnEnter();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

QWidget* TValueListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const int row = index.row();
    // A pick list takes precedence over an ellipsis set on the same row.
    if (!m_list->PickList(row).isEmpty()) {
        auto* box = new QComboBox(parent);
        box->setObjectName("PickList");
        box->setEditable(!m_list->IsFixedPickList(row));
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(m_list->PickList(row));
        return box;
    }
    if (m_list->HasEllipsis(row)) {
        auto* editor = new TEllipsisEditor(parent);
        auto* self = const_cast<TValueListDelegate*>(this);
        connect(editor->Button(), &QToolButton::clicked, self, [self, editor, row] {
            // Committing comes first so that the owner can read the typed text. The row number
            // dates from when the editor opened, so rows must not shift while it is open.
            self->Finish(editor);
            if (self->m_list->OnEllipsisClick) self->m_list->OnEllipsisClick(row);
        });
        return editor;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TValueListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data().toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // A value outside a fixed list gives index -1, which leaves nothing chosen.
        if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentIndex(box->findText(text));
        return;
    }
    // TEllipsisEditor has no Q_OBJECT, so qobject_cast could not tell it from other widgets.
    if (auto* ellipsis = dynamic_cast<TEllipsisEditor*>(editor)) {
        ellipsis->Text()->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TValueListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentText());
        return;
    }
    if (auto* ellipsis = dynamic_cast<TEllipsisEditor*>(editor)) {
        model->setData(index, ellipsis->Text()->text());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void TValueListDelegate::Finish(QWidget* editor)
{
    // The view answers commitData by calling setModelData, which reads the editor; closing it
    // first would lose the text.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TValueListDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && IsEnter(event)) {
        Finish(editor);
        m_list->setFocus();
        if (m_list->OnEnter) m_list->OnEnter();
        // The key ends here; passed on, it could reach the list's keyPressEvent and call OnEnter a
        // second time.
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace kartolo
