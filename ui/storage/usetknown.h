// Which sections and keys of a settings file the driver reads (those of the
// key table and the library's own sections), and the lines of a file that
// no reader of it reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/storage/usettext.h"

// A line of a settings file that no reader reads.
struct UsetUnreadLine {
  uint32_t line;        // 1 for the first line
  bool header;          // it opens a section no reader reads (its key lines are counted, not listed)
  bool closed;          // a header: with its ']'
  uint32_t keyLines;    // a header: the key lines of its section
  std::string section;  // the file's bytes of the section's name (empty before the first section)
  std::string key;      // the file's bytes of the key (empty for a header)
};

// In file order, at most `most` of them (*total: how many there are); the
// lines of a section that no reader reads only by their header. Sections and
// keys are taken by UsetSplitLine and UsetSameName, a key "%d" of the table
// by its index within the table's range.
std::vector<UsetUnreadLine> UsetFindUnreadLines(const UsetLoadedFile* file, size_t most = SIZE_MAX,
                                                size_t* total = nullptr);
// The names of the sections a settings file may hold, each repeat on its own.
std::vector<std::u16string> UsetKnownSections();
// The names of the keys the section's readers read (a key "%d" by its first
// indexes), for a person to choose the one meant; empty for a section no
// reader reads.
std::vector<std::u16string> UsetKnownKeys(const std::string& section);
