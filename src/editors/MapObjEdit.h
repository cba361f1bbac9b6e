#pragma once
// The "Редактор свойств" window: the parameters and the drawing properties
// of one map object or one network object in two key-and-value lists.
// Enter writes both lists back to the object; the pop-up menu adds and
// deletes user parameters of the object's layer or level and shows a
// parameter's properties, through the dialog library.
//
// The object is held while it is shown, so an object deleted elsewhere
// stays valid until the host shows another one.

#include <QWidget>

#include <functional>
#include <optional>

#include "base/RefCounted.h"
#include "dialogs/Tzeldialogs.h"
#include "model/MapObject.h"
#include "networks/MapComm.h"

class QMenu;
class QTabWidget;

namespace kartolo {

class TMapObjects;
class TMapComms;
class TValueListEditor;

class TMapObjEdit : public QWidget {
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(TMapObjEdit* sender)>;

    static constexpr int ParamsTab = 0;
    static constexpr int PropertiesTab = 1;
    // Values of parameters with this id or more belong to the system.
    static constexpr int32_t FirstSystemId = 1000000;

    explicit TMapObjEdit(QWidget* parent = nullptr);
    ~TMapObjEdit() override;

    // Showing one object (or none) forgets the other kind and any typing.
    void set_MapObject(TMapObject* object);
    void set_MapComm(TMapComm* comm);
    TMapObject* MapObject() const { return m_object.Get(); }
    TMapComm* MapComm() const { return m_comm.Get(); }

    bool get_ReadOnly() const { return m_readOnly; }
    void set_ReadOnly(bool readOnly) { m_readOnly = readOnly; }

    NotifyEvent OnVisibleChange;
    NotifyEvent OnPropertyChange;

    TValueListEditor* ParamList() const { return m_paramList; }
    TValueListEditor* PropertyList() const { return m_propertyList; }
    QTabWidget* Tabs() const { return m_tabs; }
    QMenu* PopupMenu() const { return m_popupMenu; }
    TZelDialogs& Dialogs() { return m_dialogs; }

    // Enter in either list: writes the lists back unless read-only.
    void ListKeyEnter();
    void ParamEllipsisClick(int row);
    void AddParamClick();
    void DeleteParamClick();
    void ParamPropertiesClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Refill();
    void FillParams(const TObjectParam& params);
    void FillMapObjectProperties(const TMapObject& object);
    void FillCommProperties(const TMapComm& comm);
    bool CommitParams(TObjectParam& params);
    bool CommitMapObject(TMapObject& object);
    bool CommitComm(TMapComm& comm);
    // The number in the property row with the key, by the platform's integer
    // conversion; none (after the conversion error was shown) when it does
    // not convert.
    std::optional<int32_t> PropertyInt(const char* keyUtf8);
    // The text by the platform's integer conversion; none, after the
    // conversion error was shown, when it does not convert.
    static std::optional<int32_t> ConvertInt(const QString& text);
    // PropertyInt handed to `store`; false when the cell did not convert.
    bool StoreInt(const char* keyUtf8, const std::function<void(int32_t)>& store);
    int PickPosition(const char* keyUtf8) const;
    TObjectParam* ShownParams() const;
    // The layer of the current page that holds the shown map object.
    TMapObjects* LayerOfObject() const;
    void EditColorParam(TObjectParam& params, int row, int32_t id);
    void EditPictureParam(TObjectParam& params, int32_t id);

    Ref<TMapObject> m_object;
    Ref<TMapComm> m_comm;
    bool m_readOnly = false;
    TZelDialogs m_dialogs;
    QTabWidget* m_tabs = nullptr;
    TValueListEditor* m_paramList = nullptr;
    TValueListEditor* m_propertyList = nullptr;
    QMenu* m_popupMenu = nullptr;
};

}  // namespace kartolo
