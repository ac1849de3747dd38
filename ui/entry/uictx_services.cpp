/*
 * Fills the tables of functions through which the settings model reaches the list, rule, zoom and
 * registry code. The one public function runs its body once: runtime table sources first, then the
 * context services, then the rules' hooks. The adapters in the unnamed namespace fit functions to
 * the service table and handle null arguments.
 */
#include "ui/entry/uictx_services.h"

#include "settings/devmode.h"
#include "settings/driverpath.h"
#include "settings/listgroup.h"
#include "settings/uicontext.h"
#include "settings/uicontext_services.h"
#include "settings/uiparam_rt.h"
#include "ui/pages/pages.h"
#include "ui/rules/ruleindex.h"
#include "ui/rules/rules_hooks.h"
#include "ui/rules/zoom.h"
#include "ui/storage/islistwork.h"
#include "ui/storage/lists.h"
#include "ui/storage/listsetting.h"
#include "ui/storage/regwalk.h"
#include "ui/storage/userregistry.h"
#include "ui/storage/usetfile.h"
#include "win/kernel32.h"

namespace {

uint8_t* BuildListDefaults(ListGroup* group, RegSchemaSet* set) {
  return ListDefaultsBuild(group, set ? &set->all : nullptr);
}

void FreeListDefaults(uint8_t** table) {
  // Takes the address of the caller's pointer so it can be cleared; a second call then does
  // nothing.
  if (!table || !*table) return;
  GlobalFree(*table);
  *table = nullptr;
}

// Form mode 2 prints into the form list's create-file name, mode 3 with the
// overlay name numbered `index`; a name the driver does not take gives the
// empty path, which turns the form off.
int FormOverlayPath(ListGroup* group, int mode, int index, WCHAR* out, size_t units) {
  const FormListTable* form = group ? group->form : nullptr;
  // Answering 0 leaves out untouched, while a refused name answers 1 with an empty string.
  if (!form || !out || units == 0) return 0;
  const WCHAR* name = nullptr;
  if (mode == 2) name = form->CreateFileName;
  else if (mode == 3 && form->names && index >= 0 && index < kFormNames) name = form->names[index];
  if (!name) return 0;
  WCHAR normal[MAX_PATH] = {};
  if (ConfineDriverPath(name, kFormNameUnits, DRIVERPATH_FORM, normal) != DRIVERPATH_OK) normal[0] = 0;
  size_t n = 0;
  // Stops one unit early for the terminator: with units 4, at most 3 characters are copied and a
  // longer path is cut.
  for (; n + 1 < units && normal[n]; ++n) out[n] = normal[n];
  out[n] = 0;
  return 1;
}

void PrepareDevmodeRegistry(DriverDevmode* dm) {
  if (dm) PrepareUserRegistry(reinterpret_cast<uint8_t*>(dm) + kDmPrivateOffset);
}

}  // namespace

void InstallUiContextServices(void) {
  static bool installed = false;
  if (installed) return;
  // Raised before the work, so a nested call returns at once.
  installed = true;

  RuntimeTableSources sources = DefaultRuntimeTableSources();
  ListSchemaSources(&sources);
  sources.keyDefs = UsetKeyTable();
  SetRuntimeTableSources(sources);

  // Starts from the current table, so services not assigned below keep their values.
  UiContextServices s = GetUiContextServices();
  s.prepareUserRegistry = PrepareDevmodeRegistry;
  s.listGroupCreate = ListGroupCreate;
  s.listGroupFree = ListGroupFree;
  s.listGroupCopy = ListGroupCopy;
  s.listGroupRegRead = ListGroupRegRead;
  s.isListResetWork = ISListResetWork;
  s.setTabSettings = SetTabSettingsOfList;
  s.listDefaultsBuild = BuildListDefaults;
  s.listDefaultsFree = FreeListDefaults;
  s.formOverlayPath = FormOverlayPath;
  s.countStaticTables = CountStaticTables;
  s.buildRuleIndexes = BuildRuleIndexes;
  s.freeRuleIndexes = FreeRuleIndexes;
  s.calcPaperMargins = CalcPaperMargins;
  s.recalcAutoZoom = [](UiContext* ctx) { RecalcAutoZoom(nullptr, ctx); };
  SetUiContextServices(s);
  SetRulesHooks(PageRulesHooks());
}
