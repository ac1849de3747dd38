// What the front end does with a printer's settings in its own process:
// settings files, the settings library, the summary, and the pictures of the
// library and feature dialogs. These units are the front end's (none is in
// the driver's module); they use the module's settings model, storage,
// solver and dialogs linked from its static library, and reach the installed
// module through its exports where an application would (the DEVMODE a
// settings object starts from comes from its DrvDocumentProperties).
#pragma once
#include <string>
#include <vector>

#include "win/windef.h"

#include "settings/devmode.h"
#include "settings/strres.h"
#include "ui/intake/verdict.h"

struct UiContext;

namespace zt {

// The printer's settings object as a document sheet starts it: the DEVMODE
// the installed module's DrvDocumentProperties makes of `in` (null: the
// printer's stored default), with `onTop` (a caller's DEVMODE; null: none)
// merged as the driver merges an application's (one of this driver and model
// whole, any other by its public fields; the printer's installed options
// stay), the output paper opened as a sheet opens it. It owns the resource
// handle, the DEVMODE and the settings object; ctx() is null (and `error`
// says why) when one of them could not be made.
class Session {
 public:
  Session(HANDLE printer, std::string& error, const DEVMODEW* in = nullptr, const DEVMODEW* onTop = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  UiContext* ctx() const { return ctx_; }
  StrDllHandle strings() const { return h_; }
  HANDLE printer() const { return printer_; }
  // The DEVMODE the settings object was made from (until Written()).
  const DriverDevmode& devmode() const { return dm_; }

  // The settings object written into the session's DEVMODE as they are.
  const DriverDevmode& Written();
  // That DEVMODE with its page geometry completed: 2615 bytes.
  void Complete(std::vector<unsigned char>& out);
  // Both, after every value being edited is made the accepted one
  // (CommitCurrentValues), as Apply does.
  void Devmode(std::vector<unsigned char>& out);

 private:
  StrDllHandle h_ = nullptr;
  HANDLE printer_ = nullptr;
  DriverDevmode dm_{};
  UiContext* ctx_ = nullptr;
};

// Makes the values being edited the accepted ones, as the sheet's OK does
// (intake::ApplyAsTheSheet), the output paper resolved from the user's choice.
void CommitCurrentValues(UiContext* ctx);
// The output paper and the zoom switch of a settings object made from a
// DEVMODE, as a sheet opens it: the user's choice that the DEVMODE keeps
// beside the output paper it resolved (RestoreOutputPaperChoice), so that
// "same as the document" reads as itself and not as the paper it gave. A
// DEVMODE whose kept choice does not give what it prints (one written
// without a sheet's Apply) keeps what it prints.
void OpenOutputPaperChoice(UiContext* ctx);

// Recalls the entry of the printer's settings library whose name is `name`
// (UTF-8, compared without regard to case) into ctx through the intake
// (intake::TakeEntry), as a page recalls one: the entry's settings with its
// paper size, orientation and copies, the solver's run after a recall, the
// pages' own steps and the units; what they took otherwise than the entry
// gave into `notes`. False with the reason in error.
bool RecallLibraryEntry(UiContext* ctx, const std::string& name, std::string& error,
                        std::vector<intake::Note>* notes = nullptr);
// Reads the settings file `path` of the machine into ctx as the library
// recalls an entry of it (intake::TakeEntry), after the checks of an import
// into the library (refused in their words: a file of another system, model
// or driver version, a preset placeholder, a value the driver does not take
// as it stands); what the intake took otherwise than the file gave into
// `notes`.
bool TakeSettingsFile(UiContext* ctx, const std::u16string& path, std::vector<intake::Note>& notes,
                      std::string& error);

// The lines of the settings file `path` of the machine that no reader of
// the driver reads (a key misspelt, a section no settings file has), each
// named with its line number and the names nearest to it, at most
// kShownUnreadLines and a line of how many more; the imports warn of them.
inline constexpr size_t kShownUnreadLines = 20;
std::vector<std::string> UnreadLineWarnings(const std::u16string& path);

// Below, `from` is the DEVMODE the settings start from, merged as the driver
// merges an application's (empty: the driver's defaults).
//
// Writes the settings into the settings file `path` (a path of the machine).
bool ExportSettings(HANDLE printer, const std::vector<unsigned char>& from, const std::u16string& path,
                    std::string& error);
// Reads a settings file into the settings `from` (TakeSettingsFile), each
// setting taken otherwise than the file gave it told under the name
// `shownAs`, and ends the intake; the resulting DEVMODE (2615 bytes) into
// `devmode`.
bool ImportSettings(HANDLE printer, const std::vector<unsigned char>& from, const std::u16string& path,
                    const std::string& shownAs, std::vector<unsigned char>& devmode, std::string& error);

// The printer's settings library. Names that cannot be file names are
// refused before anything is opened; each call holds the library's lock
// (UsetLibLock) from opening to closing. Message boxes, in the driver's
// texts, are answered from the platform's queue. False with the reason in
// error.
//
// The entries, one UTF-8 line each: name, file, kind and comment, by tabs.
bool LibraryList(HANDLE printer, std::string& listing, std::string& error);
// Saves the settings `from` as entry `name` into `folder`.
bool LibrarySave(HANDLE printer, const std::vector<unsigned char>& from, const std::u16string& name,
                 const std::u16string& folder, const std::u16string& comment, std::string& error);
bool LibraryRename(HANDLE printer, const std::u16string& from, const std::u16string& to, std::string& error);
bool LibraryRemove(HANDLE printer, const std::u16string& name, std::string& error);
// The settings file `source` (a path of the machine), checked where it is
// and, when accepted, copied into `folder` as name.extension, never over a
// file there.
struct LibraryImport {
  std::u16string folder, name, extension, source;
};
// With `storedAs`, the name of the new entry (the name the file carries,
// else its file name).
bool LibraryImportFile(HANDLE printer, const LibraryImport& file, std::string& error,
                       std::u16string* storedAs = nullptr);

// Whether the bytes of a file are a settings file's (its first section).
bool LooksLikeSettingsFile(const std::string& data);
// What to do with the settings file `file` that was given where a DEVMODE or
// a library entry belongs, for the printer `printer`: "read it first: ...".
std::string ImportSettingsFileHint(const std::string& file, const std::string& printer);

// Records the form file of a job's DEVMODE (`job`, 2615 bytes) in the
// printer's Form page list as --set Form= keeps it: in form mode 2 as the
// file to create, in mode 3 among the files to print over; nothing for a job
// without a form. False with the reason when the list cannot take it.
bool RecordFormFile(HANDLE printer, const std::vector<unsigned char>& job, std::string& error);

// The settings summary's text of a DEVMODE (empty: the printer's current
// settings) or of the library entry named `library` (empty: none): tab
// 0..6, or every tab (-1), each under its caption in brackets, UTF-8 lines.
bool SettingsSummary(HANDLE printer, const std::vector<unsigned char>& devmode, const std::u16string& library,
                     int tab, std::string& text, std::string& error);

// The picture (PNG at the host path `png`) of settings-library dialog `id`
// (2500, 2520, 2540, 2560) opened on the printer's current settings, as a user
// sees it right after it opened; the dialog is then cancelled.
bool LibraryDialogPicture(HANDLE printer, int id, const std::string& png, std::string& error);

// Whether `templateId` is a feature dialog of the module.
bool IsFeatureDialog(int templateId);
// Opens feature dialog `templateId` modally on the printer's default settings
// object, as a page would (its user is the platform's queued action); the
// dialog's result, or -1 for an id that is no feature dialog or a printer
// whose settings cannot be made.
INT_PTR OpenFeatureDialogOn(HANDLE printer, int templateId, HWND parent);

}  // namespace zt
