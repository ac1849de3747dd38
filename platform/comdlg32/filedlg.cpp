// GetOpenFileNameW and GetSaveFileNameW: the caller's OPENFILENAMEW read
// into what the dialog needs, the dialog run (fileview.cpp), and its answer
// written back as Windows writes it. A file name queued by the script is
// typed into the dialog's name box and Open (Save) pressed, as a person
// would; a dialog with nothing queued takes the next queued user action,
// or a display's person, as every modal dialog does.
#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/comdlg32/filepath.h"
#include "platform/comdlg32/fileview.h"
#include "platform/user32/wnd.h"
#include "win/commdlg.h"
#include "win/kernel32.h"
#include "win/platui.h"

namespace {

std::mutex g_mutex;
std::deque<std::optional<std::u16string>> g_names;
std::vector<DWORD> g_flags;
DWORD g_error = 0;

using namespace plat::filedlg;

// The next queued name typed into the dialog's name box, then Open (Save)
// pressed; a queued cancel presses Cancel.
void TypeQueuedName(HWND dlg, void*) {
  std::optional<std::u16string> name;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_names.empty()) return;
    name = g_names.front();
    g_names.pop_front();
  }
  if (!name) {
    PlatUiClick(GetDlgItem(dlg, IDCANCEL));
    return;
  }
  HWND box = GetDlgItem(dlg, kFileDlgName);
  PlatUiSetText(box, name->c_str());
  PlatUiClick(GetDlgItem(dlg, IDOK));
}

// The text of lpstrFile: no further than its buffer.
std::u16string InitialText(const OPENFILENAMEW* ofn) {
  std::u16string text;
  for (DWORD i = 0; i < ofn->nMaxFile && ofn->lpstrFile[i]; ++i) text += ofn->lpstrFile[i];
  return text;
}

Request RequestOf(const OPENFILENAMEW* ofn, bool save) {
  Request r;
  r.save = save;
  r.flags = ofn->Flags;
  r.title = ofn->lpstrTitle ? plat::ui::Text(ofn->lpstrTitle) : std::u16string(save ? u"名前を付けて保存" : u"開く");
  r.types = ParseFilter(ofn->lpstrFilter);
  r.type = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= r.types.size() ? ofn->nFilterIndex - 1 : 0;
  if (ofn->lpstrDefExt) {
    r.defExt = plat::ui::Text(ofn->lpstrDefExt);
    if (!r.defExt.empty() && r.defExt[0] == u'.') r.defExt.erase(0, 1);
  }
  // The folder of a path in lpstrFile (or the folder it names), else the
  // initial folder, else C:\.
  const std::u16string initial = InitialText(ofn);
  const std::u16string root = u"C:\\";
  r.name = initial;
  const size_t slash = initial.find_last_of(u"\\/");
  if (slash != std::u16string::npos || RootLength(initial) > 0) {
    const std::u16string path = Resolved(root, initial);
    if (IsFolder(path)) {
      r.folder = path;
      r.name.clear();
    } else if (IsFolder(FolderOf(path))) {
      r.folder = FolderOf(path);
      r.name = NameOf(path);
    }
  }
  if (r.folder.empty() && ofn->lpstrInitialDir) {
    const std::u16string dir = Resolved(root, plat::ui::Text(ofn->lpstrInitialDir));
    if (IsFolder(dir)) r.folder = dir;
  }
  if (r.folder.empty()) r.folder = root;
  return r;
}

// The chosen path into the caller's buffers, as Windows hands it back.
BOOL Deliver(LPOPENFILENAMEW ofn, const Request& request, const Outcome& out) {
  const std::u16string& path = out.path;
  if (path.size() + 1 > ofn->nMaxFile) {
    ofn->lpstrFile[0] = static_cast<WCHAR>(std::min<size_t>(path.size() + 1, 0xFFFF));
    g_error = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  plat::ui::CopyOut(path, ofn->lpstrFile, static_cast<int>(ofn->nMaxFile));
  const size_t offset = path.size() - NameOf(path).size();
  ofn->nFileOffset = static_cast<WORD>(offset);
  const size_t dot = path.find_last_of(u'.');
  ofn->nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot >= offset ? dot + 1 : 0);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle)
    plat::ui::CopyOut(path.substr(offset), ofn->lpstrFileTitle, static_cast<int>(ofn->nMaxFileTitle));
  if (!request.types.empty()) ofn->nFilterIndex = static_cast<DWORD>(out.type + 1);
  // The extension differs from the default one the caller gave.
  if (ofn->lpstrDefExt) {
    const std::u16string ext = ofn->nFileExtension ? path.substr(ofn->nFileExtension) : std::u16string();
    const bool same = lstrcmpiW(ext.c_str(), request.defExt.c_str()) == 0;
    ofn->Flags = same ? ofn->Flags & ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT) : ofn->Flags | OFN_EXTENSIONDIFFERENT;
  }
  return TRUE;
}

BOOL Answer(LPOPENFILENAMEW ofn, bool save) {
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEW)) {
    g_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    g_error = CDERR_INITIALIZATION;
    return FALSE;
  }
  bool queued = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_flags.push_back(ofn->Flags);
    queued = !g_names.empty();
  }
  g_error = 0;
  if (queued) plat::ui::QueueFirstAction(TypeQueuedName, nullptr);
  const Request request = RequestOf(ofn, save);
  Outcome out;
  if (!RunFileDialog(ofn->hwndOwner, request, out)) return FALSE;  // cancelled: CommDlgExtendedError answers 0
  return Deliver(ofn, request, out);
}

}  // namespace

namespace plat::ui {
void ResetFileDialogs() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_names.clear();
  g_flags.clear();
  g_error = 0;
}
size_t FileQueueSize() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_names.size();
}
}  // namespace plat::ui

extern "C" BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return Answer(ofn, false); }
extern "C" BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return Answer(ofn, true); }
extern "C" DWORD CommDlgExtendedError(void) { return g_error; }

extern "C" void PlatUiQueueFileName(LPCWSTR path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (path)
    g_names.emplace_back(plat::ui::Text(path));
  else
    g_names.emplace_back(std::nullopt);
}

extern "C" UINT PlatUiFileDialogCount(void) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return static_cast<UINT>(g_flags.size());
}

extern "C" DWORD PlatUiFileDialogFlags(UINT index) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return index < g_flags.size() ? g_flags[index] : 0;
}
