// Windows paths as the file dialogs join, climb and tell them apart
// (filepath.cpp), and the file types of a filter.
#pragma once
#include <string>
#include <vector>

#include "win/windef.h"

namespace plat::filedlg {

// One file type of a filter: its caption and its patterns ("*.qmr;*.txt").
struct FileType {
  std::u16string caption, patterns;
};

// Units of the root a path starts with: "C:\" (3), "\\server\share\" (to the
// backslash after the share); 0 for a path without one.
size_t RootLength(const std::u16string& path);
// A full path with "/" as "\", "." and ".." steps taken, doubled backslashes
// and a trailing one dropped (a root keeps its backslash) and the drive
// letter in capitals.
std::u16string Normalised(const std::u16string& path);
// What a person typed, joined to the folder as the file dialogs join it: a
// drive path ("D:\x", "D:x") or UNC path stands alone, "\x" starts at the
// folder's root, anything else is below the folder.
std::u16string Resolved(const std::u16string& folder, const std::u16string& typed);
// The folder of a full path (a root for a root) and its last part.
std::u16string FolderOf(const std::u16string& path);
std::u16string NameOf(const std::u16string& path);
// The folder above (the folder itself at a root).
std::u16string ParentOf(const std::u16string& folder);
// name below folder, with one backslash between.
std::u16string Below(const std::u16string& folder, const std::u16string& name);
bool IsFolder(const std::u16string& path);
bool IsFile(const std::u16string& path);
// Whether text holds '*' or '?'.
bool HasWildcard(const std::u16string& text);
// The types of a filter: pairs of texts, each ending in a zero, the list
// ending in an empty text (bounded, so that a filter without its end is cut).
std::vector<FileType> ParseFilter(LPCWSTR filter);

}  // namespace plat::filedlg
