// zcmtool form: a form description built into real controls off screen, for
// map authors checking their forms: the parser's message and the control
// tree as JSON, and on request a picture of the form.

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>
#include <ostream>

#include "Commands.h"
#include "base/Cp1251.h"
#include "base/FileIO.h"
#include "formlang/FormBuilder.h"
#include "formlang/OwnComponents.h"
#include "formlang/ZelDesignLib.h"
#include "formlang/core/GridCells.h"
#include "formlang/core/ValueText.h"
#include "platform/qt/ImageFile.h"
#include "platform/qt/QtPorts.h"
#include "script/Bitmap.h"
#include "script/ScriptFont.h"
#include "script/ScriptStrings.h"

namespace kartolo::zcmtool {
namespace {

using nlohmann::ordered_json;

// Larger forms are refused rather than half allocated.
constexpr int MaxFormSide = 8192;

// Widgets need an application; the command line has no screen, so the
// off-screen platform serves unless the caller chose another.
class TWidgetScope {
public:
    // When the process already has an application, the scope uses that one and neither creates nor
    // installs anything.
    TWidgetScope()
    {
        if (QCoreApplication::instance()) return;
        // This has to come before the QApplication is built, because Qt picks its platform at that
        // point. A variable that is set but empty counts as unset.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
        InstallQtPorts();
    }

private:
    // QApplication keeps referring to argc and argv, so both must live as long as it does. `m_app`
    // is declared last and therefore destroyed first; keep that order.
    int m_argc = 1;
    char m_name[8] = "zcmtool";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

std::string Utf8(std::string_view cp1251) { return Cp1251::ToUtf8(cp1251); }

// Turns one property value into the nearest JSON type. Text goes through Utf8 first, because the
// JSON library throws on dumping strings that are not valid UTF-8. Kinds that carry an object,
// such as a font or a picture, must come with a non-null pointer.
ordered_json ValueJson(const TDesignValue& value)
{
    using Kind = TDesignValue::Kind;
    switch (value.Type) {
    case Kind::Integer: return value.Number;
    case Kind::Boolean: return value.Flag;
    case Kind::Text: return Utf8(value.Text);
    case Kind::Alignment: return std::string(AlignName(TDesignAlign(value.Number)));
    case Kind::Font:
        return {{"Name", Utf8(value.Font->Name())}, {"Color", value.Font->Color()}, {"Size", value.Font->Size()},
                {"Style", Utf8(FontStyleText(value.Font->Style()))}};
    case Kind::Strings: {
        ordered_json items = ordered_json::array();
        for (int i = 0; i < value.Strings->Count(); ++i) items.push_back(Utf8(value.Strings->Get(i)));
        return items;
    }
    case Kind::Bitmap: return {{"Width", value.Picture->Width()}, {"Height", value.Picture->Height()}};
    case Kind::Cells: {
        ordered_json rows = ordered_json::array();
        const TGridCells& cells = *value.GridCells;
        for (int32_t r = 0; r < cells.RowCount(); ++r) {
            ordered_json row = ordered_json::array();
            for (int32_t c = 0; c < cells.ColCount(); ++c) {
                // Cell takes the column first, although the output runs row by row. An absent cell
                // becomes an empty string, so that each row keeps ColCount entries and the columns
                // stay aligned.
                const GRIDCELLINFO* cell = cells.Cell(c, r);
                row.push_back(cell ? Utf8(cell->Text) : std::string());
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // An automation object has no JSON form, so only its presence is shown: "object" or null.
    case Kind::Automation: return value.Automation ? ordered_json("object") : ordered_json();
    case Kind::Empty: break;
    }
    return nullptr;
}

// Walks the widget tree depth first. A child that is not a form control is skipped together with
// everything below it. Positions are relative to the parent widget, as Qt reports them, so nested
// controls do not add up to form coordinates by themselves.
ordered_json ControlsJson(QWidget& parent)
{
    ordered_json controls = ordered_json::array();
    for (QObject* child : parent.children()) {
        TZDControl* control = ZDControlOf(child);
        if (!control) continue;
        TZelDesignLib& store = control->DesignLib();
        QWidget& widget = control->Widget();
        ordered_json properties = ordered_json::object();
        for (int i = 0; i < store.Properties().Count(); ++i) {
            const std::string_view name = store.Properties().NameAt(i);
            properties[std::string(name)] = ValueJson(store.Get(name));
        }
        ordered_json node = {
            {"class", control->Class() ? std::string(ClassNameOf(*control->Class())) : std::string()},
            {"name", widget.objectName().toStdString()},
            {"geometry", {{"left", widget.x()}, {"top", widget.y()}, {"width", widget.width()}, {"height", widget.height()}}},
            {"properties", std::move(properties)},
        };
        // The key is left out for a control without child controls, rather than written as an
        // empty array.
        if (ordered_json children = ControlsJson(widget); !children.empty()) node["children"] = std::move(children);
        controls.push_back(std::move(node));
    }
    return controls;
}

// Accepts exactly two whole numbers around an "x": "400x300" gives 400 and 300. "400x300x2" fails
// because the second number does not reach the end of the text, and "0x300" and "9000x300" fail
// the range. The outputs may be half filled after a failure, so use them only on true.
bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto parse = [](std::string_view part, int& value) {
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        return ec == std::errc() && end == part.data() + part.size() && value > 0 && value <= MaxFormSide;
    };
    return parse(std::string_view(text).substr(0, x), width) && parse(std::string_view(text).substr(x + 1), height);
}

}  // namespace

// Checks the size and reads the file before any Qt start-up, so a bad request ends early with
// status 2. A message from the parser does not stop the run: the control tree is still printed,
// and the status becomes 1.
int Form(const FormRequest& request, std::ostream& out, std::ostream& err)
{
    int width = 0, height = 0;
    if (!ParseSize(request.size, width, height)) {
        err << "zcmtool: the form size is WxH in pixels, each from 1 to " << MaxFormSide << '\n';
        return 2;
    }
    auto bytes = ReadWholeFile(request.descriptionPath);
    if (!bytes) {
        err << "zcmtool: cannot read " << request.descriptionPath << '\n';
        return 2;
    }
    // Must stand before `form`: a widget needs a living application, and locals are destroyed in
    // reverse order, so the form goes first.
    TWidgetScope scope;
    RegisterOwnComponents();
    QWidget form;
    // Lets show() do its work without a window appearing on any screen.
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.resize(width, height);
    const std::string message = ParseForm(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                          form, request.designMarks, nullptr);
    // Showing the form settles its pending layout, so the geometry in the JSON and the picture are
    // read after this.
    form.show();
    const ordered_json result = {{"message", Utf8(message)}, {"controls", ControlsJson(form)}};
    out << result.dump(2) << '\n';
    // The JSON is already out at this point, so status 2 for a failed picture can come with
    // complete output.
    if (!request.png.empty())
        if (FileWriteResult written = SaveImageFile(form.grab().toImage(), request.png, "PNG"); !written) {
            err << "zcmtool: " << written.Error << '\n';
            return 2;
        }
    return message.empty() ? 0 : 1;
}

}  // namespace kartolo::zcmtool
