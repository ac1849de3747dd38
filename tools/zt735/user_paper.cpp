// The user-defined papers in words.
#include "tools/zt735/user_paper.h"

#include <string>
#include <vector>

#include "platform/core/text.h"
#include "settings/custom_size.h"
#include "settings/option_ids.h"
#include "settings/paper.h"
#include "ui/dialogs/dialogs.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/intake/shown.h"
#include "ui/rules/items.h"

namespace zt {

namespace {

constexpr uint32_t kInchUnit = 2;        // a user paper shown and typed in inches
constexpr uint16_t kNameAndSize = 2;     // CustomSizeFormatName: "name(W x Lmm)", as the dialog's list shows it
constexpr size_t kNameAndSizeUnits = 64;

// A word of a shell command, single-quoted.
std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A side of 0.1 mm as the custom-size dialog takes it typed in the user
// paper's unit: whole millimetres, or inches with three decimals; `blank`
// for a side of 0, which the person fills in.
std::string Typed(long tenths, uint32_t unit, const char* blank) {
  if (tenths <= 0) return blank;
  if (unit != kInchUnit) return std::to_string((tenths + 5) / 10);
  const long thousandths = (tenths * 1000 + 127) / 254;
  std::string fraction = std::to_string(thousandths % 1000);
  return std::to_string(thousandths / 1000) + "." + std::string(3 - fraction.size(), '0') + fraction;
}

std::string g_givenRoot;

}  // namespace

void SetGivenRoot(const std::string& root) { g_givenRoot = root; }

std::string UserPaperWords(uint16_t code) {
  return "user paper " + std::to_string(GetUdPaperIndex(static_cast<int16_t>(code)));
}

std::string MmSize(long width, long length) {
  auto mm = [](long tenths) {
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10) {
      text += '.';
      text += std::to_string(tenths % 10);
    }
    return text;
  };
  return mm(width) + " x " + mm(length) + " mm";
}

std::string SizeUserPaperWords(UiContext* ctx, uint16_t code, long width, long length) {
  const int n = GetUdPaperIndex(static_cast<int16_t>(code));
  WCHAR entry[kNameAndSizeUnits] = {};
  CustomSizeFormatName(ctx, static_cast<uint16_t>(n), entry, kNameAndSizeUnits, kNameAndSize);
  const uint32_t unit = CustomSizeGetUnit(ctx, n - 1);
  // The list's entry that opens the dialog, by the name the page gives it.
  std::string opener = std::to_string(kPaperCustomSizeChoice);
  BindItems(ctx);
  for (const intake::ShownOption& o : intake::ShownOptions(ctx, kIdcSetupOutputPaperList))
    if (o.value == kPaperCustomSizeChoice && !o.name.empty()) opener = plat::ToUtf8(o.name);
  const std::vector<std::string> lines = {
      "page " + std::to_string(kSetupPageId),
      "dialog",
      "select " + std::to_string(kIdcCustomPaperList) + " " + plat::ToUtf8(entry),
      "type " + std::to_string(kIdcCustomWidthEdit) + " " + Typed(width, unit, "WIDTH"),
      "type " + std::to_string(kIdcCustomLengthEdit) + " " + Typed(length, unit, "LENGTH"),
      "ok",
      "end",
      "answer yes",
      "select " + std::to_string(kIdcSetupOutputPaperList) + " " + opener,
      "ok"};
  std::string script;
  for (const std::string& line : lines) {
    script += ' ';
    script += Quoted(line);
  }
  const std::string printer = ctx->printerName ? plat::ToUtf8(ctx->printerName) : "PRINTER";
  const bool blanks = width <= 0 || length <= 0;
  return "size " + UserPaperWords(code) + " in the custom-size dialog of a document sheet that is not stored (its OK " +
         "keeps the size with the printer's user papers and changes nothing else" +
         (blanks ? std::string(unit == kInchUnit ? "; WIDTH and LENGTH in inches" : "; WIDTH and LENGTH in mm")
                 : std::string()) +
         "): printf '%s\\n'" + script + " | zt735 " + (g_givenRoot.empty() ? "" : "--root " + Quoted(g_givenRoot) + " ") +
         "sheet --printer " + Quoted(printer) + " --script -";
}

}  // namespace zt
