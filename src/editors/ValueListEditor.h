#pragma once
// A key-and-value list: two titled columns, keys fixed, values edited in
// place.  A row may offer a pick list (fixed: only its items, or open: any
// text) or an ellipsis button that hands the row to its owner.  Enter, in
// the list or in a cell being edited, takes the cell's text and tells the
// owner.

#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cstdint>
#include <functional>

namespace kartolo {

class TValueListEditor : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int DefaultColWidth = 100;

    TValueListEditor(const QString& keyTitle, const QString& valueTitle, QWidget* parent);

    void Clear() { setRowCount(0); }
    // Appends a row and returns its index.
    int AddRow(const QString& key, const QString& value);
    // -1 when no row has the key.
    int FindRow(const QString& key) const;
    QString Key(int row) const;
    QString Value(int row) const;
    void SetValue(int row, const QString& value);
    // The value of the row with the key; empty when there is none.
    QString ValueOf(const QString& key) const { return Value(FindRow(key)); }

    void SetPickList(int row, const QStringList& items, bool fixed);
    QStringList PickList(int row) const;
    bool IsFixedPickList(int row) const;
    void SetEllipsis(int row);
    bool HasEllipsis(int row) const;
    // A number the owner keeps with the row (a parameter id).
    void SetRowId(int row, int32_t id);
    int32_t RowId(int row) const;

    // The owner's handlers.
    std::function<void()> OnEnter;
    std::function<void(int row)> OnEllipsisClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TValueListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TValueListDelegate(TValueListEditor* list) : QStyledItemDelegate(list), m_list(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Takes the editor's text into its cell and closes the editor.
    void Finish(QWidget* editor);

    TValueListEditor* m_list;
};

}  // namespace kartolo
