// Shared internals of the platform library (not seen by the driver).
#pragma once
#include <string>

namespace plat {

// The machine root folder (host path, no trailing slash).
std::string Root();
// Called after the root changed: closes what was opened below the old root.
void OnRootChanged();

}  // namespace plat
