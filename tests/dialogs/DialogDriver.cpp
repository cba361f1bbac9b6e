/*
 * Loads the dialog library and hooks a static callback into it for the object's lifetime, so that
 * a test's step runs on each dialog the library reports. A failed load or symbol lookup ends
 * construction early.
 */
#include "DialogDriver.h"

#include <dlfcn.h>

#include "dialogs/ZelDialogsApi.h"

namespace kartolo::test {

ScopedDialogDriver::ScopedDialogDriver(Step step) : m_step(std::move(step))
{
    std::string path = BuiltLibraryFolder() + "/" + TZelDialogs::LibraryFileName;
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) return;
    auto install = reinterpret_cast<ZelDlgSetTestDriverFn>(dlsym(m_handle, "_ZelDlgSetTestDriver"));
    if (!install) return;
    install(&Trampoline, this);
    m_installed = true;
}

ScopedDialogDriver::~ScopedDialogDriver()
{
    if (!m_handle) return;
    // The hook holds this object's address, so it is cleared before the object goes.
    if (auto install = reinterpret_cast<ZelDlgSetTestDriverFn>(dlsym(m_handle, "_ZelDlgSetTestDriver")))
        install(nullptr, nullptr);
    dlclose(m_handle);
}

void ScopedDialogDriver::Trampoline(void* dialog, void* context)
{
    auto* self = static_cast<ScopedDialogDriver*>(context);
    ++self->m_dialogs;
    if (self->m_step) self->m_step(*static_cast<QDialog*>(dialog));
}

}  // namespace kartolo::test
