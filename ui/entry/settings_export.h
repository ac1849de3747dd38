// Private exports of the user-interface module for the front end: settings
// files and the settings library of a printer without a window.
#pragma once
#include <cstdint>
#include <string>

#include "ui/entry/entry.h"

struct UiContext;

// Makes the values being edited the accepted ones, as Apply does on a sheet.
void CommitCurrentValues(UiContext* ctx);

// Recalls the entry of the printer's settings library whose name is `name`
// (UTF-8, compared without regard to case) into ctx, as a page recalls one:
// the entry's settings with its paper size, orientation and copies, then the
// solver's run after a recall. 1, or 0 with the reason in error.
int RecallLibraryEntry(UiContext* ctx, const char* name, std::string* error);

extern "C" {

// Writes the printer's current settings, with `count` named settings changed
// (UTF-8 names and values), into the settings file `path`. 1 on success; 0
// with a message in `err`.
ZT_DLLEXPORT int ZtSettingsExport(HANDLE printer, int count, const char* const* names, const char* const* values,
                                  LPCWSTR path, char* err, int errSize);
// Reads a settings file into the printer's current settings and writes the
// resulting DEVMODE (2615 bytes) into `out`.
ZT_DLLEXPORT int ZtSettingsImport(HANDLE printer, LPCWSTR path, void* out, char* err, int errSize);

// Library operations by name: "list", "save", "recall", "rename", "remove",
// "import". args: save NAME FOLDER COMMENT; recall NAME; rename OLD NEW;
// remove NAME; import FOLDER NAME EXTENSION. `out` receives the listing
// (UTF-8 lines) or, for recall, the DEVMODE of the printer with the entry
// recalled (outSize at least 2615). Message boxes are answered from the
// platform's queue. 1 on success; 0 with a message in `err`.
ZT_DLLEXPORT int ZtLibrary(HANDLE printer, const char* op, int argc, LPCWSTR const* args, void* out, int outSize,
                           char* err, int errSize);

// Opens feature dialog `templateId` modally on the printer's default settings
// object, as a page would (its user is the platform's queued action); the
// dialog's result, or -1 for an id that is no feature dialog or a printer
// whose settings cannot be made. Without a printer it only answers 1 for a
// feature dialog's id (-1 otherwise) and opens nothing.
ZT_DLLEXPORT INT_PTR ZtFeatureDialog(HANDLE printer, int templateId, HWND parent);
}
