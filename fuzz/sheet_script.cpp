// Sheet scripts: the parser, and for a short script that parses, a run of it
// on the printer's document sheet (snapshots skipped), as `zt735 sheet` does.
#include <string>
#include <vector>

#include "fuzz/support/fuzz_machine.h"
#include "tools/zt735/sheetscript.h"
#include "win/compstui.h"
#include "win/platui.h"
#include "win/winddiui.h"

namespace {

// An accepted script may hold at most this many actions for one run; a longer one is still parsed,
// but no sheet is opened for it.
constexpr size_t kMaxRunActions = 64;

// Travels as the void pointer of the queued action. It borrows the action list, so both must
// outlive the sheet call.
struct User {
  const std::vector<zt::SheetAction>* actions;
  zt::SheetRun run;
};

void Act(HWND sheet, void* context) {
  auto* user = static_cast<User*>(context);
  zt::RunSheetActions(sheet, *user->actions, user->run);
  // A script may end without closing the sheet. Cancel closes it then, because the modal sheet
  // call would otherwise have nothing to end it.
  if (!user->run.closed) PlatUiSheetPress(sheet, PSBTN_CANCEL);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  std::vector<zt::SheetAction> actions;
  std::string error;
  if (!zt::ParseSheetScript(std::string(reinterpret_cast<const char*>(data), size), actions, error)) return 0;
  if (actions.empty() || actions.size() > kMaxRunActions) return 0;
  auto entry = ztfuzz::Export<PFNPROPSHEETUI>(u"ZT735UI1.DLL", "DrvDocumentPropertySheets");
  std::vector<uint8_t> out(ztfuzz::kDevmodeSize);
  DOCUMENTPROPERTYHEADER doc{};
  doc.cbSize = sizeof doc;
  doc.hPrinter = ztfuzz::Printer();
  doc.pszPrinterName = ztfuzz::PrinterName();
  doc.pdmOut = reinterpret_cast<DEVMODEW*>(out.data());
  doc.cbOut = static_cast<DWORD>(out.size());
  doc.fMode = DM_OUT_BUFFER | DM_IN_PROMPT;
  User user{&actions, {}};
  user.run.snapshots = false;
  // Queued before the sheet opens, since the next call returns only once the sheet is closed.
  PlatUiQueueAction(Act, &user);
  DWORD result = 0;
  CommonPropertySheetUIW(nullptr, entry, reinterpret_cast<LPARAM>(&doc), &result);
  // The run may have changed stored printer data, which would otherwise carry over into the next
  // input.
  ztfuzz::RestorePrinterData();
  return 0;
}
