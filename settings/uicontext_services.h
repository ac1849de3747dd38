// What the settings object needs of the user-interface module's other
// subsystems: the per-user registry check and the list group of the settings
// storage, the work state of the inter-sheet lists, and the rule index of the
// settings rules. The module fills this table once (SetUiContextServices)
// before it creates a settings object; a service left null is skipped, so
// a settings object made without them has no lists and no rule index.
#pragma once
#include <cstddef>
#include <cstdint>

#include "win/windef.h"

struct UiContext;
struct ListGroup;
struct RegSchemaSet;
struct DriverDevmode;

struct UiContextServices {
  // Per-user registry housekeeping for the printer and driver version of the
  // DEVMODE's private part.
  void (*prepareUserRegistry)(DriverDevmode* dm);
  // The list group: a new group (null when it cannot be made), its release
  // through its cell, a deep copy into another group, and the read of the
  // settings object's lists from the registry and the printer data.
  ListGroup* (*listGroupCreate)(void);
  void (*listGroupFree)(ListGroup** group);
  void (*listGroupCopy)(ListGroup* dst, const ListGroup* src);
  int (*listGroupRegRead)(UiContext* ctx);
  // The working insert table and the tab settings of inter-sheet list `index`
  // (0..9) into the settings object.
  void (*isListResetWork)(UiContext* ctx);
  void (*setTabSettings)(UiContext* ctx, int index);
  // The list default table of a group and its release.
  uint8_t* (*listDefaultsBuild)(ListGroup* group, RegSchemaSet* schema);
  void (*listDefaultsFree)(uint8_t** table);
  // The form-overlay list's path for form mode 2 (its create-file name) or
  // mode 3 (the name of entry `index`, when the list holds a name table):
  // at most `units` units with the terminator into `out`; 1 when written.
  int (*formOverlayPath)(ListGroup* group, int mode, int index, WCHAR* out, size_t units);
  // The settings rules: the process-wide table counts, and the rule index of
  // one settings object.
  void (*countStaticTables)(void);
  void (*buildRuleIndexes)(UiContext* ctx);
  void (*freeRuleIndexes)(UiContext* ctx);
  // Zoom fitting of the settings rules, for a library recall: the printable
  // margins of user paper `code` shown by item `which`, and the automatic zoom.
  int32_t (*calcPaperMargins)(UiContext* ctx, int16_t which, uint16_t code);
  void (*recalcAutoZoom)(UiContext* ctx);
};

const UiContextServices& GetUiContextServices(void);
void SetUiContextServices(const UiContextServices& services);
