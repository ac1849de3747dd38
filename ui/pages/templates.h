// The dialog templates of the property pages, as resource rows of this module.
#pragma once
#include <span>

#include "win/resource.h"

std::span<const PLAT_RESOURCE> PageTemplateResources();
