/*
 * Drives the object search from a window with a criteria tab and a results tab. Setting a page
 * drops the old results and refills the boxes; the find button turns the memo into lines, runs
 * FindChain over the page and fills the list. List rows and m_results share one order, so a
 * double-clicked row leads straight to its object, whose caption position goes to OnFindFocused.
 * Code that changes one of the two must change the other as well.
 */
#include "editors/MapFind.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "base/Cp1251.h"
#include "editors/EditorWindow.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"

namespace kartolo {
namespace {

// Not owned: SetInstance just stores the pointer, and the window's destructor clears it.
TMapFind* g_instance = nullptr;

// Lays the criteria out again whenever their tab changes size.
class TResizeWatcher : public QObject {
public:
    TResizeWatcher(QObject* parent, std::function<void()> onResize)
        : QObject(parent), m_onResize(std::move(onResize))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) m_onResize();
        // The event is passed on, so the tab still handles its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

QString FromModel(const std::string& text) { return QString::fromStdString(Cp1251::ToUtf8(text)); }

QComboBox* NewChoiceBox(QWidget* parent, int left, int top)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Typed text never becomes an item, which lets LayerChoice tell a real choice from free text.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(left, top, 130, box->sizeHint().height());
    return box;
}

void NewLabel(QWidget* parent, const char* text, int left, int top)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(left, top);
    label->adjustSize();
}

}  // namespace

TMapFind::TMapFind(FindFocusedEvent onFindFocused)
    : QWidget(nullptr, EditorWindowFlags), OnFindFocused(std::move(onFindFocused))
{
    setWindowTitle(QString::fromUtf8("Поиск объекта"));
    setMinimumSize(300, 270);
    setGeometry(10, 50, 300, 270);
    m_tabs = FillWithTabs(this);
    CloseOnEscape(this);
    // The tabs must be added in this order, criteria then results, to match CriteriaTab and
    // ResultsTab.
    auto* criteria = new QWidget(m_tabs);
    BuildCriteria(criteria);
    m_tabs->addTab(criteria, QString::fromUtf8("Критерии поиска"));
    m_resultList = new QListWidget(m_tabs);
    AddFilledTab(m_tabs, "Результаты", m_resultList);
    connect(m_resultList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ResultListDblClick(m_resultList->row(item)); });
}

TMapFind::~TMapFind()
{
    // A later window may have become the instance already; destroying an older one must not clear
    // it.
    if (g_instance == this) g_instance = nullptr;
}

TMapFind* TMapFind::Instance() { return g_instance; }

void TMapFind::SetInstance(TMapFind* find) { g_instance = find; }

void TMapFind::BuildCriteria(QWidget* tab)
{
    // The fixed positions were laid out for a small face: larger text
    // would run under the boxes.
    QFont small = tab->font();
    small.setPointSizeF(7.5);
    // Set before the children are made, because the boxes and labels measure themselves with this
    // font once, at creation.
    tab->setFont(small);
    m_memo = new QPlainTextEdit(tab);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    NewLabel(tab, "Слои карты:", 60, 125);
    m_layerBox = NewChoiceBox(tab, 140, 120);
    NewLabel(tab, "Уровни коммуникаций:", 10, 145);
    m_levelBox = NewChoiceBox(tab, 140, 140);
    m_findButton = new QPushButton(QString::fromUtf8("Найти"), tab);
    m_findButton->resize(75, 25);
    connect(m_findButton, &QPushButton::clicked, this, [this] { FindButtonClick(); });
    // The watcher is a child of the tab and is deleted with it. The memo and the button get their
    // places here, not at creation, since both depend on the current size.
    tab->installEventFilter(new TResizeWatcher(tab, [this, tab] {
        m_memo->setGeometry(0, 0, tab->width(), 100);
        PlaceFindButton();
    }));
}

// Centred in the window, 40 pixels above the window's bottom edge counted in
// the tab's own coordinates, as the form placed it.
void TMapFind::PlaceFindButton()
{
    // A 300 by 270 window with the 75 by 25 button gives x = 225 / 2 = 112 and y = 270 - 25 - 40 =
    // 205.
    m_findButton->move((width() - m_findButton->width()) / 2, height() - m_findButton->height() - 40);
}

void TMapFind::SetFindPage(TMapPage* page)
{
    m_page = Ref<TMapPage>(page);
    m_results.clear();
    m_resultList->clear();
    // Without a page the boxes keep their old entries, but FindButtonClick does nothing until a
    // page is set.
    if (!page) return;
    m_layerBox->clear();
    // This entry takes index 0, which equals AllLayers, so layer k of the page sits at index k + 1
    // and the index can be passed to the search as it is.
    m_layerBox->addItem(QString::fromUtf8("Все слои"));
    for (int i = 0; i < page->LayerCount(); ++i)
        m_layerBox->addItem(FromModel(page->Layer(i)->Params()->GetText(LayerParam::Name)));
    m_levelBox->clear();
    m_levelBox->addItem(QString::fromUtf8("Все уровни"));
    TMapCommLevels* levels = page->CommLevels();
    for (int i = 0; i < levels->Count(); ++i)
        m_levelBox->addItem(FromModel(levels->Layer(i)->Params()->GetText(CommLevelParam::LevelName)));
    m_layerBox->setCurrentIndex(0);
    m_levelBox->setCurrentIndex(0);
}

void TMapFind::ShowFor(TMapPage* page, int x, int y)
{
    // Both must be negative to centre the window: (-5, 20) is used as a position.
    if (x < 0 && y < 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize area = screen ? screen->geometry().size() : QSize();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    } else {
        move(x, y);
    }
    SetFindPage(page);
    show();
    raise();
    m_memo->clear();
    m_tabs->setCurrentIndex(CriteriaTab);
}

int TMapFind::LayerChoice() const
{
    const int index = m_layerBox->currentIndex();
    // The current index can still point at the last chosen item while the user types something
    // else, so the text is compared too. The resulting -1 makes the search find nothing instead of
    // falling back to all layers.
    if (index < 0 || m_layerBox->currentText() != m_layerBox->itemText(index)) return -1;
    return index;
}

std::vector<std::string> TMapFind::SearchLines() const
{
    QStringList lines = m_memo->toPlainText().split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty piece, which is dropped. An empty memo thus gives
    // no lines, while an empty line in the middle stays and makes the whole chain find nothing.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    std::vector<std::string> result;
    result.reserve(size_t(lines.size()));
    for (const QString& line : lines) result.push_back(Cp1251::FromUtf8(line.toStdString()));
    return result;
}

void TMapFind::FindButtonClick()
{
    const std::vector<std::string> lines = SearchLines();
    // Leaves the previous results and the current tab as they were.
    if (!m_page || lines.empty()) return;
    m_results = FindChain(*m_page, LayerChoice(), lines);
    m_resultList->clear();
    for (const auto& object : m_results) m_resultList->addItem(FromModel(FoundObjectText(*object)));
    m_tabs->setCurrentIndex(ResultsTab);
}

// Adds the caption's offset to the object's position: X 100 with CaptionX 20 reports 120. The row
// is checked against m_results because it is used as an index into it.
void TMapFind::ResultListDblClick(int line)
{
    if (!m_page || line < 0 || line >= int(m_results.size())) return;
    const TMapObject& object = *m_results[size_t(line)];
    // A damaged file may hold coordinates whose sum leaves 32 bits; it wraps.
    const auto x = int32_t(int64_t(object.X()) + object.CaptionX());
    // Adding in 64 bits avoids signed overflow, which would be undefined; the cast then wraps
    // 2147483647 + 1 to -2147483648.
    const auto y = int32_t(int64_t(object.Y()) + object.CaptionY());
    if (OnFindFocused) OnFindFocused(x, y);
}

}  // namespace kartolo
