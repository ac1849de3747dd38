// The common property-sheet host: runs a sheet entry point of a
// user-interface module through its reasons and shows the pages it adds.
#include <map>
#include <mutex>

#include "platform/comctl32/sheet.h"
#include "win/compstui.h"
#include "win/kernel32.h"
#include "win/ktmw32.h"
#include "win/platctl.h"
#include "win/platui.h"

namespace {

struct Host {
  PFNPROPSHEETUI pfn = nullptr;
  PROPSHEETUI_INFO info{};
  std::vector<HPROPSHEETPAGE> pages;
  std::vector<HANDLE> pageHandles;  // what ADD answered for each page
  bool reported = false;            // a SET_RESULT came during the current apply
  bool resultFailed = false;        // the sheet entry failed a SET_RESULT of OK during it
  HANDLE apply = nullptr;           // the current apply's transaction
  HANDLE outside = nullptr;         // the thread's transaction before it
  PLATUI_SHEET_APPLIED keep = nullptr;  // the caller's hook for each apply's transaction
  void* keepContext = nullptr;
  HANDLE self = nullptr;
};

// The caller's hook for the next sheet of this thread.
thread_local PLATUI_SHEET_APPLIED t_nextKeep = nullptr;
thread_local void* t_nextKeepContext = nullptr;

std::mutex g_mutex;
std::map<uintptr_t, Host*>& Hosts() {
  static auto* m = new std::map<uintptr_t, Host*>();
  return *m;
}
uintptr_t g_next = 0x60000;

Host* FindHost(HANDLE h) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Hosts().find(reinterpret_cast<uintptr_t>(h));
  return it == Hosts().end() ? nullptr : it->second;
}

LONG Call(Host* host, WORD reason, LPARAM lParam) {
  host->info.Reason = reason;
  return host->pfn(&host->info, lParam);
}

LONG_PTR SetResult(Host* host, HANDLE target, LRESULT result) {
  SETRESULT_INFO sr{};
  sr.cbSize = sizeof sr;
  sr.hSetResult = target;
  sr.Result = result;
  host->reported = true;
  const LONG r = Call(host, PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&sr));
  if (r <= 0 && result == CPSUI_OK) host->resultFailed = true;
  return 1;  // one sheet entry was told
}

LONG_PTR AddPage(Host* host, HPROPSHEETPAGE page) {
  if (host->pages.size() >= MAXPROPPAGES || !plat::ui::PageUsable(page)) {
    // A page the sheet cannot show is refused, and the host disposes of it.
    if (page) DestroyPropertySheetPage(page);
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  host->pages.push_back(page);
  HANDLE h = reinterpret_cast<HANDLE>(reinterpret_cast<uintptr_t>(host->self) + 0x100 + 4 * host->pages.size());
  host->pageHandles.push_back(h);
  return reinterpret_cast<LONG_PTR>(h);
}

LONG_PTR CALLBACK ComPropSheet(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2) {
  Host* host = FindHost(hComPropSheet);
  if (!host) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  switch (function) {
    case CPSFUNC_ADD_HPROPSHEETPAGE:
      return AddPage(host, reinterpret_cast<HPROPSHEETPAGE>(lParam1));
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      HPROPSHEETPAGE page = CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(lParam1));
      return page ? AddPage(host, page) : 0;
    }
    case CPSFUNC_GET_PAGECOUNT:
      return static_cast<LONG_PTR>(host->pages.size());
    case CPSFUNC_SET_RESULT: {
      HANDLE target = reinterpret_cast<HANDLE>(lParam1);
      if (!target) target = hComPropSheet;
      bool known = target == hComPropSheet;
      for (HANDLE h : host->pageHandles) known = known || h == target;
      if (!known) return -1;
      return SetResult(host, target, static_cast<LRESULT>(lParam2));
    }
  }
  SetLastError(ERROR_NOT_SUPPORTED);
  return 0;
}

void Applying(void* context) {
  auto* host = static_cast<Host*>(context);
  host->resultFailed = false;
  host->apply = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  if (host->apply == INVALID_HANDLE_VALUE) host->apply = nullptr;  // the changes then go as they are made
  if (host->apply) host->outside = PlatRegSetThreadTransaction(host->apply);
}

// Ends an apply's transaction: kept by the caller's hook, committed, or
// (refused, or a SET_RESULT failed) rolled back.
bool Applied(void* context, bool closing, bool accepted) {
  auto* host = static_cast<Host*>(context);
  // Pages report OK themselves; when none did, the host reports for the sheet.
  if (accepted && !host->reported) SetResult(host, host->self, CPSUI_OK);
  host->reported = false;
  accepted = accepted && !host->resultFailed;
  HANDLE t = host->apply;
  host->apply = nullptr;
  if (!t) return accepted;
  PlatRegSetThreadTransaction(host->outside);
  if (accepted && host->keep) return host->keep(host->keepContext, t, closing ? TRUE : FALSE) != FALSE;
  bool kept = false;
  if (accepted) kept = CommitTransaction(t) != FALSE;
  const DWORD error = GetLastError();
  CloseHandle(t);  // rolls back what was not committed
  SetLastError(error);
  return kept;
}

void Cancelled(void* context) {
  auto* host = static_cast<Host*>(context);
  SetResult(host, host->self, CPSUI_CANCEL);
}

bool Closed(HWND sheet) { return plat::ui::SheetClosed(sheet); }
void Cancel(HWND sheet) { SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0); }

}  // namespace

extern "C" LONG CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam,
                                       LPDWORD pResult) {
  if (!pfnPropSheetUI) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERR_CPSUI_INVALID_PDATA;
  }
  Host host;
  host.pfn = pfnPropSheetUI;
  host.keep = t_nextKeep;
  host.keepContext = t_nextKeepContext;
  t_nextKeep = nullptr;
  t_nextKeepContext = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    host.self = reinterpret_cast<HANDLE>(g_next);
    g_next += 0x1000;
    Hosts()[reinterpret_cast<uintptr_t>(host.self)] = &host;
  }
  host.info.cbSize = sizeof(PROPSHEETUI_INFO);
  host.info.Version = PROPSHEETUI_INFO_VERSION;
  host.info.Flags = PSUIINFO_UNICODE;
  host.info.hComPropSheet = host.self;
  host.info.pfnComPropSheet = ComPropSheet;
  host.info.lParamInit = lParam;

  auto finish = [&](LONG result, LPARAM destroyParam) {
    Call(&host, PROPSHEETUI_REASON_DESTROY, destroyParam);
    // Pages no sheet took are the host's to dispose of; the sheet's go with it.
    for (HPROPSHEETPAGE page : host.pages)
      if (plat::ui::PageUsable(page)) DestroyPropertySheetPage(page);
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      Hosts().erase(reinterpret_cast<uintptr_t>(host.self));
    }
    if (pResult) *pResult = static_cast<DWORD>(host.info.Result);
    return result;
  };

  if (Call(&host, PROPSHEETUI_REASON_INIT, lParam) <= 0) return finish(ERR_CPSUI_GETLASTERROR, 0);

  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof header;
  header.hWndParent = hWndOwner;
  Call(&host, PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header));
  if (host.pages.empty()) return finish(ERR_CPSUI_NO_PROPSHEETPAGE, 0);

  plat::ui::SheetHooks hooks;
  hooks.context = &host;
  hooks.applying = Applying;
  hooks.applied = Applied;
  hooks.cancelled = Cancelled;
  HWND sheet = plat::ui::CreateSheet(hWndOwner, plat::ui::Text(header.pTitle), host.pages, hooks);
  if (!sheet) return finish(ERR_CPSUI_GETLASTERROR, 0);
  plat::ui::RunModal(sheet, Closed, Cancel);
  if (!plat::ui::SheetClosed(sheet)) plat::ui::SheetForceCancel(sheet);
  bool applied = plat::ui::SheetApplied(sheet);
  LONG result = finish(applied ? CPSUI_OK : CPSUI_CANCEL, 1);
  plat::ui::DestroySheet(sheet);
  return result;
}

extern "C" void PlatUiSetSheetApplied(PLATUI_SHEET_APPLIED hook, void* context) {
  t_nextKeep = hook;
  t_nextKeepContext = context;
}
