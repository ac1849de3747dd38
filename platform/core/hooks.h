#pragma once

namespace plat {
// Registers a function run whenever the machine root changes.
void AddRootHook(void (*hook)());
}  // namespace plat
