// The declared model of the device that the prohibition-rule tables are made
// from: what the trays, the paper stocks, the output units and the finishing
// options can take, each prohibition stated once. GenerateRows turns every
// prohibition into one row per item that may trigger it; the build's rulegen
// writes those rows into tables, and the tests generate them again to check
// that no statement can be lost unnoticed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/option_ids.h"

namespace devmodel {

// Stands for the paper printed: either a fixed output paper (item 114 with
// that paper) or the document size while the output follows it (114 =
// kFollowDocumentPaper, item 111 with that paper). A prohibition about a
// paper gives rows of both forms unless it says otherwise; a way out
// triggered by kPaper is triggered by 114 in the first form and by 111 and
// 114 in the second.
inline constexpr uint16_t kPaper = 1;

// The values of one combination, by item.
struct Values {
  std::vector<std::pair<uint16_t, uint16_t>> pairs;
  uint16_t operator[](uint16_t item) const {
    for (const auto& p : pairs)
      if (p.first == item) return p.second;
    return 0xFFFF;
  }
  uint16_t paper() const;  // the paper of the combination (114, or 111 while 114 follows it)
};

// One condition: an item and the values of it that take part.
struct Cond {
  uint16_t item;
  std::vector<uint16_t> values;  // empty for kPaper: every paper of the form
};

// One way out: when `trigger` completes the combination, `target` is set to
// `value` (or to what `valueOf` says for the combination). `only`, when
// given, limits the way out to the combinations it accepts.
struct Turn {
  uint16_t trigger;
  uint16_t target;
  uint16_t value = 0;
  std::function<uint16_t(const Values&)> valueOf = nullptr;
  std::function<bool(const Values&)> only = nullptr;
};

enum PaperForms : uint8_t { kBothForms = 3, kFixedOnly = 1 };

// One prohibition: the combinations of the conditions' values for which
// `when` holds, and the ways out by trigger. Rows list the conditions in the
// declared order after the trigger.
struct Prohibition {
  std::string what;
  std::vector<Cond> conds;
  std::function<bool(const Values&)> when;  // null: every combination
  std::vector<Turn> turns;
  uint8_t forms = kBothForms;
};

// The papers of each form, as the rules compare them (user sizes as user paper 10's code,
// and the sheets that one-per-sheet and booklet layouts fold pages onto).
std::vector<uint16_t> OutputPapers();    // item 114 fixed
std::vector<uint16_t> DocumentPapers();  // item 111 while 114 = 257

const std::vector<Prohibition>& Prohibitions();

// One generated row: k condition pairs (the trigger's first), then the
// target pair; `statement` is the prohibition's index.
struct Row {
  std::vector<uint16_t> words;
  size_t statement;
};
struct Tables {
  std::vector<Row> rows[4];  // 2-, 3-, 4- and 5-term rows, in the rule index's order
};

// The rows of the prohibitions. False with `why` on a row that would stand
// twice, a way out that leaves the combination as it is, a trigger that is
// no condition, or a table beyond 65535 rows.
bool GenerateRows(const std::vector<Prohibition>& model, Tables* out, std::string* why);

}  // namespace devmodel
