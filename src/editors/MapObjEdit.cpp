/*
 * Shows one map object or one network object in two editable lists and writes the edits back on
 * Enter. Setting an object of one kind drops the other and refills both lists; ShownParams then
 * picks the parameter set that filling, committing and the menu commands work on. Enter commits
 * the parameters first, then the properties, and tells the host only when everything converted.
 * Colours and pictures are edited in dialogs that store their result at once, without waiting for
 * Enter. A successful add and a confirmed delete go through the layer or level and end in a
 * refill, which discards typing not yet committed.
 */
#include "editors/MapObjEdit.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>

#include "base/Cp1251.h"
#include "base/MessagePort.h"
#include "base/NumberText.h"
#include "editors/EditorColors.h"
#include "editors/EditorDialogs.h"
#include "editors/EditorWindow.h"
#include "editors/MapMenuStyle.h"
#include "editors/MapPictureDialog.h"
#include "editors/ValueListEditor.h"
#include "model/MapDocument.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapComms.h"
#include "script/ParamValues.h"
#include "script/ZCMABitmap.h"

namespace kartolo {
namespace {

// The model keeps its strings in code page 1251 while the widgets take Unicode, so text is
// converted on its way in and out. Mixing the two up garbles Cyrillic names, and a name passed on
// for deletion would no longer match.
QString FromModel(const std::string& text) { return QString::fromStdString(Cp1251::ToUtf8(text)); }
std::string ToModel(const QString& text) { return Cp1251::FromUtf8(text.toStdString()); }

TValueListEditor* NewList(QTabWidget* tabs, const char* tabTitle, const char* keyTitle, const char* name)
{
    auto* list = new TValueListEditor(QString::fromUtf8(keyTitle), QString::fromUtf8("Значение"), tabs);
    list->setObjectName(name);
    AddFilledTab(tabs, tabTitle, list);
    return list;
}

}  // namespace

TMapObjEdit::TMapObjEdit(QWidget* parent) : QWidget(parent, EditorFlagsFor(parent))
{
    setWindowTitle(QString::fromUtf8("Редактор свойств"));
    setGeometry(10, 50, 200, 300);
    m_tabs = FillWithTabs(this);
    // The order of these two calls fixes the tab positions that ParamsTab (0) and PropertiesTab
    // (1) name.
    m_paramList = NewList(m_tabs, "Параметры", "Параметр", "ParamList");
    m_propertyList = NewList(m_tabs, "Свойства", "Свойство", "PropertyList");
    m_paramList->OnEnter = [this] { ListKeyEnter(); };
    m_propertyList->OnEnter = [this] { ListKeyEnter(); };
    // Only the parameter list needs this handler, because only FillParams puts ellipsis buttons on
    // rows.
    m_paramList->OnEllipsisClick = [this](int row) { ParamEllipsisClick(row); };
    m_popupMenu = NewMapMenu(this);
    m_popupMenu->addAction(QString::fromUtf8("Добавить параметр"), this, [this] { AddParamClick(); });
    m_popupMenu->addAction(QString::fromUtf8("Удалить параметр"), this, [this] { DeleteParamClick(); });
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(QString::fromUtf8("Свойства параметра"), this, [this] { ParamPropertiesClick(); });
}

TMapObjEdit::~TMapObjEdit() = default;

void TMapObjEdit::set_MapObject(TMapObject* object)
{
    // At most one of m_object and m_comm is set at a time. ShownParams, Refill and the commit rely
    // on that, so the other kind is released before the refill.
    m_comm.Reset();
    m_object = Ref<TMapObject>(object);
    Refill();
}

void TMapObjEdit::set_MapComm(TMapComm* comm)
{
    m_object.Reset();
    m_comm = Ref<TMapComm>(comm);
    Refill();
}

TObjectParam* TMapObjEdit::ShownParams() const
{
    if (m_object) return m_object->Params();
    if (m_comm) return m_comm->Params();
    return nullptr;
}

// With neither object set this leaves both lists empty, which is how the host shows "nothing
// selected".
void TMapObjEdit::Refill()
{
    m_paramList->Clear();
    m_propertyList->Clear();
    if (TObjectParam* params = ShownParams()) FillParams(*params);
    if (m_object) FillMapObjectProperties(*m_object);
    if (m_comm) FillCommProperties(*m_comm);
}

void TMapObjEdit::FillParams(const TObjectParam& params)
{
    for (int i = 0; i < params.Count(); ++i) {
        const int32_t id = params.IdAt(i);
        if (id >= FirstSystemId) continue;
        const int row = m_paramList->AddRow(FromModel(params.NameOf(id)), FromModel(params.GetText(id)));
        // System values are skipped, so a row number is not a parameter index. With ids 5, 1000000
        // and 7 the list has rows 0 and 1, and row 1 carries id 7. Later code must go through
        // RowId to reach the parameter.
        m_paramList->SetRowId(row, id);
        const int32_t type = params.ValueAt(i)->type;
        if (type == ParamColor || type == ParamPicture) m_paramList->SetEllipsis(row);
    }
}

// The steps are not one transaction: when a property cell fails to convert, the parameters written
// before it stay written, but OnPropertyChange is not called.
void TMapObjEdit::ListKeyEnter()
{
    TObjectParam* params = ShownParams();
    if (m_readOnly || !params) return;
    if (!CommitParams(*params)) return;
    if (m_object && !CommitMapObject(*m_object)) return;
    if (m_comm && !CommitComm(*m_comm)) return;
    if (OnPropertyChange) OnPropertyChange(this);
}

bool TMapObjEdit::CommitParams(TObjectParam& params)
{
    for (int row = 0; row < m_paramList->rowCount(); ++row) {
        const int32_t id = m_paramList->RowId(row);
        // Rows only ever name user values; this keeps the system's out of reach.
        if (id < 0 || id >= FirstSystemId) continue;
        params.SetText(id, ToModel(m_paramList->Value(row)));
    }
    return true;
}

std::optional<int32_t> TMapObjEdit::PropertyInt(const char* keyUtf8)
{
    return ConvertInt(m_propertyList->ValueOf(QString::fromUtf8(keyUtf8)));
}

// Parsing works on the model's encoding, while the error message quotes the text as the user typed
// it. The message is shown here, so callers just stop on an empty result and must not report it
// again.
std::optional<int32_t> TMapObjEdit::ConvertInt(const QString& text)
{
    if (auto value = ParsePlatformInt(ToModel(text))) return value;
    ShowMessage(NotAnIntegerText(text.toStdString()));
    return std::nullopt;
}

// The position of the cell's text in its pick list, -1 when it is not
// there.  An empty cell is "none" unless an unnamed item stands in the list:
// then it is that item, so a symbol without a name is not lost on commit.
int TMapObjEdit::PickPosition(const char* keyUtf8) const
{
    // The row has to exist: callers ask only for keys that the matching fill method adds for the
    // same kind and type of object.
    const int row = m_propertyList->FindRow(QString::fromUtf8(keyUtf8));
    return int(m_propertyList->PickList(row).indexOf(m_propertyList->Value(row)));
}

void TMapObjEdit::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (OnVisibleChange) OnVisibleChange(this);
}

void TMapObjEdit::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (OnVisibleChange) OnVisibleChange(this);
}

void TMapObjEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu opens without blocking, and its actions look up the shown object and current row
    // when they are clicked, not when it opens.
    m_popupMenu->popup(event->globalPos());
    event->accept();
}

void TMapObjEdit::ParamEllipsisClick(int row)
{
    // The host may show another object while a dialog is open; the value
    // still goes to the object whose row was clicked.
    const Ref<TMapObject> object = m_object;
    const Ref<TMapComm> comm = m_comm;
    // A bare pointer into one of the two objects held above. Those references must live until the
    // dialog calls below return.
    TObjectParam* params = ShownParams();
    const int32_t id = m_paramList->RowId(row);
    if (!params || id < 0) return;
    const int32_t type = params->TypeOf(id);
    if (type == ParamColor) EditColorParam(*params, row, id);
    if (type == ParamPicture) EditPictureParam(*params, id);
}

void TMapObjEdit::EditColorParam(TObjectParam& params, int row, int32_t id)
{
    // A cell that does not convert is an error, not black.
    const std::optional<int32_t> initial = ConvertInt(m_paramList->Value(row));
    if (!initial) return;
    QColorDialog dialog(BgrColor(uint32_t(*initial)), this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The colour goes back as decimal text, whatever notation the cell used before.
    const std::string text = std::to_string(ToBgr(dialog.selectedColor()));
    params.SetText(id, text);
    // The row number means something only while the same parameters are shown. If the host
    // switched objects during the dialog, the value is stored but the list is left alone.
    if (ShownParams() == &params) m_paramList->SetValue(row, QString::fromStdString(text));
}

void TMapObjEdit::EditPictureParam(TObjectParam& params, int32_t id)
{
    // Stays empty when the value holds no bitmap, which the dialog tells apart from a bitmap of
    // size 0x0.
    std::optional<TBitmap> picture;
    const Variant value = GetParamValue(params, id);
    if (const TBitmap* shown = ScriptBitmapOf(value)) picture = *shown;
    TMapPictureDialog dialog(FromModel(params.NameOf(id)), std::move(picture), this);
    dialog.exec();
    auto* stored = new TZCMABitmap();
    *stored->Bitmap() = dialog.Picture();
    // The dialog's result code is not consulted, so a parameter without a bitmap gets an empty one
    // even if the user only closes the window.
    SetParamValue(params, id, Variant::AdoptDispatch(stored));
}

// Searches the layers of the document's current page, not of the object's own page. The result is
// null when the object has no page or document, or when no layer of the current page contains it.
TMapObjects* TMapObjEdit::LayerOfObject() const
{
    TMapPage* page = m_object && m_object->Page() ? m_object->Page() : nullptr;
    TMapDocument* document = page ? page->Document() : nullptr;
    TMapPage* current = document ? document->Pages()->CurrentPage() : nullptr;
    if (!current) return nullptr;
    for (int i = 0; i < current->LayerCount(); ++i)
        if (current->Layer(i)->IndexOf(m_object.Get()) >= 0) return current->Layer(i);
    return nullptr;
}

void TMapObjEdit::AddParamClick()
{
    if (!ShownParams()) return;
    int32_t type = 0;
    std::string name;
    if (!NewParamDialog(m_dialogs, type, name)) return;
    bool added = false;
    if (m_object) {
        TMapObjects* layer = LayerOfObject();
        // Only a return of 1 counts as added; without a layer nothing is tried.
        added = layer && layer->AddUserParam(name, type) == 1;
    } else if (TMapComms* level = m_comm ? m_comm->Level() : nullptr) {
        added = level->AddObjectParam(name, type);
    }
    if (added) {
        Refill();
        return;
    }
    QMessageBox::warning(this, QString::fromUtf8("Предупреждение"),
                         QString::fromUtf8("Параметр с таким именем существует или это имя зарезервировано!"),
                         QMessageBox::Ok);
}

void TMapObjEdit::DeleteParamClick()
{
    const int row = m_paramList->currentRow();
    if (!ShownParams() || row < 0) return;
    // Layer and level delete by name, so the key cell supplies it rather than the row id. It is
    // read before the question is asked.
    const std::string name = ToModel(m_paramList->Key(row));
    if (EditorMsgBox(m_dialogs, "Удаление параметра", "Выбранный параметр будет удален у всех объектов слоя",
                     "Удалить", "Не удалять", IconWarning) != 1)
        return;
    if (m_object) {
        if (TMapObjects* layer = LayerOfObject()) layer->DeleteUserParam(name);
    } else if (TMapComms* level = m_comm ? m_comm->Level() : nullptr) {
        level->DeleteObjectParam(name);
    }
    Refill();
}

void TMapObjEdit::ParamPropertiesClick()
{
    TObjectParam* params = ShownParams();
    const int row = m_paramList->currentRow();
    if (!params || row < 0) return;
    const int32_t id = m_paramList->RowId(row);
    ParamPropertiesDialog(m_dialogs, params->NameOf(id), id, params->TypeOf(id));
}

}  // namespace kartolo
