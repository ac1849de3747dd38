// The Form overlay page's operations that others call: the solver's
// mark-dirty routine and the language test of a form file.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "win/user32.h"

inline constexpr uint16_t kFormPageId = 400;

// Sets the page's refresh bit for a control the solver changed and redisplays.
void FormPageMarkDirty(HWND page, uint16_t control, uint16_t value);
// The form file's language: 0 QUILM2, 1 PCL 5e, 2 PCL XL, 3 unrecognised
// (also a file that cannot be read). Answers the code, also put into *language.
int ReadFormFilePdl(UiContext* ctx, LPCWSTR path, int* language);
