/*
 * Shows one page's layers and network levels in two lists and applies clicks to the model. The
 * page holds the state: FillLists copies the names and current indexes out of it, while the signs
 * are read from it during painting. Handlers change the model first, then refresh the list where
 * needed, then raise the event, so a listener sees the new state. The page pointer is not owned,
 * so DetachPage has to be called before a shown page is destroyed.
 */
#include "editors/MapLayersEdit.h"

#include <QMenu>

#include "base/Cp1251.h"
#include "base/ViewWindow.h"
#include "editors/EditorWindow.h"
#include "editors/MapLayerList.h"
#include "editors/MapMenuStyle.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"

namespace kartolo {
namespace {

// A line outside the list, such as -1, leaves nothing selected. Selecting from code does not raise
// OnLineClick, which is wired to mouse clicks and keys, so refilling a list cannot loop back into
// the click handlers.
void Select(QListWidget* list, int line)
{
    if (line >= 0 && line < list->count())
        list->setCurrentRow(line);
    else
        list->clearSelection();
}

}  // namespace

TMapLayersEdit::TMapLayersEdit(QWidget* parent) : QWidget(parent, EditorFlagsFor(parent))
{
    setWindowTitle(QString::fromUtf8("Слои"));
    setGeometry(10, 50, 200, 300);
    m_tabs = FillWithTabs(this);
    CloseOnEscape(this);
    m_layerList = new TMapLayerList(
        [this](int line) {
            // Runs on each paint of a row, also when no page is shown, hence the null checks.
            TMapObjects* layer = m_page ? m_page->Layer(line) : nullptr;
            return layer && layer->Visible() ? TLayerSign::Eye : TLayerSign::None;
        },
        this);
    m_levelList = new TMapLayerList(
        [this](int line) {
            TMapComms* level = Levels() ? Levels()->Layer(line) : nullptr;
            if (!level) return TLayerSign::None;
            // Hidden is tested before Visible, so a level that is both gets the exclamation mark,
            // not the eye.
            if (level->Hidden()) return TLayerSign::Exclamation;
            return level->Visible() ? TLayerSign::Eye : TLayerSign::None;
        },
        this);
    m_layerList->setObjectName("LayerList");
    m_levelList->setObjectName("LevelList");
    // The order of these two calls gives the tab indexes LayersTab (0) and LevelsTab (1).
    AddFilledTab(m_tabs, "Слои", m_layerList);
    AddFilledTab(m_tabs, "Коммуникации", m_levelList);
    m_layerList->OnLineClick = [this](int line) { LayerListClick(line); };
    m_layerList->OnLineDoubleClick = [this](int line) { LayerListDblClick(line); };
    m_levelList->OnLineClick = [this](int line) { LevelListClick(line); };
    m_levelList->OnLineDoubleClick = [this](int line) { LevelListDblClick(line); };
    // Connected after the tabs are in, because adding the first tab to a QTabWidget already emits
    // currentChanged.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { TabsChange(); });
    // The menus must exist before set_ReadOnly hands them to the lists, otherwise the lists would
    // be given null menus.
    BuildMenus();
    set_ReadOnly(false);
}

TMapLayersEdit::~TMapLayersEdit() = default;

void TMapLayersEdit::BuildMenus()
{
    m_layerMenu = NewMapMenu(this);
    m_layerMenu->addAction(QString::fromUtf8("Новый слой"), this, [this] { NewLayerClick(); });
    m_layerMenu->addAction(QString::fromUtf8("Удалить слой"), this, [this] { DeleteLayerClick(); });
    m_layerMenu->addAction(QString::fromUtf8("Свойства"), this, [this] { LayerPropertiesClick(); });
    m_layerMenu->addAction(QString::fromUtf8("Вверх"), this, [this] { LayerUpClick(); });
    m_layerMenu->addAction(QString::fromUtf8("Вниз"), this, [this] { LayerDownClick(); });
    m_levelMenu = NewMapMenu(this);
    m_levelMenu->addAction(QString::fromUtf8("Новый уровень"), this, [this] { NewLevelClick(); });
    m_levelMenu->addAction(QString::fromUtf8("Удалить уровень"), this, [this] { DeleteLevelClick(); });
    m_levelMenu->addAction(QString::fromUtf8("Скрытый/Доступный"), this, [this] { HiddenLevelClick(); });
    m_levelMenu->addAction(QString::fromUtf8("Свойства"), this, [this] { LevelPropertiesClick(); });
}

TMapCommLevels* TMapLayersEdit::Levels() const { return m_page ? m_page->CommLevels() : nullptr; }

void TMapLayersEdit::ShowPage(TMapPage* page)
{
    m_page = page;
    FillLists();
}

void TMapLayersEdit::LayersChanged(TMapPage* page)
{
    // The null test matters when no page is shown: null would equal m_page and trigger a refill.
    if (page && page == m_page) FillLists();
}

void TMapLayersEdit::DetachPage(TMapPage* page)
{
    if (page && page == m_page) ShowPage(nullptr);
}

void TMapLayersEdit::FillLists()
{
    // Clearing loses the selection, so it is set again below from the page's own current indexes.
    // A command that wants another line selected must change those indexes before it calls this.
    m_layerList->clear();
    m_levelList->clear();
    if (m_page) {
        for (int i = 0; i < m_page->LayerCount(); ++i)
            m_layerList->addItem(QString::fromStdString(
                Cp1251::ToUtf8(m_page->Layer(i)->Params()->GetText(LayerParam::Name))));
        Select(m_layerList, m_page->CurrentLayer());
        TMapCommLevels* levels = Levels();
        for (int i = 0; i < levels->Count(); ++i)
            m_levelList->addItem(QString::fromStdString(
                Cp1251::ToUtf8(levels->Layer(i)->Params()->GetText(CommLevelParam::LevelName))));
        Select(m_levelList, levels->CurrentLevel());
    }
    m_layerList->viewport()->update();
    m_levelList->viewport()->update();
}

// Affects the menus alone: a double click still switches visibility in a read-only window.
void TMapLayersEdit::set_ReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_layerList->SetPopupMenu(readOnly ? nullptr : m_layerMenu);
    m_levelList->SetPopupMenu(readOnly ? nullptr : m_levelMenu);
}

void TMapLayersEdit::set_Parent(QWidget* parent)
{
    // Both are read before setParent, which hides the widget. The position keeps its numbers but
    // not its origin: a window at (10, 50) on the screen lands at (10, 50) inside the new parent.
    const bool shown = isVisible();
    const QPoint at = pos();
    setParent(parent, EditorFlagsFor(parent));
    move(at);
    // Changing the parent hides a widget; the window keeps its visibility.
    if (shown) show();
}

int TMapLayersEdit::ActivePageIndex() const { return m_tabs->currentIndex(); }

void TMapLayersEdit::SetActivePageIndex(int index) { m_tabs->setCurrentIndex(index); }

void TMapLayersEdit::LayerListClick(int line)
{
    if (!m_page) return;
    m_page->SetCurrentLayer(line);
    Raise(OnEditChange);
}

void TMapLayersEdit::LayerListDblClick(int line)
{
    TMapObjects* layer = m_page ? m_page->Layer(line) : nullptr;
    if (!layer) return;
    layer->SetVisible(!layer->Visible());
    // The names are unchanged, so a repaint that asks for the signs again replaces a full refill.
    m_layerList->viewport()->update();
    Raise(OnMapVisibleChange);
}

void TMapLayersEdit::LevelListClick(int line)
{
    if (!Levels()) return;
    Levels()->SetCurrentLevel(line);
    Raise(OnEditChange);
}

void TMapLayersEdit::LevelListDblClick(int line)
{
    TMapComms* level = Levels() ? Levels()->Layer(line) : nullptr;
    // A hidden level ignores the double click; it has to be made available from the menu first.
    if (!level || level->Hidden()) return;
    level->SetVisible(!level->Visible());
    m_levelList->viewport()->update();
    Raise(OnCommsVisibleChange);
}

void TMapLayersEdit::TabsChange()
{
    // Selection marks made while working on one tab do not carry over to the other.
    if (m_page) {
        // Goes through the objects of every layer, not just the current one, and repaints once
        // after the loops.
        for (int i = 0; i < m_page->LayerCount(); ++i) {
            TMapObjects* layer = m_page->Layer(i);
            for (int j = 0; j < layer->Count(); ++j) layer->Item(j)->SetSelected(false);
        }
        if (IViewWindow* window = m_page->ViewWindow()) window->PaintNow();
    }
    // Raised even when no page is shown.
    Raise(OnEditChange);
}

}  // namespace kartolo
