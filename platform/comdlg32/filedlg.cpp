// The file dialogs, answered from the queue of file names.
#include <deque>
#include <mutex>
#include <algorithm>
#include <optional>

#include "platform/user32/wnd.h"
#include "win/commdlg.h"
#include "win/kernel32.h"
#include "win/platui.h"

namespace {

std::mutex g_mutex;
std::deque<std::optional<std::u16string>> g_names;
std::vector<DWORD> g_flags;
DWORD g_error = 0;

BOOL Answer(LPOPENFILENAMEW ofn, bool save) {
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEW)) {
    g_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    g_error = CDERR_INITIALIZATION;
    return FALSE;
  }
  std::optional<std::u16string> name;
  bool queued = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_flags.push_back(ofn->Flags);
    if (!g_names.empty()) {
      name = g_names.front();
      g_names.pop_front();
      queued = true;
    }
  }
  g_error = 0;
  // Nothing queued: a display asks the person for the name.
  const PLATUI_DISPLAY* display = PlatUiDisplay();
  if (!queued && display && display->fileName) {
    std::u16string initial = plat::ui::Text(ofn->lpstrFile[0] ? ofn->lpstrFile : nullptr);
    std::u16string chosen;
    chosen.resize(1024);
    if (display->fileName(ofn->hwndOwner, save ? TRUE : FALSE, ofn->lpstrTitle, initial.c_str(), chosen.data(),
                          static_cast<DWORD>(chosen.size()))) {
      chosen.resize(std::char_traits<char16_t>::length(chosen.c_str()));
      name = chosen;
    }
    queued = true;
  }
  if (!queued) plat::ui::NoteUnanswered();
  if (!name) return FALSE;  // cancelled: CommDlgExtendedError answers 0
  const std::u16string& path = *name;
  if (path.size() + 1 > ofn->nMaxFile) {
    ofn->lpstrFile[0] = static_cast<WCHAR>(std::min<size_t>(path.size() + 1, 0xFFFF));
    g_error = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  plat::ui::CopyOut(path, ofn->lpstrFile, static_cast<int>(ofn->nMaxFile));
  size_t slash = path.find_last_of(u"\\/:");
  size_t offset = slash == std::u16string::npos ? 0 : slash + 1;
  ofn->nFileOffset = static_cast<WORD>(offset);
  size_t dot = path.find_last_of(u'.');
  ofn->nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot >= offset ? dot + 1 : 0);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle)
    plat::ui::CopyOut(path.substr(offset), ofn->lpstrFileTitle, static_cast<int>(ofn->nMaxFileTitle));
  // The extension differs from the default one the caller gave.
  if (ofn->lpstrDefExt) {
    std::u16string ext = ofn->nFileExtension ? path.substr(ofn->nFileExtension) : std::u16string();
    std::u16string def = plat::ui::Text(ofn->lpstrDefExt);
    auto lower = [](std::u16string s) {
      for (auto& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      return s;
    };
    if (lower(ext) != lower(def))
      ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    else
      ofn->Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
  }
  return TRUE;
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
