// The pop-up menu commands of the layers editor.
#include <string>

#include "editors/EditorDialogs.h"
#include "editors/MapLayerList.h"
#include "editors/MapLayersEdit.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"

namespace kartolo {
namespace {

// Both captions serve the properties commands as well as the commands that create.
const char* const LayerDialogCaption = "Параметры нового слоя";
const char* const LevelDialogCaption = "Параметры нового уровня";

// Shows the identifier and name of a layer or level and stores what comes
// back: the dialog has only an OK button, so its answer does not matter.
void EditKeyAndName(const TZelDialogs& dialogs, const char* caption, TObjectParam& params, int32_t keyId,
                    int32_t nameId)
{
    // The dialog edits this copy, and both texts are written back even if nothing was changed.
    TKeyAndName texts{params.GetText(keyId), params.GetText(nameId)};
    KeyAndNameDialog(dialogs, caption, texts);
    params.SetText(keyId, texts.Key);
    params.SetText(nameId, texts.Name);
}

}  // namespace

void TMapLayersEdit::NewLayerClick()
{
    if (!m_page) return;
    // The suggested number is the layer count plus one: with three layers the dialog opens with
    // "Layer4".
    TKeyAndName texts{"ID_NEW_LAYER", "Layer" + std::to_string(m_page->LayerCount() + 1)};
    KeyAndNameDialog(m_dialogs, LayerDialogCaption, texts);
    // The new layer goes right after the selected one. With no selection this is -1 + 1 = 0, the
    // front of the list.
    const int at = m_layerList->SelectedLine() + 1;
    m_page->InsertLayer(at);
    TMapObjects* layer = m_page->Layer(at);
    if (!layer) return;
    layer->Params()->SetText(LayerParam::Key, texts.Key);
    layer->Params()->SetText(LayerParam::Name, texts.Name);
    // Has to precede FillLists, which selects whatever layer the page calls current.
    m_page->SetCurrentLayer(at);
    FillLists();
}

void TMapLayersEdit::DeleteLayerClick()
{
    const int line = m_layerList->SelectedLine();
    if (!m_page || line < 0) return;
    // The list holds one row per layer, so its count stands for the page's; the last layer cannot
    // be deleted.
    if (m_layerList->count() < 2) {
        EditorMsgBox(m_dialogs, "Удаление слоя", "Невозможно удалить единственный слой!", "OK", "Отмена",
                     IconWarning);
        return;
    }
    TMapObjects* layer = m_page->Layer(line);
    if (!layer) return;
    // An empty layer goes without a question; for one with objects, any answer other than 1
    // cancels.
    if (layer->Count() > 0 && EditorMsgBox(m_dialogs, "Удаление слоя",
                                           "Удаляется слой, содержащий объекты! Продолжить?", "Да", "Нет",
                                           IconQuestion) != 1)
        return;
    m_page->DeleteLayer(line);
    // Index 0 still exists, because at least two layers were present before the deletion.
    m_page->SetCurrentLayer(0);
    FillLists();
    Raise(OnMapVisibleChange);
}

void TMapLayersEdit::LayerPropertiesClick()
{
    // No selection arrives here as line -1, and a null result ends the command.
    TMapObjects* layer = m_page ? m_page->Layer(m_layerList->SelectedLine()) : nullptr;
    if (!layer) return;
    EditKeyAndName(m_dialogs, LayerDialogCaption, *layer->Params(), LayerParam::Key, LayerParam::Name);
    FillLists();
}

// Later layers are drawn over earlier ones, so "up" is towards the end of the list.
void TMapLayersEdit::MoveLayer(bool towardsTop)
{
    const int line = m_layerList->SelectedLine();
    if (!m_page || line < 0) return;
    // The page's method names run by list position, the opposite of the menu's wording: "up" on
    // the screen is a move down the list. The result is the layer's index after the move; making
    // it current keeps the selection on that layer, so the command can be repeated to move it
    // further.
    const int moved = towardsTop ? m_page->MoveLayerDown(line) : m_page->MoveLayerUp(line);
    m_page->SetCurrentLayer(moved);
    FillLists();
    Raise(OnMapVisibleChange);
}

void TMapLayersEdit::LayerUpClick() { MoveLayer(true); }

void TMapLayersEdit::LayerDownClick() { MoveLayer(false); }

void TMapLayersEdit::NewLevelClick()
{
    TMapCommLevels* levels = Levels();
    if (!levels) return;
    TKeyAndName texts{"ID_NEW_LEVEL", "Level" + std::to_string(levels->Count() + 1)};
    KeyAndNameDialog(m_dialogs, LevelDialogCaption, texts);
    // As with layers, the new level follows the selected one, or becomes the first when none is
    // selected.
    const int at = m_levelList->SelectedLine() + 1;
    levels->Insert(at);
    TMapComms* level = levels->Layer(at);
    if (!level) return;
    level->Params()->SetText(CommLevelParam::LevelKey, texts.Key);
    level->Params()->SetText(CommLevelParam::LevelName, texts.Name);
    levels->SetCurrentLevel(at);
    FillLists();
}

void TMapLayersEdit::DeleteLevelClick()
{
    TMapCommLevels* levels = Levels();
    const int line = m_levelList->SelectedLine();
    TMapComms* level = levels ? levels->Layer(line) : nullptr;
    // Covers a missing page as well as a missing level. Unlike layers, the last remaining level
    // may be deleted.
    if (!level) return;
    if (level->Count() > 0 && EditorMsgBox(m_dialogs, "Удаление уровня коммуникаций",
                                           "Удаляется уровень, содержащий объекты! Продолжить?", "Да", "Нет",
                                           IconQuestion) != 1)
        return;
    levels->Delete(line);
    // The last level becomes current: of three levels two remain and index 1 is passed. When none
    // remain, the index passed is -1.
    levels->SetCurrentLevel(levels->Count() - 1);
    FillLists();
    Raise(OnCommsVisibleChange);
}

void TMapLayersEdit::HiddenLevelClick()
{
    TMapComms* level = Levels() ? Levels()->Layer(m_levelList->SelectedLine()) : nullptr;
    if (!level) return;
    // While a level is hidden its row shows the exclamation mark and a double click on it does
    // nothing.
    level->SetHidden(!level->Hidden());
    FillLists();
}

void TMapLayersEdit::LevelPropertiesClick()
{
    TMapComms* level = Levels() ? Levels()->Layer(m_levelList->SelectedLine()) : nullptr;
    if (!level) return;
    EditKeyAndName(m_dialogs, LevelDialogCaption, *level->Params(), CommLevelParam::LevelKey,
                   CommLevelParam::LevelName);
    // The name may have changed, and rows hold copies of the names, so a repaint alone would show
    // the old one.
    FillLists();
}

}  // namespace kartolo
