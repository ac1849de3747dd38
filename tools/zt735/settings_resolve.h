// Settings changed by name the way the Setup page changes them, each through
// the solver, for the front end; and the settings that differ from their
// defaults, with their captions.
#pragma once
#include <functional>
#include <string>

#include "settings/uicontext.h"

// Changes the named settings (UTF-8 names and value texts) of ctx in order:
// a setting that an item of the pages shows goes through the solver as the
// page's control would (its message boxes are the driver's answer), any
// other is set directly; then commits the items. 1, or 0 with the reason in
// error when a setting is unknown, not allowed, refused or not confirmed.
int ResolveSettingsByName(UiContext* ctx, int count, const char* const* names, const char* const* values,
                          std::string* error);
// One line "caption (name): value  [default: value]" per item whose value is
// not its default.
std::string ExplainSettings(UiContext* ctx);
// Every setting that --set can name, two lines each:
// "Name=value (caption)  "item caption"" and, indented, what it takes (its
// choices with their captions, "0 (off), 1 (on)", a range "lo..hi", or a
// text's length).
std::string ListSettings(UiContext* ctx);

// Runs `recall`, which replaces settings of ctx from a settings-library
// entry, the way a page recalls one: the items are snapshot first, then the
// recall change list is built and the solver runs as after a recall (its
// message boxes are the driver's answer). What `recall` answered.
int ResolveRecall(UiContext* ctx, const std::function<int()>& recall);
