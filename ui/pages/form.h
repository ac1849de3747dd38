// The Form overlay page's operations that others call: the solver's
// mark-dirty routine and the language test of a form file.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "ui/ids/pages.h"
#include "win/user32.h"

// Sets the page's refresh bit for a control the solver changed and redisplays.
void FormPageMarkDirty(HWND page, uint16_t control, uint16_t value);
// The form file's language: 0 QUILM2, 1 PCL 5e, 2 PCL XL, 3 unrecognised
// (also a file that cannot be read). Answers the code, also put into *language.
int ReadFormFilePdl(UiContext* ctx, LPCWSTR path, int* language);

// What the Form page answers to a form file named without the page.
enum FormPathVerdict : uint8_t {
  kFormPathTaken,
  kFormPathNoFolder,       // not a full path: no folder to put it in
  kFormPathBadName,        // a name the page refuses (".qmr", "x*.qmr", "a .qmr")
  kFormPathTooLong,        // 259 characters or more
  kFormPathBadExtension,   // a form to create that does not end in ".qmr"
  kFormPathNotTaken,       // not a .qmr file of a folder of drive C:
  kFormPathNotWritable,    // the folder cannot take a new file
  kFormPathKept,           // the existing file of that name is not to be replaced
  kFormPathNotFound,       // the form file to print with cannot be opened
  kFormPathWrongLanguage,  // the form file's language does not suit the job's
  kFormPathOtherPcl,       // a form file of the other PCL
  kFormPathListFull,       // the page's list of form files holds no more
};
// Names the form file of `mode` (2 create a form, 3 print with a form) from a
// full path, as the page takes a typed name when it is left: checked as the
// page checks it, ".qmr" added to a name without one; in create mode an
// existing file is replaced only when the driver's question is answered Yes,
// and the path becomes the file the job writes; in print mode the path is
// found in the page's list of form files, or added to it as the page's Browse
// adds one, and its row becomes the chosen one (bOverlayIndex).
FormPathVerdict TakeFormPath(UiContext* ctx, uint16_t mode, const WCHAR* typed);
// Reads the Form page's list of form files of the printer again from its
// registry (under the caller's lock, before a change that SaveFormList keeps).
bool ReloadFormList(UiContext* ctx);
// Keeps the page's list of form files and the create-file name in the
// printer's registry, as the sheet's OK keeps them. False when it cannot.
bool SaveFormList(UiContext* ctx);
