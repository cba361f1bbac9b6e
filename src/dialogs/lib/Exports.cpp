// The exported C functions of libzeldialogs.so.  Nothing may unwind into the
// caller, so each export stops every exception at its edge.

#include <QSettings>
#include <QString>
#include <cstdio>

#include "dialogs/ZelDialogsApi.h"
#include "dialogs/lib/DialogData.h"
#include "dialogs/lib/DialogQt.h"
#include "dialogs/lib/MessageDialog.h"
#include "dialogs/lib/ParamDialog.h"

namespace {

using namespace kartolo;

// Runs the body and passes its result on; an exception becomes -1. The body's return type must
// convert to int32_t.
template <typename Body>
int32_t Guarded(Body body)
{
    try {
        return body();
    } catch (...) {
        return -1;
    }
}

// The library's own settings, kept per user in the configuration folder.
QSettings Settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Kartolo", "zeldialogs");
}

// Builds the key QSettings groups by: section "View" and name "Zoom" give "View/Zoom". A null or
// empty section leaves the bare name, outside any group.
QString SettingKey(const char* section, const char* name)
{
    QString key = FromCp1251(name);
    QString group = FromCp1251(section);
    return group.isEmpty() ? key : group + "/" + key;
}

}  // namespace

int32_t _ZelDlgBox1(const char* caption, const char* text, const char* button1, const char* button2,
                    int32_t textColor, int32_t backColor, const char* icon)
{
    return Guarded([&] {
        // The values fill MessageBoxRequest by position, so their order must follow its fields.
        // The strings are borrowed, which suffices because the call returns after the box has
        // closed.
        return RunMessageBox({caption, text, button1, button2, textColor, backColor, icon, false, nullptr});
    });
}

int32_t _ZelDlgInBox1(const char* caption, const char* text, const char* button1, const char* button2,
                      int32_t textColor, int32_t backColor, const char* icon, char* answer)
{
    return Guarded([&] {
        return RunMessageBox({caption, text, button1, button2, textColor, backColor, icon, true, answer});
    });
}

// The caller gives no block size here, so UnknownSize is passed on in its place.
int32_t _ParamDialog(const char* caption, const char* description, void* data, int32_t width,
                     int32_t height)
{
    return _ParamDialogEx(caption, description, data, TDialogDataBlock::UnknownSize, width, height);
}

int32_t _ParamDialogEx(const char* caption, const char* description, void* data, size_t dataSize,
                       int32_t width, int32_t height)
{
    return Guarded([&] {
        // The block must outlive the dialog, which keeps a reference to it and writes to it when
        // confirmed.
        TDialogDataBlock block(data, dataSize);
        return RunParamDialog(caption, description, block, width, height);
    });
}

int32_t _zeldialogsdllinfo(char* buffer)
{
    if (!buffer) return 0;
    // The result is the length of the full text, which exceeds what was stored if the buffer cut
    // it short.
    return std::snprintf(buffer, ZelDialogsTextSize, "zeldialogs %s (Qt %s)", ZELDIALOGS_VERSION, qVersion());
}

// Returns 1 when stored, 0 for a missing name or a settings error, and -1 on an exception. A null
// value is stored as empty text.
int32_t _SetSettingParamValue(const char* section, const char* name, const char* value)
{
    return Guarded([&] {
        if (!name || !*name) return 0;
        QSettings settings = Settings();
        settings.setValue(SettingKey(section, name), FromCp1251(value));
        // Writes to disk now, so that the status read next covers the write as well.
        settings.sync();
        return settings.status() == QSettings::NoError ? 1 : 0;
    });
}

// Returns 1 when the key exists, otherwise 0, or -1 on an exception. The caller's buffer must hold
// ZelDialogsTextSize bytes.
int32_t _GetSettingParamValue(const char* section, const char* name, char* value)
{
    return Guarded([&] {
        if (!value) return 0;
        TDialogDataBlock out(value, ZelDialogsTextSize);
        // Emptied before the lookups, so a 0 for a missing name or key comes with empty text
        // rather than the buffer's old bytes.
        out.WriteText(0, "");
        if (!name || !*name) return 0;
        QSettings settings = Settings();
        QString key = SettingKey(section, name);
        if (!settings.contains(key)) return 0;
        out.WriteText(0, ToCp1251(settings.value(key).toString()));
        return 1;
    });
}

#if defined(ZELDIALOGS_TEST_DRIVER)
void _ZelDlgSetTestDriver(ZelDlgTestDriver driver, void* context) { SetTestDriver(driver, context); }
#endif
