// Settings parameters by name ("Copies", "lpOrientation", ...), as their
// settings-file keys name them.
#pragma once
#include <cstddef>
#include <cstdint>

struct UiContext;

inline constexpr size_t kUiParamNamedCount = 201;

// The name of a parameter; null for one without a name.
const char* ParamNameOf(uint16_t paramId);
// The parameter of a name (ASCII letters without case); 0 for an unknown name.
uint16_t FindParamByName(const char* name);

enum ParamSetResult : int {
  PARAMSET_OK = 0,
  PARAMSET_UNKNOWN_NAME,   // no parameter of that name in the settings object
  PARAMSET_NOT_SETTABLE,   // a list or block that takes no single value
  PARAMSET_BAD_VALUE,      // not a whole number
  PARAMSET_REFUSED,        // not a choice of the option, out of its range, or too long
};

// Sets a parameter by name from its text: the value of a choice the option
// lists, 0 or 1 for a switch, a number within the option's range, a number
// for a plain scalar, a text that fits its field (ASCII). Current and
// committed value both take it.
ParamSetResult ParamSetByName(UiContext* ctx, const char* name, const char* value);
