/*
 * Lets a test act on dialogs that a separately loaded library shows. The constructor opens the
 * library and, if it exports the hook, registers Trampoline with this object as context;
 * Trampoline records each dialog's caption and text and then runs the test's step.
 */
#include "support/qt/DialogDriver.h"

#include <dlfcn.h>

#include <QLabel>

#include "dialogs/Tzeldialogs.h"
#include "dialogs/ZelDialogsApi.h"

namespace kartolo::test {

std::string TestDialogLibraryFolder() { return KARTOLO_TEST_DIALOG_LIBRARY_DIR; }

std::string ShippedDialogLibraryFolder() { return KARTOLO_SHIPPED_DIALOG_LIBRARY_DIR; }

LibraryDialogDriver::LibraryDialogDriver(const std::string& libraryFolder, Step step) : m_step(std::move(step))
{
    const std::string path = libraryFolder + "/" + TZelDialogs::LibraryFileName;
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) return;
    if (auto install = reinterpret_cast<ZelDlgSetTestDriverFn>(dlsym(m_handle, "_ZelDlgSetTestDriver"))) {
        install(&Trampoline, this);
        m_installed = true;
    }
}

LibraryDialogDriver::~LibraryDialogDriver()
{
    if (!m_handle) return;
    // The hook is cleared before the handle is released, because the library may stay loaded
    // through another handle and would keep a pointer to a destroyed driver.
    if (auto install = reinterpret_cast<ZelDlgSetTestDriverFn>(dlsym(m_handle, "_ZelDlgSetTestDriver")))
        install(nullptr, nullptr);
    dlclose(m_handle);
}

void LibraryDialogDriver::Trampoline(void* dialog, void* context)
{
    auto* self = static_cast<LibraryDialogDriver*>(context);
    auto& shown = *static_cast<QDialog*>(dialog);
    self->captions.push_back(shown.windowTitle());
    const auto* text = shown.findChild<QLabel*>(QStringLiteral("Text"));
    // A dialog without such a label adds an empty string, so texts and captions stay in step.
    self->texts.push_back(text ? text->text() : QString());
    if (self->m_step) self->m_step(shown);
}

}  // namespace kartolo::test
