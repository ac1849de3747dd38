// Writes the prohibition-rule tables from the device model: every
// combination of every prohibition, once for each item that may trigger it
// (that item's pair first, then the other conditions in their declared
// order, then the way out), each table sorted by its first pair as the rule
// index keeps it. Usage: rulegen OUTDIR (writes prohibit_rules.cpp and
// prohibit_counts.h there). Fails on a row that would stand twice, on a way
// out that leaves the combination as it is, and on a table beyond 65535 rows.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ui/rules/model/device_model.h"

using namespace devmodel;

namespace {

struct Row {
  std::vector<uint16_t> words;  // k pairs, then the target pair
  size_t statement;
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "rulegen: %s\n", why.c_str());
  return 1;
}

// The conditions of one form of a prohibition: the paper stands as a fixed
// output paper (form 1) or as the document size that the output follows
// (form 2).
std::vector<Cond> Expand(const std::vector<Cond>& conds, int form) {
  std::vector<Cond> out;
  for (const Cond& c : conds) {
    if (c.item != kPaper) {
      out.push_back(c);
    } else if (form == 1) {
      out.push_back(Cond{114, OutputPapers()});
    } else {
      out.push_back(Cond{114, {kFollowDocumentPaper}});
      out.push_back(Cond{111, DocumentPapers()});
    }
  }
  return out;
}

bool HasPaper(const Prohibition& p) {
  return std::any_of(p.conds.begin(), p.conds.end(), [](const Cond& c) { return c.item == kPaper; });
}

int Generate(std::vector<Row> (&tables)[4]) {
  const std::vector<Prohibition>& model = Prohibitions();
  std::set<std::vector<uint16_t>> seen;  // trigger pair, the other pairs sorted, target
  for (size_t s = 0; s < model.size(); ++s) {
    const Prohibition& p = model[s];
    std::vector<int> forms = {0};
    if (HasPaper(p)) {
      forms.clear();
      if (p.forms & 1) forms.push_back(1);
      if (p.forms & 2) forms.push_back(2);
    }
    for (int form : forms) {
      const std::vector<Cond> conds = Expand(p.conds, form);
      const size_t k = conds.size();
      if (k < 2 || k > 5) return Fail(p.what + ": " + std::to_string(k) + " conditions");
      std::vector<size_t> at(k, 0);
      for (;;) {
        Values v;
        for (size_t i = 0; i < k; ++i) v.pairs.emplace_back(conds[i].item, conds[i].values[at[i]]);
        if (!p.when || p.when(v)) {
          for (const Turn& t : p.turns) {
            std::vector<uint16_t> triggers = {t.trigger};
            if (t.trigger == kPaper) triggers = form == 2 ? std::vector<uint16_t>{111, 114} : std::vector<uint16_t>{114};
            const uint16_t value = t.valueOf ? t.valueOf(v) : t.value;
            if (v[t.target] == value) return Fail(p.what + ": a way out that changes nothing");
            for (uint16_t trigger : triggers) {
              Row row{{trigger, v[trigger]}, s};
              std::vector<std::pair<uint16_t, uint16_t>> others;
              for (const auto& pair : v.pairs)
                if (pair.first != trigger) {
                  row.words.push_back(pair.first);
                  row.words.push_back(pair.second);
                  others.push_back(pair);
                }
              if (row.words.size() != 2 * k) return Fail(p.what + ": trigger " + std::to_string(trigger) + " not a condition");
              row.words.push_back(t.target);
              row.words.push_back(value);
              std::sort(others.begin(), others.end());
              std::vector<uint16_t> key = {trigger, v[trigger], t.target};
              for (const auto& o : others) key.insert(key.end(), {o.first, o.second});
              if (!seen.insert(key).second)
                return Fail(p.what + ": a combination stated twice under trigger " + std::to_string(trigger));
              tables[k - 2].push_back(std::move(row));
            }
          }
        }
        size_t i = 0;
        while (i < k && ++at[i] == conds[i].values.size()) at[i++] = 0;
        if (i == k) break;
      }
    }
  }
  for (auto& table : tables) {
    if (table.size() > 65535) return Fail("a table beyond 65535 rows");
    // The order of the rule index: first pair, item unsigned then value
    // signed; rows of one first pair keep the model's order.
    std::stable_sort(table.begin(), table.end(), [](const Row& a, const Row& b) {
      if (a.words[0] != b.words[0]) return a.words[0] < b.words[0];
      return static_cast<int16_t>(a.words[1]) < static_cast<int16_t>(b.words[1]);
    });
  }
  return 0;
}

bool WriteIfChanged(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream old;
  old << in.rdbuf();
  if (in && old.str() == text) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: rulegen OUTDIR");
  const std::string dir = argv[1];
  std::vector<Row> tables[4];
  if (int rc = Generate(tables)) return rc;

  std::ostringstream counts;
  counts << "// Generated by rulegen from ui/rules/model/device_model.cpp; do not edit.\n"
            "#pragma once\n#include <cstddef>\n\n"
            "// Rows of the 2-, 3-, 4- and 5-term prohibition-rule tables.\n"
            "inline constexpr size_t kProhibitRows[4] = {"
         << tables[0].size() << ", " << tables[1].size() << ", " << tables[2].size() << ", " << tables[3].size()
         << "};\n";

  const std::vector<Prohibition>& model = Prohibitions();
  std::ostringstream rules;
  rules << "// Generated by rulegen from ui/rules/model/device_model.cpp; do not edit.\n"
           "// The prohibition-rule tables: each combination once for every item that\n"
           "// may trigger it, that item's pair first, then the way out; sorted by the\n"
           "// first pair. The number after each row is its prohibition:\n";
  for (size_t s = 0; s < model.size(); ++s) rules << "//   " << s << " " << model[s].what << "\n";
  rules << "#include \"ui/rules/ruleindex.h\"\n\n";
  for (int t = 0; t < 4; ++t) {
    const int k = t + 2;
    rules << "constexpr uint16_t kProhibit" << k << "[kProhibitRows[" << t << "] + 1][" << 2 * k + 2 << "] = {\n";
    for (const Row& r : tables[t]) {
      rules << "    {";
      for (size_t i = 0; i < r.words.size(); ++i) rules << (i ? ", " : "") << r.words[i];
      rules << "},  // " << r.statement << "\n";
    }
    rules << "    {}};\n\n";
  }
  if (!WriteIfChanged(dir + "/prohibit_counts.h", counts.str()) ||
      !WriteIfChanged(dir + "/prohibit_rules.cpp", rules.str()))
    return Fail("cannot write into " + dir);
  return 0;
}
