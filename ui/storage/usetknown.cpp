// The names a settings file's readers read: an index of the key table's and
// the library's sections with their keys, and the lines of a file none of
// them reads.
#include "ui/storage/usetknown.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "ui/storage/usetfile.h"
#include "ui/storage/usetlibkeys.h"

namespace {

// A key "%d" at most this many of whose names are offered to a person.
constexpr unsigned kShownIndexes = 128;

// A key name with an index: prefix, decimal index, suffix (folded).
struct IndexedKey {
  std::string prefix, suffix;
  uint16_t first, last;

  bool Takes(const std::string& folded) const {
    // The strict length test leaves at least one character for the index and keeps prefix and
    // suffix from overlapping in a short name.
    if (folded.size() <= prefix.size() + suffix.size() || folded.compare(0, prefix.size(), prefix) != 0 ||
        folded.compare(folded.size() - suffix.size(), suffix.size(), suffix) != 0)
      return false;
    const std::string digits = folded.substr(prefix.size(), folded.size() - prefix.size() - suffix.size());
    // As the writer formats an index: no sign, no leading zero.
    if (digits.size() > 5 || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    // At most five digits reach this point, so the conversion cannot overflow. The range test runs
    // on the full number: 65537 is refused and not wrapped to 1.
    const unsigned long n = std::stoul(digits);
    return n >= first && n <= last;
  }
};

// Plain keys are looked up by their folded name and indexed ones by pattern. The shown names keep
// the table's spelling and order, for display only.
struct KnownSection {
  std::unordered_set<std::string> keys;  // folded
  std::vector<IndexedKey> indexed;
  std::vector<std::u16string> shown;
};

std::string Folded(const std::u16string& name) {
  std::string bytes;
  for (char16_t c : name) bytes += static_cast<char>(c);  // the table's names are ASCII
  return UsetFoldName(bytes);
}

// Built once and then only read. A section's number is its place in both sections_ and names_, and
// byName_ leads from the folded name to that number. Rows that name the same section again add to
// the one entry.
class KnownNames {
 public:
  KnownNames() {
    // Carried from row to row: a row without a section name adds its key to the sections of the
    // nearest row above that has one. A repeated section, say 1 to 3, gets the key in all three.
    std::vector<size_t> current;
    for (const UsetKeyDef* d = UsetKeyTable(); d->keyId; ++d) {
      if (d->section[0]) current = Sections(d->section, d->first, d->last);
      if (d->key[0])
        for (size_t s : current) AddKey(sections_[s], d->key, d->first, d->last);
    }
    // Here the range belongs to the key alone, so the section is asked for with the single index
    // 1.
    for (const UsetLibraryKey& k : kUsetLibraryKeys)
      for (size_t s : Sections(k.section, 1, 1)) AddKey(sections_[s], k.key, k.first, k.last);
  }
  const KnownSection* Find(const std::string& folded) const {
    const auto it = byName_.find(folded);
    return it == byName_.end() ? nullptr : &sections_[it->second];
  }
  static bool Reads(const KnownSection& s, const std::string& folded) {
    return s.keys.count(folded) ||
           std::any_of(s.indexed.begin(), s.indexed.end(), [&](const IndexedKey& k) { return k.Takes(folded); });
  }
  const std::vector<std::u16string>& Names() const { return names_; }

 private:
  // The sections a section row names (each repeat), made when new.
  std::vector<size_t> Sections(const WCHAR* pattern, uint16_t first, uint16_t last) {
    std::vector<size_t> at;
    // The counter is wider than uint16_t, so the loop still ends when last is 65535.
    for (unsigned i = first; i <= last; ++i) {
      const std::u16string name = UsetFormatIndexed(pattern, i);
      // The size before the insertion is the number the new section gets. It must be pushed to
      // both vectors at once to keep them in step.
      const auto [it, fresh] = byName_.emplace(Folded(name), sections_.size());
      if (fresh) {
        sections_.emplace_back();
        names_.push_back(name);
      }
      at.push_back(it->second);
    }
    return at;
  }
  static void AddKey(KnownSection& s, const WCHAR* key, uint16_t first, uint16_t last) {
    const std::u16string pattern = key;
    const size_t mark = pattern.find(u"%d");
    if (mark == std::u16string::npos) {
      s.keys.insert(Folded(pattern));
      s.shown.push_back(pattern);
      return;
    }
    s.indexed.push_back({Folded(pattern.substr(0, mark)), Folded(pattern.substr(mark + 2)), first, last});
    // Only the offered names are capped: a range of 1 to 500 shows 1 to 128, while Takes still
    // accepts all 500.
    for (unsigned i = first; i <= last && i < first + kShownIndexes; ++i) s.shown.push_back(UsetFormatIndexed(key, i));
  }

  std::vector<KnownSection> sections_;
  std::vector<std::u16string> names_;
  std::unordered_map<std::string, size_t> byName_;
};

const KnownNames& Known() {
  static const KnownNames known;
  return known;
}

}  // namespace

std::vector<UsetUnreadLine> UsetFindUnreadLines(const UsetLoadedFile* file, size_t most, size_t* total) {
  std::vector<UsetUnreadLine> unread;
  size_t count = 0;
  // Counts every unread line but stores only the first `most`, and returns whether this one was
  // stored. With most 2, the third call raises count to 3 and returns false.
  auto add = [&](UsetUnreadLine line) {
    if (count++ < most) unread.push_back(std::move(line));
    return count <= most;
  };
  const KnownNames& known = Known();
  const KnownSection* section = nullptr;
  std::string_view sectionName;
  size_t header = SIZE_MAX;  // the entry of an unread section's header
  bool skipping = false;     // in a section no reader reads
  UsetForEachLine(file, [&](uint32_t number, std::string_view line, bool) {
    const UsetLineParts parts = UsetSplitLine(line);
    if (parts.kind == UsetLineParts::HEADER) {
      sectionName = parts.name;
      // A header without its ']' counts as unread even when its name is known, so the keys below
      // it are not read either.
      section = parts.closed ? known.Find(UsetFoldName(parts.name)) : nullptr;
      header = SIZE_MAX;
      const size_t at = unread.size();
      if (!section && add({number, true, parts.closed, 0, std::string(parts.name), {}})) header = at;
      // Tells an unread section from the lines before the first header. Both have a null section,
      // but the latter are listed one by one with an empty section name.
      skipping = !section;
    } else if (parts.kind == UsetLineParts::PAIR && !skipping) {
      if (!section || !KnownNames::Reads(*section, UsetFoldName(parts.name)))
        add({number, false, false, 0, std::string(sectionName), std::string(parts.name)});
    } else if (parts.kind == UsetLineParts::PAIR && header != SIZE_MAX) {
      // Reached only when the header was stored; past the limit, header stays SIZE_MAX and the key
      // lines go uncounted.
      ++unread[header].keyLines;
    }
    return true;
  });
  if (total) *total = count;
  return unread;
}

std::vector<std::u16string> UsetKnownSections() { return Known().Names(); }

std::vector<std::u16string> UsetKnownKeys(const std::string& section) {
  const KnownSection* s = Known().Find(UsetFoldName(section));
  return s ? s->shown : std::vector<std::u16string>();
}
