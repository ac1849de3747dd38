// The Setup page's steps that open feature dialogs: the custom-size and
// print-position entries of the paper lists, the OHP paper type, booklet,
// punch, binding margin and output method choices, the confidential check
// box and the User settings button, with the identity checks that follow.
// The page hands in what only it can do through SetupStepHooks.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "ui/ids/pages.h"
#include "win/windef.h"

struct SetupStepHooks {
  // Sets the page's refresh mask and redisplays (SetupPageRefresh).
  void (*refresh)(HWND page, UiContext* ctx, uint32_t mask);
  // The page's mark-dirty routine.
  void (*markDirty)(HWND page, uint16_t control, uint16_t value);
  // The enable states of the page's controls after EvaluateEnableRules.
  void (*applyEnableStates)(HWND page, UiContext* ctx);
  // Refills the binding-position list (kIdcSetupBindMarginList).
  void (*fillBindPositions)(HWND page, UiContext* ctx);
  // Invalidates the page's previews.
  void (*invalidatePreviews)(HWND page, UiContext* ctx);
  // Enables the zoom controls by the page's zoom rule, binding-margin clause included
  // (null on a page without them).
  void (*applyZoomControls)(HWND page, UiContext* ctx);
};


// The document-size (lpMediaSize) and output-paper (lpOutputPaper) lists with the chosen
// value. *pageCtx is the page block's settings pointer: it points to the
// working copy while the custom-size dialog is open. Answers whether the
// change went on to the solver.
bool SetupPaperStep(HWND page, UiContext** pageCtx, uint16_t control, uint16_t chosen, const SetupStepHooks& hooks);
// The size and margins of the user-defined papers that choosing `chosen` in
// the paper list `control` (lpMediaSize or lpOutputPaper) leaves in force,
// as the page works them out before the solver runs: the zoom the solver
// fits onto the output paper is worked out from them.
void SetupPaperMargins(UiContext* ctx, uint16_t control, uint16_t chosen);
// User paper 10 as the document size given a size of its own (UDPaperWidth,
// UDPaperLength): its margins and the zoom worked out anew from that size,
// as the page works them out when the custom-size dialog gives it. Nothing
// for another document size.
void SetupDocumentSizeGiven(UiContext* ctx);
// The size (0.1 mm) the printer keeps for the user paper `code` (513..521,
// 256 for user paper 10), which the job prints where it is the output paper.
void KeptUserPaperSize(HANDLE printer, uint16_t code, long* width, long* length);
// Whether two paper sizes (0.1 mm) are other sizes: a side parts by more
// than the 0.1 mm that the two conversions from thousandths of an inch may
// part by.
bool OtherPaperSize(long width, long length, long otherWidth, long otherLength);
// Whether the size fields of the user-defined output paper `code` (0.1 mm;
// 0 x 0 says none) say another size (OtherPaperSize) than the printer keeps
// for it: a zoom fitted to them was fitted to a size that does not print.
// False for an output paper that is no user paper.
bool SaysOtherThanKept(HANDLE printer, uint16_t code, long width, long length);
// A zoom fitted to another size of the user-defined output paper than the
// printer keeps for it: the output paper's size fields (UDMediaWidth,
// UDMediaLength: the size the zoom was fitted to; 0 x 0 says none) say
// another size than the one that prints. The zoom is fitted again as the
// page fits it when that paper is chosen (the size fields stay: they say
// what the settings brought until they are committed). Answers whether it
// was.
bool FitZoomToKeptUserPaper(UiContext* ctx);
// The paper-type list (lpMediaType).
bool SetupPaperTypeStep(HWND page, UiContext* ctx, uint16_t chosen, const SetupStepHooks& hooks);
// The booklet, engine-booklet and punch lists.
void SetupBookletPunchStep(HWND page, UiContext* ctx, uint16_t control, uint16_t chosen, const SetupStepHooks& hooks);
// The binding-position list (lpBindMargin).
bool SetupBindMarginStep(HWND page, UiContext* ctx, uint16_t chosen, const SetupStepHooks& hooks);
// A binding-position list `control` of the page `pageId` (the value 10 opens
// the binding margin dialog; cancelling it puts the previous value back and
// runs no solver). Answers whether the change went on to the solver.
bool BindMarginChoiceStep(HWND page, UiContext* ctx, uint16_t control, uint16_t pageId, uint16_t chosen,
                          const SetupStepHooks& hooks);
// The output-method list, from its selected position.
void SetupOutputMethodStep(HWND page, UiContext* ctx, int position, const SetupStepHooks& hooks);
// The confidential check box and the User settings button.
void SetupConfidentialStep(HWND page, UiContext* ctx, const SetupStepHooks& hooks);
void SetupUserSettingsStep(HWND page, UiContext* ctx, const SetupStepHooks& hooks);

// Whether no confidential-print password is stored: the confidential check
// box then goes off again after its dialog.
bool StoredPasswordEmpty(const UiContext* ctx);
// The identity checks: false (with message 25202, or 25302) when the stored
// password, or box number, is empty; the focus then goes to the output-method list.
bool CheckStoredPassword(HWND page, UiContext* ctx);
bool CheckBoxNumber(HWND page, UiContext* ctx, uint16_t method);
