// Zoom fitting and printable margins: the zoom that fits the document's
// printable area onto the output paper's (less the binding margin where one
// applies), the size and margins of user-defined papers, and the layout
// fields that the DEVMODE carries beside the finishing check boxes.
#pragma once
#include <cstdint>

#include "settings/option_ids.h"
#include "settings/uicontext.h"
#include "win/windef.h"

// Item and settings values the zoom rules test.
inline constexpr uint16_t kWideFlag = 0x1000;            // the "_F" family of a paper code (the whole sheet)
inline constexpr uint16_t kMarginModeParallel = 1;
inline constexpr uint16_t kMarginModeReduce = 2;

// Printable width and height (0.01 mm) of a standard paper from the option
// tables; a code the tables lack counts as their first paper. Both 0 when the
// option engine cannot be had.
void GetPaperDimensions(int16_t code, int32_t* width, int32_t* height);

// The size (0.01 mm) of the user-defined paper `code` as the job prints it:
// user paper 10 as the document size (`document`) has the settings' own
// size (UDPaperWidth, UDPaperLength), every other user paper the size of the
// settings' user-paper list (the paper table's row, LoadUserPaperSizes).
void UserPaperPrintSize(const UiContext* ctx, bool document, uint16_t code, uint32_t* width, uint32_t* length);
// Size and margins of a user-defined paper into the document's set (which is
// 111) or the output paper's set (any other value), from its size as it
// prints and the paper source's custom-size limits. 0 and nothing written for
// a code that is not a user-defined size, else 1.
int32_t CalcPaperMargins(UiContext* ctx, int16_t which, uint16_t code);
// CalcPaperMargins of the document size `document` and the output paper
// `output` where each is a user-defined paper: what the zoom that fits one
// onto the other is worked out from.
void CalcUserPaperMargins(UiContext* ctx, uint16_t document, uint16_t output);

// Zoom := the zoom that fits the document onto the output paper.
void CalcFitZoom(UiContext* ctx);
// The zoom with the binding margin taken off the output paper; every out
// pointer may be null. margin in mm, areas in 0.01 mm (after the turn for
// landscape, the available area after the margin).
void CalcLayoutZoom(UiContext* ctx, int16_t* margin, int16_t* zoom, int32_t* docWidth, int32_t* docHeight,
                    int32_t* availWidth, int32_t* availHeight);
// Zoom := CalcLayoutZoom's zoom.
void CalcMarginZoom(UiContext* ctx);
// True while the binding margin reduces the page (margin mode 2 with a
// binding margin in force on the Setup or the Finishing page).
bool MarginLayoutInForce(const UiContext* ctx);
// Whether the Setup page's zoom field takes a zoom: the zoom switch on (an
// output paper of its own), no N-up or booklet layout, and (withBindMargin)
// no binding margin that reduces the page.
bool ZoomFieldEnabled(const UiContext* ctx, bool withBindMargin);

// Recomputes the zoom when the change of `item` concerns it and shows it in
// edit 116 while the Setup page is the live page.
void UpdateAutoZoom(HWND window, UiContext* ctx, uint16_t item);
// The same for no particular item, without a window (after a recall).
void RecalcAutoZoom(void* unused, UiContext* ctx);

// Layout_Check, lpLayout_Select, lpBorder and lpBooklet from the finishing
// check boxes and lpBorder2, lpBooklet2.
void SyncLayoutFlags(UiContext* ctx);
