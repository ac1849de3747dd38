// The dialog templates of the feature dialogs, as resource rows of this module.
#pragma once
#include <span>

#include "win/resource.h"

std::span<const PLAT_RESOURCE> FeatureDialogResources();
