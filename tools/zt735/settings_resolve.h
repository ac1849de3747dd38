// Settings changed by name the way the Setup page changes them, each through
// the solver, for the front end; and the settings that differ from their
// defaults, with their captions.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "settings/uicontext.h"

namespace zt {

// A setting that --set names: its name and value text (UTF-8).
struct NamedSetting {
  std::string name, value;
};
// KEY=VALUE texts split at their first '=' (no '=': an empty value).
std::vector<NamedSetting> SplitSettings(const std::vector<std::string>& sets);

// Changes the named settings of ctx in order: a setting that an item of the
// pages shows goes through the solver as the page's control would (its
// message boxes are the driver's answer), any other is set directly; then
// commits the items. False with the reason in error when a setting is
// unknown, not allowed, refused or not confirmed.
bool ResolveSettingsByName(UiContext* ctx, const std::vector<NamedSetting>& sets, std::string& error);
// One line "caption (name): value  [default: value]" per item whose value is
// not its default, and "name: value  [default: value]" per other named
// setting whose value differs from the one `defaults` holds (a settings
// object of the driver's defaults; null: items only).
std::string ExplainSettings(UiContext* ctx, UiContext* defaults);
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

}  // namespace zt
