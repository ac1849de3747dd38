// What a page does at Apply and when it opens: commits the edited values
// (the ones the DEVMODE is written from), turns a fax job without
// destinations into a print job, reports a missing fax cover-sheet file,
// stores the inserted-sheet list, writes the list settings back, and records
// whether the sheet's title allows user papers on a shared printer.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "win/windef.h"

void CheckSettingsOnApply(UiContext* ctx);
// The output paper as Apply keeps it: the zoom switch committed, the zoom
// switch and the user's choice of output paper saved for the next sheet
// (zoomOnSaved, ZTOutputPaperSize), and the committed output paper resolved
// from the choice: the document paper without zoom or for "same as the
// document" (257), else the paper chosen, with the document paper's
// whole-sheet flag.
void CommitOutputPaperChoice(UiContext* ctx);
// The output paper a choice gives: the document paper `media` without zoom
// or for "same as the document" (257), else the paper chosen.
uint16_t OutputPaperOfChoice(uint16_t zoom, uint16_t choice, uint16_t media);
// What a sheet puts back when it opens: the output paper list and the zoom
// switch take the choice that CommitOutputPaperChoice saved, in place of the
// output paper the DEVMODE resolved from it.
void RestoreOutputPaperChoice(UiContext* ctx);
// The values that follow the N-up and booklet layout (the layout flag, the
// layout select, border and booklet lists) take the layout's current choice
// and are committed with it, as Apply commits them.
void CommitLayoutFlags(UiContext* ctx);
// Mode 2 (Apply) writes the lists of a settings object with a printer
// (ListGroupRegReplace); any other mode does nothing. False (the last error
// set) when they were not stored.
bool SaveListsOnApply(UiContext* ctx, uint32_t mode);
// On NT 5.x: the title-suffix flag := TestParentTitleSuffix, returned; 0 elsewhere.
int32_t CheckSheetTitle(HWND window, UiContext* ctx);
int32_t IsNt5(void);
// 0 when the parent's title ends in the text of 31632 or 31633, else 1.
int32_t TestParentTitleSuffix(HWND window);
