#include "ui/entry/uictx_services.h"

#include "settings/devmode.h"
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
  if (!table || !*table) return;
  GlobalFree(*table);
  *table = nullptr;
}

// The lists of a settings object from the registry and the printer data.
// The schema set sits in the object's 4-packed layout, so the walk gets an
// aligned copy of it.
int ReadContextLists(UiContext* ctx) {
  if (!ctx || !ctx->listGroup) return 0;
  RegSchemaSet set = ctx->schemaSet;
  return ListsRegRead(ctx->listGroup, &set, ctx->printerName, ctx->printer);
}

// Form mode 2 prints into the form list's create-file name, mode 3 with the
// overlay name numbered `index`.
int FormOverlayPath(ListGroup* group, int mode, int index, WCHAR* out, size_t units) {
  const FormListTable* form = group ? group->form : nullptr;
  if (!form || !out || units == 0) return 0;
  const WCHAR* name = nullptr;
  if (mode == 2) name = form->CreateFileName;
  else if (mode == 3 && form->names && index >= 0 && index < kFormNames) name = form->names[index];
  if (!name) return 0;
  size_t n = 0;
  for (; n + 1 < units && n < static_cast<size_t>(kFormNameUnits) && name[n]; ++n) out[n] = name[n];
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
  installed = true;

  RuntimeTableSources sources = DefaultRuntimeTableSources();
  ListSchemaSources(&sources);
  sources.keyDefs = UsetKeyTable();
  SetRuntimeTableSources(sources);

  UiContextServices s = GetUiContextServices();
  s.prepareUserRegistry = PrepareDevmodeRegistry;
  s.listGroupCreate = ListGroupCreate;
  s.listGroupFree = ListGroupFree;
  s.listGroupCopy = ListGroupCopy;
  s.listGroupRegRead = ReadContextLists;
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
