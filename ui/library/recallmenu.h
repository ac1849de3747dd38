// The quick Save/Recall menu of the pages (an owner-drawn popup menu of the
// settings library) and the Recall-details dialog 2540 with the seven recall
// switches of the settings object.
#pragma once
#include <cstdint>

#include "settings/optslot.h"
#include "ui/ids/library.h"
#include "ui/storage/usetlibrary.h"
#include "win/user32.h"

struct UiContext;

// Menu command ids.
enum RecallMenuId : UINT {
  kMenuTitle = 2580,
  kMenuHeading = 2581,
  kMenuSave = 2582,
  kMenuRecall = 2583,
  kMenuOrganise = 2584,
  kMenuDetails = 2585,
  kMenuSaveFull = 2586,
  kMenuNotice = 2587,
  kMenuPlaceholderEntry = 2600,  // + display position, placeholder entries
  kMenuEntry = 2625,             // + display position, other entries
};

// Recall switch i (0..6, the settings object's order).
CheckSlot& RecallSwitch(UiContext* ctx, int i);

BOOL ShowRecallMenu(HWND page, UiContext* ctx, int button);
void NoteMenuDismissClick(UINT msg, LPARAM lParam);
BOOL IsLibraryMenuEntryId(UINT id);
BOOL RecallByMenuId(HWND page, UiContext* ctx, UINT id);
BOOL UsetMeasureMenuItem(HWND page, MEASUREITEMSTRUCT* item);
BOOL UsetDrawMenuItem(DRAWITEMSTRUCT* item);
BOOL UsetIsMenuItemId(UINT id);
BOOL UsetIsMenuFixedLine(UINT id);
BOOL UsetIsMenuCommand(UINT id);
BOOL UsetIsMenuEntry(UINT id);
void UsetShowLibraryFull(HWND page);
void UsetShowMenuNotice(HWND page);

INT_PTR CALLBACK RecallDetailsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
void SaveRecallFlags(UiContext* ctx);
void PackRecallFlags(UsetRecallItems* items, UiContext* ctx);
BOOL IsCustomSizeRecallable(UiContext* ctx);

// The click-tracking flags, for tests.
bool RecallMenuArmed();
bool RecallMenuSuppressed();
