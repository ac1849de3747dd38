// The user-interface module of the printer-driver directory, as the front
// end reaches it, and the one place where --set KEY=VALUE is applied.
#pragma once
#include <string>
#include <vector>

#include "tools/zt735/printerinfo.h"
#include "win/kernel32.h"
#include "win/winspool.h"

namespace zt {

// The folder of the machine under which each printer's settings library
// keeps its entry files, one folder per printer (LibraryFolder).
inline constexpr char16_t kLibraryFolder[] = u"C:\\ZT735 Library";

// The folder of the printer's own library entries: kLibraryFolder\<printer>,
// the printer's name as the print system keeps it with each character that a
// file name cannot hold (and '%', '~', a trailing dot or space, the first
// letter of a device name) written as %XX, so that no two printers share a
// folder. A name too long for a path is cut and ends in ~ and a hash of the
// whole name. Empty when the printer's name cannot be read.
std::u16string LibraryFolder(HANDLE printer);
// The folder name LibraryFolder makes of a printer name.
std::u16string LibraryFolderName(const std::u16string& printerName);

// Removes the scratch files that killed commands left behind: the settings
// objects' files and the copies of settings files in the temporary folder,
// and entry files staged in the library's folder (and in `folder`, a
// printer's library folder, when given). Files of commands that still run
// stay. Called by the commands that use the library.
void RemoveOrphanScratchFiles(const std::u16string& folder = {});

// A printer opened for one command, with one export of its user-interface
// module; both are released with the object.
class DriverExport {
 public:
  DriverExport() = default;
  DriverExport(const DriverExport&) = delete;
  DriverExport& operator=(const DriverExport&) = delete;
  ~DriverExport();

  // Opens the printer and finds the export; on failure says why on stderr
  // ("zt735 CMD: ...") and returns false.
  // admin opens the printer as its administrator (the device sheet stores
  // the printer's settings).
  bool Open(const char* cmd, const std::string& printerName, const char* exportName, bool admin = false);
  template <class Fn>
  Fn As() const {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc_));
  }
  HANDLE printer() const { return printer_.get(); }
  LPWSTR name() { return printer_.name(); }

 private:
  Printer printer_;
  HMODULE ui_ = nullptr;
  FARPROC proc_ = nullptr;
};

// A printer opened for the user-interface module's units that the front end
// links (settings files, the library, summary, previews and dialog pictures).
// Their dialogs take their templates from the installed ZT735UI1.DLL, which
// stays loaded for the rest of the process.
class LinkedUi {
 public:
  // Opens the printer (with the right to write its data when admin) and
  // hands the installed module to the linked units; on failure says why on
  // stderr ("zt735 CMD: ...") and returns false.
  bool Open(const char* cmd, const std::string& printerName, bool admin = false);
  HANDLE printer() const { return printer_.get(); }

 private:
  Printer printer_;
};

// Where the settings of a command start.
enum class SettingsBase {
  StoredDefault,   // the printer's stored default DEVMODE, as a print job starts
  DriverDefaults,  // as DrvDocumentProperties builds them without an input DEVMODE (--driver-defaults)
};

// What a command asks of the printer's settings: a base, a DEVMODE file
// (--devmode) merged on it, then the entry of the settings library named by
// --library recalled, then each --set.
struct SettingsRequest {
  SettingsBase base = SettingsBase::StoredDefault;
  std::string library;            // empty: no recall
  std::vector<std::string> sets;  // KEY=VALUE, applied in order
  bool listEvery = false;         // the text of SettingsDevmode lists every setting, not the changed ones
  std::string devmode;            // a DEVMODE file of this system; empty: none
};

// The largest DEVMODE file --devmode reads.
inline constexpr size_t kMaxDevmodeFileBytes = 65536;

// The printer's settings of a command: its base (the stored default, or the
// driver's defaults) as the driver's DrvDocumentProperties export builds a
// DEVMODE from it, the --devmode file merged on it as the driver merges an
// application's DEVMODE (one of this driver and model whole, any other by
// its public fields; the printer's installed options stay), the library
// entry recalled as a page recalls it and each KEY=VALUE of the request
// applied in order as the Setup page applies it, all through the driver's
// solver. This is the one place where --devmode, --set and --library are
// applied. The driver's messages are printed on stderr in its own words
// (caption and text); changes a setting forces are applied only with --yes.
// False with the reason when the file is no DEVMODE, a setting cannot be
// made, is refused or forces changes that were not accepted, or the entry
// cannot be recalled. With `explain`, also the settings that differ from
// their defaults, one line each (or with listEvery every setting --set can
// name, with its value and what it takes).
bool SettingsDevmode(HANDLE printer, const SettingsRequest& request, std::vector<unsigned char>& dm,
                     std::string& error, std::string* explain = nullptr);

// The driver's questions (message boxes) of the next call answered Yes with
// --yes (AnswerYes), else No.
void QueueDriverAnswers(bool yes);
// The message boxes the driver showed since QueueDriverAnswers, on stderr in
// its own words: the caption, then the text indented. True when one of them
// was a question answered No.
bool ShowDriverMessages();

}  // namespace zt
