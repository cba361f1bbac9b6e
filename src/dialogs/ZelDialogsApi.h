#pragma once
// The C face of libzeldialogs.so: the exports the viewer and the editors call,
// shared by the library that defines them and the wrapper that looks them up.
// Texts are NUL-terminated Windows-1251; colours are 0x00BBGGRR or a system
// colour (0x80 or 0xFF in the top byte, the index in the low byte).

#include <cstddef>
#include <cstdint>

// Buffers the library fills (answers, versions, setting values) are this
// long, terminator included; a text field of a data block is as long.
inline constexpr size_t ZelDialogsTextSize = 256;

// Message box: the number of the button pressed, 1 or 2.
using ZelDlgBox1Fn = int32_t (*)(const char* caption, const char* text, const char* button1,
                                 const char* button2, int32_t textColor, int32_t backColor,
                                 const char* icon);
// Input box: as the message box; `answer` holds the proposed text and receives
// the typed one when the first button is pressed.
using ZelDlgInBox1Fn = int32_t (*)(const char* caption, const char* text, const char* button1,
                                   const char* button2, int32_t textColor, int32_t backColor,
                                   const char* icon, char* answer);
// Described dialog over the caller's data block: the id of the closing button,
// 0 when the window was closed without one.
using ParamDialogFn = int32_t (*)(const char* caption, const char* description, void* data,
                                  int32_t width, int32_t height);
// The same with the block's size, so that no offset of the description can
// reach past it.
using ParamDialogExFn = int32_t (*)(const char* caption, const char* description, void* data,
                                    size_t dataSize, int32_t width, int32_t height);
using DllInfoFn = int32_t (*)(char* buffer);
using SetSettingParamValueFn = int32_t (*)(const char* section, const char* name,
                                           const char* value);
using GetSettingParamValueFn = int32_t (*)(const char* section, const char* name, char* value);

// Test hook, exported only by the test build of the library (the shipped one
// has no such entry).  Once a driver is installed, every dialog the library
// shows calls it (with the QDialog* as `dialog`) as soon as its modal loop
// runs; a dialog the driver leaves open is then closed as by its window's
// close box.  nullptr removes the driver.
using ZelDlgTestDriver = void (*)(void* dialog, void* context);
using ZelDlgSetTestDriverFn = void (*)(ZelDlgTestDriver driver, void* context);

#if defined(ZELDIALOGS_BUILDING_LIBRARY)
#define ZELDIALOGS_EXPORT extern "C" __attribute__((visibility("default")))
ZELDIALOGS_EXPORT int32_t _ZelDlgBox1(const char* caption, const char* text, const char* button1,
                                      const char* button2, int32_t textColor, int32_t backColor,
                                      const char* icon);
ZELDIALOGS_EXPORT int32_t _ZelDlgInBox1(const char* caption, const char* text,
                                        const char* button1, const char* button2,
                                        int32_t textColor, int32_t backColor, const char* icon,
                                        char* answer);
ZELDIALOGS_EXPORT int32_t _ParamDialog(const char* caption, const char* description, void* data,
                                       int32_t width, int32_t height);
ZELDIALOGS_EXPORT int32_t _ParamDialogEx(const char* caption, const char* description,
                                         void* data, size_t dataSize, int32_t width,
                                         int32_t height);
ZELDIALOGS_EXPORT int32_t _zeldialogsdllinfo(char* buffer);
ZELDIALOGS_EXPORT int32_t _SetSettingParamValue(const char* section, const char* name,
                                                const char* value);
ZELDIALOGS_EXPORT int32_t _GetSettingParamValue(const char* section, const char* name,
                                                char* value);
#if defined(ZELDIALOGS_TEST_DRIVER)
ZELDIALOGS_EXPORT void _ZelDlgSetTestDriver(ZelDlgTestDriver driver, void* context);
#endif
#endif
