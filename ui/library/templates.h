// The dialog templates of the settings-library, summary and preview dialogs, as resource rows of this module.
#pragma once
#include <span>

#include "win/resource.h"

std::span<const PLAT_RESOURCE> LibraryDialogResources();
