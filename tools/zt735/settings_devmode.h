// The settings of a command: the one place where the printer's stored
// default (or the driver's defaults), a DEVMODE file, a library entry and
// each --set are put together into the DEVMODE a command works on, through
// the driver's rules.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "ui/intake/verdict.h"
#include "ui/storage/usetfolder.h"
#include "win/windef.h"

struct UiContext;

namespace zt {

// The folder of the machine under which each printer's settings library
// keeps its entry files, one folder per printer (LibraryFolder).
inline constexpr const char16_t* kLibraryFolder = kUsetLibraryFolder;

// Removes the scratch files that killed commands left behind: the settings
// objects' files and the copies of settings files in the temporary folder,
// entry files staged in the library's folder (and in `folder`, a printer's
// library folder, when given), and the new forms of form prints beside
// their form files. Files of commands that still run stay. Called by the
// commands that use the library and by print.
void RemoveOrphanScratchFiles(const std::u16string& folder = {});

// Where the settings of a command start.
enum class SettingsBase {
  StoredDefault,   // the printer's stored default DEVMODE, as a print job starts
  DriverDefaults,  // the driver's own defaults with the printer's installed options (--driver-defaults)
};

// What a command asks of the printer's settings: a base, a DEVMODE file
// (--devmode) merged on it, then the entry of the settings library named by
// --library recalled, then each --set.
struct SettingsRequest {
  SettingsBase base = SettingsBase::StoredDefault;
  std::string library;            // empty: no recall
  std::vector<std::string> sets;  // KEY=VALUE, applied in order
  bool listEvery = false;         // the text of SettingsDevmode lists every setting, not the changed ones
  std::string listKey;            // with listEvery: only this key
  std::string devmode;            // a DEVMODE file of this system; empty: none
  std::u16string settingsFile;    // a settings file of the machine read after the DEVMODE; empty: none
  std::string settingsFileName;   // how the person named it
  bool yes = false;               // the driver's questions answered Yes (--yes)
  bool device = false;            // --set may change the device sheet's settings (installed units, language)
  bool formListLater = false;     // the Form page's list is not told of a Form= file (RecordFormFile tells it)
};

// The largest DEVMODE file --devmode reads.
inline constexpr size_t kMaxDevmodeFileBytes = 65536;

// The printer's settings of a command: its base (the stored default, or the
// driver's defaults) as the driver's DrvDocumentProperties export builds a
// DEVMODE from it, the --devmode file merged on it as the driver merges an
// application's DEVMODE (one of this driver and model whole, any other by
// its public fields; the printer's installed options stay) and shown as the
// sheet shows it, the library entry recalled as a page recalls it and each
// KEY=VALUE of the request applied in order as the page that serves it
// applies it, all through the driver's solver. The driver's messages are
// printed on stderr in its own words (caption and text); changes a setting
// forces are applied only with `yes`. False with the reason when the file is
// no DEVMODE, a setting cannot be made, is refused or forces changes that
// were not accepted, or the entry cannot be recalled. With `explain`, also
// the settings that differ from their defaults, one line each (or with
// listEvery every setting --set can name, with its value and what it takes).
bool SettingsDevmode(HANDLE printer, const SettingsRequest& request, std::vector<unsigned char>& dm,
                     std::string& error, std::string* explain = nullptr);

// Tells on stderr ("zt735: SOURCE: caption (key) from A to B, as the sheet
// shows it on this printer") each setting that the intake took otherwise
// than SOURCE (a DEVMODE file, a settings file, a library entry) brought it.
void TellNotes(const std::string& source, const std::vector<intake::Note>& notes);

// The platform's record of message boxes and its queued answers cleared,
// the trials' boxes forgotten with them.
void ResetDriverUi();
// The driver's questions (message boxes) of the next call answered Yes with
// `yes`, else No.
void QueueDriverAnswers(bool yes);
// The message boxes the driver showed since QueueDriverAnswers (from the
// `from`-th on, which then counts them all; those of trials on copies of the
// settings left out), on stderr in its own words: the
// caption, then the text indented. True when one of them was a question
// answered No. With `print` false only the answer is told.
bool ShowDriverMessages(bool print = true);
bool ShowDriverMessages(bool print, unsigned& from);

}  // namespace zt
