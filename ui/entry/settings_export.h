// Settings files, the settings library, the summary and the pictures of the
// library and feature dialogs of a printer without a sheet: the front end
// links these units and calls them in its own process (none is an export).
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

// Writes the printer's current settings, with `count` named settings changed
// (UTF-8 names and values), into the settings file `path`. 1 on success; 0
// with a message in `err`.
int ZtSettingsExport(HANDLE printer, int count, const char* const* names, const char* const* values,
                     LPCWSTR path, char* err, int errSize);
// Reads a settings file into the printer's current settings and writes the
// resulting DEVMODE (2615 bytes) into `out`. A file with a value the driver
// does not take as it stands is refused, as an import into the library
// refuses it.
int ZtSettingsImport(HANDLE printer, LPCWSTR path, void* out, char* err, int errSize);

// Library operations by name: "list", "save", "recall", "rename", "remove",
// "import". args: save NAME FOLDER COMMENT; recall NAME; rename OLD NEW;
// remove NAME; import FOLDER NAME EXTENSION SOURCE (the settings file SOURCE,
// a path of the machine, checked where it is and, when accepted, copied into
// FOLDER as NAME.EXTENSION, never over a file there). Names that cannot be
// file names are refused before anything is opened; every operation holds
// the library's lock (UsetLibLock) from opening to closing. `out` receives the listing
// (UTF-8 lines) or, for recall, the DEVMODE of the printer with the entry
// recalled (outSize at least 2615). Message boxes are answered from the
// platform's queue. 1 on success; 0 with a message in `err`.
int ZtLibrary(HANDLE printer, const char* op, int argc, LPCWSTR const* args, void* out, int outSize,
              char* err, int errSize);

// The settings summary's text of a DEVMODE (null: the printer's current
// settings) or of the library entry named `library`: tab 0..6, or every tab
// (-1), each under its caption in brackets, UTF-8 lines. 1 on success.
int ZtSummary(HANDLE printer, const void* devmode, LPCWSTR library, int tab, char* out, int outSize, char* err,
              int errSize);

// The picture (PNG at the host path `png`) of settings-library dialog `id`
// (2500, 2520, 2540, 2560) opened on the printer's current settings, as a user
// sees it right after it opened; the dialog is then cancelled. 1 on success.
int ZtLibraryDialogPicture(HANDLE printer, int id, const char* png, char* err, int errSize);

// Opens feature dialog `templateId` modally on the printer's default settings
// object, as a page would (its user is the platform's queued action); the
// dialog's result, or -1 for an id that is no feature dialog or a printer
// whose settings cannot be made. Without a printer it only answers 1 for a
// feature dialog's id (-1 otherwise) and opens nothing.
INT_PTR ZtFeatureDialog(HANDLE printer, int templateId, HWND parent);
