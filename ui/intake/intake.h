// The intake of settings: whatever road they come by (an application's or a
// file's DEVMODE, a settings file, a library entry, a setting given by
// name), they are taken as the pages would take them, so that the job prints
// what the settings say. Settings that come whole are opened or recalled as
// the sheet opens or recalls them (the solver's start or recall pass), then
// the pages' own steps follow (the back side of the image shift following
// the front, the zoom of a reducing binding margin, the binding margins kept
// equal) and the printer's units judge them (ConformToInstalledUnits); a
// setting given by name goes through the control that serves it
// (TakeNamed). At the end the pages' refusals are checked on what the job
// would print, and the settings are committed as the sheet's OK commits them.
//
// The front end reads the person's words into what these take and puts what
// they answer into words; nothing here is part of the driver's module.
#pragma once
#include <vector>

#include "settings/option_ids.h"
#include "settings/uicontext.h"
#include "ui/intake/verdict.h"
#include "ui/storage/usetlibrary.h"
#include "win/devmode.h"

namespace intake {

// The settings ctx was made from (a caller's DEVMODE merged into the
// printer's settings), opened as the document sheet opens them: the
// solver's start pass (whose message the driver shows as its first page
// would), the pages' own steps and the units. The settings taken otherwise
// than the DEVMODE gave them, beyond what the driver's message told.
std::vector<Note> TakeOpened(UiContext* ctx);

// The settings a command starts from, ctx made from `made` (the printer's
// stored default, or the driver's) by the driver, which fitted again a zoom
// fitted to another size of the user output paper (the size `made` says)
// than the printer keeps for it now, as the page fits it when that paper is
// chosen: what was taken otherwise than they said.
std::vector<Note> TakeStored(UiContext* ctx, const DEVMODEW* made);

// The library entry `entry` (loaded from its file, whether or not the
// library's index holds it: a settings file is read as an entry) recalled
// into ctx as a page recalls one, with its paper size, orientation and
// copies: its groups copied (the printer's user papers kept in place of the
// entry's, which the job does not print), the solver's recall pass (whose
// message is the driver's), a zoom fitted to another size of the user output
// paper than the printer keeps fitted again, then the pages' own steps and
// the units. False when the entry
// cannot be recalled; the settings taken otherwise than the entry gave them
// into `notes`.
bool TakeEntry(UiContext* ctx, UsetLibrary* lib, UsetEntry* entry, std::vector<Note>& notes);

// What the job of ctx's settings would print otherwise than they say, as the
// pages refuse it: a confidential print or a saved image without the password
// they need, the watermark printing with no watermark chosen, a form mode
// without its form file, a user-defined paper 10 beyond its paper source's
// custom-size limits. None when the settings print what they say.
Refusal CheckWhatPrints(const UiContext* ctx);

// The size the printer keeps for the user paper `code` (513..521, 256 for
// user paper 10) in 0.1 mm, as the job prints it where that user paper is
// the output paper (the output paper's own size fields of the settings do
// not count there).
struct UserPaperSize {
  long width = 0, length = 0;
};
UserPaperSize KeptUserPaper(const UiContext* ctx, uint16_t code);
inline UserPaperSize KeptUserPaper10(const UiContext* ctx) { return KeptUserPaper(ctx, kUserPaper10); }

// The end of an intake: CheckWhatPrints, then (when it finds nothing) the
// settings committed as the sheet's OK commits them (ApplyAsTheSheet).
Refusal Finish(UiContext* ctx);

}  // namespace intake
