// The check the front end runs after it set a setting by name: whether the
// rules forbid the new value under the other current settings.
#pragma once
#include <cstddef>
#include <cstdint>

struct UiContext;

// 1 when the parameter's value is allowed (or the parameter is no item of the
// rules); 0 when a prohibition row or a hard-coded rule forbids it, with a
// sentence that names the setting and what forbids it in `why`.
int CheckSettingAllowed(UiContext* ctx, uint16_t paramId, char* why, size_t size);
