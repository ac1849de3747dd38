// The build id of the user-interface code.
#include "ui/entry/buildid.h"

#include <cstring>

#include "ui/build_id.h"

const char* UiBuildId(void) { return ZT735_UI_BUILD_ID; }

PLAT_RESOURCE UiBuildIdResource(void) {
  return PLAT_RESOURCE{PLAT_RT_RCDATA, kUiBuildIdResource, ZT735_UI_BUILD_ID,
                       static_cast<DWORD>(std::strlen(ZT735_UI_BUILD_ID))};
}

bool IsSameUiBuild(HMODULE module) {
  const PLAT_RESOURCE* row = module ? PlatFindResource(module, PLAT_RT_RCDATA, kUiBuildIdResource) : nullptr;
  const size_t n = std::strlen(ZT735_UI_BUILD_ID);
  return row && row->data && row->size == n && std::memcmp(row->data, ZT735_UI_BUILD_ID, n) == 0;
}
