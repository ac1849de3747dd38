// The file dialog as a window (fileview.cpp): what GetOpenFileNameW and
// GetSaveFileNameW ask of it and what it answers.
#pragma once
#include <string>
#include <vector>

#include "platform/comdlg32/filepath.h"
#include "win/commdlg.h"

namespace plat::filedlg {

struct Request {
  bool save = false;
  DWORD flags = 0;
  std::u16string title;
  std::vector<FileType> types;
  size_t type = 0;          // the type chosen first
  std::u16string folder;    // where the dialog opens
  std::u16string name;      // the name box's text at first
  std::u16string defExt;    // without the dot; empty: none
};

struct Outcome {
  std::u16string path;
  size_t type = 0;
};

// Runs the dialog modally over owner; false when the person cancels.
bool RunFileDialog(HWND owner, const Request& request, Outcome& outcome);

}  // namespace plat::filedlg
