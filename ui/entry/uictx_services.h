// Hands the settings model the services of this module's other subsystems
// (list group, list schemas, rule index). Every entry point that makes a
// settings object calls it first; later calls do nothing.
#pragma once

void InstallUiContextServices(void);
