// The module's resource table as the platform reads it: the templates of the
// property pages, the feature dialogs and the settings-library dialogs, and
// the build id.
#include <vector>

#include "ui/dialogs/templates.h"
#include "ui/entry/buildid.h"
#include "ui/library/templates.h"
#include "ui/pages/templates.h"
#include "win/windef.h"

ZT_DLLEXPORT const PLAT_RESOURCE* PlatResourceTable(DWORD* count) {
  static const std::vector<PLAT_RESOURCE> rows = [] {
    std::vector<PLAT_RESOURCE> all;
    for (auto part : {PageTemplateResources(), FeatureDialogResources(), LibraryDialogResources()})
      all.insert(all.end(), part.begin(), part.end());
    all.push_back(UiBuildIdResource());
    return all;
  }();
  if (count) *count = static_cast<DWORD>(rows.size());
  return rows.data();
}
