// Settings changed by name the way the pages change them, each through the
// solver, for the front end; the settings that differ from their defaults,
// with their captions; and every setting --set takes, with what it takes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "settings/uicontext.h"
#include "tools/zt735/settings_keys.h"

namespace zt {

// KEY=VALUE texts split at their first '=' (no '=': an empty value).
std::vector<NamedSetting> SplitSettings(const std::vector<std::string>& sets);

// Changes the named settings of ctx in order, each as a person changes it on
// the page that serves it in the settings of the moment (for a setting two
// pages show, the one whose control is enabled): a key refused by the tables
// (kUnsettableSettings, the choices of kDialogValues) or by a page's own
// code is refused; a value must be one the control's list shows then; the
// change goes through the solver (its message boxes are the driver's
// answer); a setting without a control is set directly. Then the resulting
// settings are checked as a page would show them: every change must still
// have an enabled control that offers it (or, without a control, what it
// needs on, kKeyNeeds); the items are committed. The settings of the
// printer's device sheet (installed units, language) only with `device`. A
// form file named (Form=) is kept in the Form page's list unless `keepForm`
// is false. False with the reason in error when a setting is unknown (with
// the nearest keys), not allowed, refused or not confirmed.
bool ResolveSettingsByName(UiContext* ctx, const std::vector<NamedSetting>& sets, std::string& error,
                           bool device = false, bool keepForm = true);
// One line "caption (name): value  [default: value]" per item whose value is
// not its default (an installed unit: not the driver's own), and "name:
// value  [default: value]" per other named setting whose value differs from
// the one `defaults` holds (a settings object of the driver's defaults; null:
// items only).
std::string ExplainSettings(UiContext* ctx, UiContext* defaults);
// Every setting that --set can name (only `only`, when given): a line
// "Name=value (caption)  "control caption"", then indented what it takes
// (the choices its page shows in ctx's settings with their captions, "0
// (off), 1 (on)", a range "lo..hi", or a text's length) and, where they
// apply, what it needs on, the choices that open a dialog, that it is a
// setting of the printer, and why the job is the same with it. False with
// the reason (and the nearest keys) for an `only` that --set does not take.
bool ListSettings(UiContext* ctx, const std::string& only, bool device, std::string& text, std::string& error);

// Runs `recall`, which replaces settings of ctx from a settings-library
// entry, the way a page recalls one: the items are snapshot first, then the
// recall change list is built and the solver runs as after a recall (its
// message boxes are the driver's answer). What `recall` answered.
int ResolveRecall(UiContext* ctx, const std::function<int()>& recall);

}  // namespace zt
