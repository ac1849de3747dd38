// Turns the prohibitions of the device model into rows: every combination
// of every prohibition, once for each item that may trigger it (that item's
// pair first, then the other conditions in their declared order, then the
// way out), each table sorted by its first pair as the rule index keeps it.
#include <algorithm>
#include <set>

#include "ui/rules/model/device_model.h"

namespace devmodel {
namespace {

// The conditions of one form of a prohibition: the paper stands as a fixed
// output paper (form 1) or as the document size that the output follows
// (form 2); form 0 has no paper.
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

std::vector<int> Forms(const Prohibition& p) {
  const bool paper = std::any_of(p.conds.begin(), p.conds.end(), [](const Cond& c) { return c.item == kPaper; });
  if (!paper) return {0};
  std::vector<int> forms;
  if (p.forms & 1) forms.push_back(1);
  if (p.forms & 2) forms.push_back(2);
  return forms;
}

class Generator {
 public:
  Generator(Tables* out, std::string* why) : out_(out), why_(why) {}

  bool Statement(const Prohibition& p, size_t s) {
    for (int form : Forms(p)) {
      const std::vector<Cond> conds = Expand(p.conds, form);
      const size_t k = conds.size();
      if (k < 2 || k > 5) return Fail(p.what + ": " + std::to_string(k) + " conditions");
      std::vector<size_t> at(k, 0);
      for (;;) {
        Values v;
        for (size_t i = 0; i < k; ++i) v.pairs.emplace_back(conds[i].item, conds[i].values[at[i]]);
        if ((!p.when || p.when(v)) && !Combination(p, v, form, k, s)) return false;
        size_t i = 0;
        while (i < k && ++at[i] == conds[i].values.size()) at[i++] = 0;
        if (i == k) break;
      }
    }
    return true;
  }

  bool Finish() {
    for (auto& table : out_->rows) {
      if (table.size() > 65535) return Fail("a table beyond 65535 rows");
      // The order of the rule index: first pair, item unsigned then value
      // signed; rows of one first pair keep the model's order.
      std::stable_sort(table.begin(), table.end(), [](const Row& a, const Row& b) {
        if (a.words[0] != b.words[0]) return a.words[0] < b.words[0];
        return static_cast<int16_t>(a.words[1]) < static_cast<int16_t>(b.words[1]);
      });
    }
    return true;
  }

 private:
  bool Fail(const std::string& why) {
    if (why_) *why_ = why;
    return false;
  }

  // The rows of one combination, one per way out and trigger.
  bool Combination(const Prohibition& p, const Values& v, int form, size_t k, size_t s) {
    for (const Turn& t : p.turns) {
      if (t.only && !t.only(v)) continue;
      std::vector<uint16_t> triggers = {t.trigger};
      if (t.trigger == kPaper) triggers = form == 2 ? std::vector<uint16_t>{111, 114} : std::vector<uint16_t>{114};
      const uint16_t value = t.valueOf ? t.valueOf(v) : t.value;
      if (v[t.target] == value) return Fail(p.what + ": a way out that changes nothing");
      for (uint16_t trigger : triggers)
        if (!Add(p, v, trigger, t.target, value, k, s)) return false;
    }
    return true;
  }

  bool Add(const Prohibition& p, const Values& v, uint16_t trigger, uint16_t target, uint16_t value, size_t k,
           size_t s) {
    Row row{{trigger, v[trigger]}, s};
    std::vector<std::pair<uint16_t, uint16_t>> others;
    for (const auto& pair : v.pairs)
      if (pair.first != trigger) {
        row.words.push_back(pair.first);
        row.words.push_back(pair.second);
        others.push_back(pair);
      }
    if (row.words.size() != 2 * k) return Fail(p.what + ": trigger " + std::to_string(trigger) + " not a condition");
    row.words.push_back(target);
    row.words.push_back(value);
    std::sort(others.begin(), others.end());
    std::vector<uint16_t> key = {trigger, v[trigger], target};
    for (const auto& o : others) key.insert(key.end(), {o.first, o.second});
    if (!seen_.insert(key).second)
      return Fail(p.what + ": a combination stated twice under trigger " + std::to_string(trigger));
    out_->rows[k - 2].push_back(std::move(row));
    return true;
  }

  Tables* out_;
  std::string* why_;
  std::set<std::vector<uint16_t>> seen_;  // trigger pair, target, the other pairs sorted
};

}  // namespace

bool GenerateRows(const std::vector<Prohibition>& model, Tables* out, std::string* why) {
  *out = Tables{};
  Generator g(out, why);
  for (size_t s = 0; s < model.size(); ++s)
    if (!g.Statement(model[s], s)) return false;
  return g.Finish();
}

}  // namespace devmodel
