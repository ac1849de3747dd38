// Settings by name for the front end: the person's words read into what the
// intake takes (ui/intake), and what it answers put into words; the settings
// that differ from their defaults, with their captions; and every setting
// --set takes, with what it takes.
#pragma once
#include <string>
#include <vector>

#include "settings/uicontext.h"
#include "tools/zt735/settings_keys.h"
#include "ui/intake/verdict.h"

namespace zt {

// A KEY=VALUE text split at its first '=' (or full-width '＝'), the key and
// the value without the blanks around them; false when it has no '=' or no
// key (no '=': an empty value).
bool SplitSetting(const std::string& text, NamedSetting& setting);
// KEY=VALUE texts split as SplitSetting splits each.
std::vector<NamedSetting> SplitSettings(const std::vector<std::string>& sets);

// Changes the named settings of ctx in order through the intake
// (intake::TakeNamed: each as a person changes it on the page that serves it
// in the settings of the moment). A key is read as a person types it (a
// caption given as the key among them); the keys that no page of this model
// sets (kUnsettableSettings) are refused here with why and what to use
// instead. False with the reason in error when a setting is unknown (with
// the nearest keys), not allowed, refused or not confirmed. The settings of
// the printer's device sheet (installed units, language) only with `device`;
// a form file named (Form=) is kept in the Form page's list unless
// `keepForm` is false.
bool ResolveSettingsByName(UiContext* ctx, const std::vector<NamedSetting>& sets, std::string& error,
                           bool device = false, bool keepForm = true);

// Whether the driver's message box `index` of the platform's record came
// from a trial on a copy of the settings (what a list offers once the
// settings a choice needs are made, worked out for a listing or a refusal's
// words): no question to the person, not shown and not counted as answered.
bool TrialMessageBox(UINT index);
// Forgets the trials' message boxes, as the platform's record is reset.
void ForgetTrialMessageBoxes();
// The lines a road's notes (what the intake took otherwise than `source`
// brought it) are told in on stderr: "caption (key) from A to B, as the
// sheet shows it on this printer", "key from A to B (no page of this model
// sets it), as ...", "caption (key) PAPER prints at W x L mm, the size this
// printer keeps for user paper N; it says W' x L' mm".
std::vector<std::string> NoteLines(const std::vector<intake::Note>& notes);
// Why settings that `source` brought print otherwise than they say
// (intake::CheckWhatPrints), in words.
std::string WhatPrintsText(UiContext* ctx, const intake::Refusal& refusal, const std::string& source);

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

}  // namespace zt
