// Fails when a function of the project's own code is longer than the limit:
// a function should read at once. Counted from the first line of its
// definition to the line of its closing brace. Every function body counts:
// operators (operator== included), a lambda that initializes a variable and a
// lambda inside a table. Data (tables, braced initializers) is no function and
// is not counted; lambdas and local classes inside a function count as part of
// the function that holds them.
// Usage: function_length ROOT LIMIT KNOWN FOLDER...
//   KNOWN: a file of "path function" lines (relative to ROOT) that may still
//   be longer for now; one of them that has become short is reported, not failed.
//   FOLDER: the folders below ROOT whose .cpp and .h files are read.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "source_files.h"

namespace fs = std::filesystem;

namespace {

// The text with comments, string and character literals and preprocessor
// lines blanked (line breaks kept, so that lines still count).
std::string Blank(const std::string& in) {
  std::string out(in.size(), ' ');
  size_t i = 0;
  bool lineStart = true;
  auto keep = [&](size_t at) { out[at] = in[at] == '\n' ? '\n' : ' '; };
  while (i < in.size()) {
    const char c = in[i];
    if (c == '\n') {
      out[i++] = '\n';
      lineStart = true;
      continue;
    }
    if (lineStart && c == '#') {  // a directive, with its continued lines
      while (i < in.size() && in[i] != '\n') {
        if (in[i] == '\\' && i + 1 < in.size() && in[i + 1] == '\n') keep(i++);
        keep(i++);
      }
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(c))) lineStart = false;
    if (c == '/' && i + 1 < in.size() && in[i + 1] == '/') {
      while (i < in.size() && in[i] != '\n') keep(i++);
      continue;
    }
    if (c == '/' && i + 1 < in.size() && in[i + 1] == '*') {
      const size_t end = in.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? in.size() : end + 2;
      while (i < stop) keep(i++);
      continue;
    }
    if (c == 'R' && i + 1 < in.size() && in[i + 1] == '"') {  // raw string: R"delim( ... )delim"
      const size_t open = in.find('(', i + 2);
      const std::string close = std::string(1, ')').append(in, i + 2, open - i - 2).append(1, '"');
      const size_t end = open == std::string::npos ? std::string::npos : in.find(close, open);
      const size_t stop = end == std::string::npos ? in.size() : end + close.size();
      while (i < stop) keep(i++);
      continue;
    }
    if (c == '"' || c == '\'') {
      // A quote between two digits separates digits (1'000).
      if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(in[i - 1])) && i + 1 < in.size() &&
          std::isxdigit(static_cast<unsigned char>(in[i + 1])) &&
          (i < 2 || in[i - 2] != '\'')) {
        out[i++] = ' ';
        continue;
      }
      keep(i++);
      while (i < in.size() && in[i] != c && in[i] != '\n') {
        if (in[i] == '\\' && i + 1 < in.size()) keep(i++);
        keep(i++);
      }
      if (i < in.size()) keep(i++);
      continue;
    }
    out[i] = c;
    ++i;
  }
  return out;
}

bool StartsWithWord(const std::string& text, const char* word) {
  const size_t n = std::string(word).size();
  if (text.compare(0, n, word) != 0) return false;
  return text.size() == n || (!std::isalnum(static_cast<unsigned char>(text[n])) && text[n] != '_');
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Whether the text has c outside brackets.
bool HasTopLevel(const std::string& text, char c) {
  int depth = 0;
  for (char t : text) {
    if (t == '(' || t == '[' || t == '<') ++depth;
    else if ((t == ')' || t == ']' || t == '>') && depth > 0) --depth;
    else if (t == c && depth == 0) return true;
  }
  return false;
}

enum class Scope { Namespace, Class, Function, Data };

bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The header with an operator's symbol (operator==, operator<=>, operator())
// blanked, so that its characters are not read as brackets or an initializer.
std::string WithoutOperatorSymbol(std::string h) {
  for (size_t at = h.find("operator"); at != std::string::npos; at = h.find("operator", at + 1)) {
    if ((at > 0 && IdentifierChar(h[at - 1])) || (at + 8 < h.size() && IdentifierChar(h[at + 8]))) continue;
    size_t j = h.find_first_not_of(" \t\r\n", at + 8);
    if (j == std::string::npos) break;
    if (h.compare(j, 2, "()") == 0) j += 2;
    const size_t paren = h.find('(', j);
    for (size_t k = j; k < paren && k < h.size(); ++k)
      if (!IdentifierChar(h[k]) && !std::isspace(static_cast<unsigned char>(h[k]))) h[k] = '@';
  }
  return h;
}

// Where the bracket opened at `open` closes, or npos.
size_t Matching(const std::string& t, size_t open) {
  const char o = t[open], c = o == '(' ? ')' : o == '[' ? ']' : '>';
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i] == o) ++depth;
    else if (t[i] == c && --depth == 0) return i;
  }
  return std::string::npos;
}

// Whether the text right before a brace is a lambda's head: "[captures]",
// then optionally "<...>", "(...)", specifiers, "-> type" or "requires ...".
// Returns where its "[" stands, or npos.
size_t LambdaHead(const std::string& t) {
  // Only a "[" at the depth of the text's end can open the brace's lambda.
  std::vector<int> depthAt(t.size() + 1, 0);
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    depthAt[i] = depth;
    if (t[i] == '(' || t[i] == '[') ++depth;
    else if ((t[i] == ')' || t[i] == ']') && depth > 0) --depth;
  }
  for (size_t at = t.rfind('['); at != std::string::npos; at = at == 0 ? std::string::npos : t.rfind('[', at - 1)) {
    if (depthAt[at] != depth) continue;
    // Not a subscript (a[1], f()[0]) nor an attribute ([[...]]).
    const size_t before = at == 0 ? std::string::npos : t.find_last_not_of(" \t\r\n", at - 1);
    if (before != std::string::npos && (IdentifierChar(t[before]) || t[before] == ')' || t[before] == ']' ||
                                        t[before] == '[' || t[before] == '>' || t[before] == '"'))
      continue;
    if (at + 1 < t.size() && t[at + 1] == '[') continue;
    size_t close = Matching(t, at);
    // After the captures: an optional template head, then optional parameters.
    for (const char open : {'<', '('}) {
      if (close == std::string::npos) break;
      const size_t next = t.find_first_not_of(" \t\r\n", close + 1);
      if (next != std::string::npos && t[next] == open) close = Matching(t, next);
    }
    if (close == std::string::npos) continue;
    std::string rest = Trim(t.substr(close + 1));
    bool ok = true;
    while (!rest.empty() && ok) {
      if (rest.rfind("->", 0) == 0 || StartsWithWord(rest, "requires")) break;  // a return type or constraint
      ok = false;
      for (const char* word : {"mutable", "constexpr", "consteval", "noexcept", "static"}) {
        if (!StartsWithWord(rest, word)) continue;
        rest = Trim(rest.substr(std::string(word).size()));
        if (!rest.empty() && rest[0] == '(') {
          const size_t end = Matching(rest, 0);
          rest = end == std::string::npos ? "" : Trim(rest.substr(end + 1));
        }
        ok = true;
        break;
      }
    }
    if (ok) return at;
  }
  return std::string::npos;
}

// The name a declaration declares: the identifier before its initializer.
std::string DeclaredName(const std::string& declaration) {
  std::string d = Trim(declaration);
  while (!d.empty() && d.back() == ']') {  // an array's bounds
    const size_t open = d.rfind('[');
    if (open == std::string::npos) break;
    d = Trim(d.substr(0, open));
  }
  size_t begin = d.size();
  while (begin > 0 && (IdentifierChar(d[begin - 1]) || d[begin - 1] == ':')) --begin;
  return d.substr(begin);
}

// Where the header's initializer begins (after its top-level "="), or npos.
size_t TopLevelAssign(const std::string& h) {
  int depth = 0;
  for (size_t i = 0; i < h.size(); ++i) {
    const char t = h[i];
    if (t == '(' || t == '[' || t == '<' || t == '{') ++depth;
    else if ((t == ')' || t == ']' || t == '>' || t == '}') && depth > 0) --depth;
    else if (t == '=' && depth == 0) return i;
  }
  return std::string::npos;
}

// What a brace opened at namespace or class scope begins, from the text before
// it (with an operator's symbol blanked).
Scope Classify(const std::string& header) {
  std::string h = Trim(header);
  // Leading template heads and attributes do not decide.
  while (StartsWithWord(h, "template") || h.rfind("[[", 0) == 0) {
    const bool attribute = h[0] == '[';
    const char open = attribute ? '[' : '<', close = attribute ? ']' : '>';
    size_t i = h.find(open);
    int depth = 0;
    for (; i < h.size(); ++i) {
      if (h[i] == open) ++depth;
      else if (h[i] == close && --depth == 0) break;
    }
    h = Trim(i < h.size() ? h.substr(i + 1) : "");
  }
  if (StartsWithWord(h, "namespace") || StartsWithWord(h, "extern")) return Scope::Namespace;
  if (StartsWithWord(h, "enum")) return Scope::Data;
  for (const char* word : {"class", "struct", "union"})
    if (StartsWithWord(h, word) && h.find('(') == std::string::npos) return Scope::Class;
  if (HasTopLevel(h, '=')) {
    // A variable: a function when a lambda initializes it.
    const size_t eq = TopLevelAssign(h);
    return eq != std::string::npos && LambdaHead(h.substr(eq + 1)) != std::string::npos ? Scope::Function
                                                                                        : Scope::Data;
  }
  if (h.find('(') == std::string::npos) return Scope::Data;
  return Scope::Function;
}

// The function's name: the qualified identifier before the first bracket.
std::string NameOf(const std::string& header) {
  const std::string h = Trim(header);
  size_t paren = h.find('(');
  const size_t op = h.find("operator");
  if (op != std::string::npos) paren = h.find('(', h.find_first_not_of(" ", op + 8) + 1);
  size_t end = paren;
  while (end > 0 && std::isspace(static_cast<unsigned char>(h[end - 1]))) --end;
  size_t begin = end;
  auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '~'; };
  if (op != std::string::npos && op < paren) begin = op;
  else
    while (begin > 0 && part(h[begin - 1])) --begin;
  return h.substr(begin, end - begin);
}

struct Long {
  std::string path, name;
  int line, lines;
};

void Scan(const fs::path& file, const std::string& relative, int limit, std::vector<Long>& out) {
  std::ifstream in(file);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = Blank(buffer.str());
  struct Open {
    Scope scope;
    size_t headerStart;  // for a function: where its header began
    std::string name;    // a function's name; data's, for the lambdas it holds
    bool lambda;
  };
  std::vector<Open> stack;
  size_t statementStart = 0;  // where the text before the next brace began
  size_t segmentStart = 0;    // after the last brace or semicolon
  int functions = 0;          // functions open on the stack
  auto lineOf = [&](size_t at) {
    int n = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) n += text[i] == '\n';
    return n;
  };
  auto outer = [&] { return stack.empty() ? Scope::Namespace : stack.back().scope; };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool declarative = outer() == Scope::Namespace || outer() == Scope::Class;
    if (c == ';' && declarative) {
      statementStart = i + 1;
    } else if (c == '{') {
      Open open{Scope::Data, statementStart, "", false};
      if (declarative) {
        std::string header = text.substr(statementStart, i - statementStart);
        // An access label ("public:") is no part of what follows.
        for (const char* label : {"public:", "private:", "protected:"}) {
          const size_t at = header.rfind(label);
          if (at != std::string::npos && at + std::string(label).size() <= header.size() &&
              Trim(header.substr(0, at)).empty()) {
            open.headerStart += at + std::string(label).size();
            header = header.substr(at + std::string(label).size());
          }
        }
        const std::string bare = WithoutOperatorSymbol(header);
        open.scope = Classify(bare);
        const size_t eq = TopLevelAssign(bare);
        open.lambda = open.scope == Scope::Function && eq != std::string::npos;
        open.name = open.scope == Scope::Function && !open.lambda ? NameOf(header)
                                                                  : DeclaredName(header.substr(0, eq));
        const size_t lead = header.find_first_not_of(" \t\r\n");
        if (lead != std::string::npos) open.headerStart += lead;
      } else if (outer() == Scope::Data) {
        open.name = stack.back().name;
        // A lambda in data outside any function is a function of its own.
        const size_t at = functions == 0 ? LambdaHead(text.substr(segmentStart, i - segmentStart))
                                         : std::string::npos;
        if (at != std::string::npos) {
          open = {Scope::Function, segmentStart + at, open.name + "/lambda", true};
        }
      }
      functions += open.scope == Scope::Function;
      stack.push_back(open);
      if (declarative) statementStart = i + 1;
    } else if (c == '}') {
      if (stack.empty()) continue;
      const Open o = stack.back();
      stack.pop_back();
      if (o.scope == Scope::Function) {
        --functions;
        // A member's braced initializer in a constructor's list: the header goes on.
        size_t next = text.find_first_not_of(" \t\r\n", i + 1);
        if (!o.lambda && next != std::string::npos && (text[next] == ',' || text[next] == '{')) {
          statementStart = o.headerStart;
          continue;
        }
        const int first = lineOf(o.headerStart), last = lineOf(i);
        const int lines = last - first + 1;
        if (lines > limit) out.push_back({relative, o.name, first, lines});
      }
      if (stack.empty() || stack.back().scope == Scope::Namespace || stack.back().scope == Scope::Class)
        statementStart = i + 1;
    }
    if (c == '{' || c == '}' || c == ';') segmentStart = i + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s ROOT LIMIT KNOWN FOLDER...\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  const int limit = std::atoi(argv[2]);
  std::set<std::pair<std::string, std::string>> known, seen;
  {
    std::ifstream in(argv[3]);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[3]);
      return 2;
    }
    for (std::string line; std::getline(in, line);) {
      line = Trim(line);
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string path, name;
      if (words >> path >> name) known.emplace(path, name);
    }
  }
  std::vector<Long> found;
  for (int a = 4; a < argc; ++a) {
    const auto files = layers::SourceFiles(root, argv[a]);
    if (!files) return 2;
    for (const fs::path& f : *files) Scan(f, fs::relative(f, root).string(), limit, found);
  }
  int faults = 0;
  for (const Long& l : found) {
    const bool excused = known.count({l.path, l.name}) > 0;
    seen.emplace(l.path, l.name);
    std::printf("%s:%d: %s is %d lines%s\n", l.path.c_str(), l.line, l.name.c_str(), l.lines,
                excused ? " (known, still to be split)" : "");
    faults += !excused;
  }
  for (const auto& k : known)
    if (!seen.count(k))
      std::printf("%s: %s is no longer over %d lines: remove it from the known list\n", k.first.c_str(),
                  k.second.c_str(), limit);
  std::printf("%d function(s) over %d lines that are not known\n", faults, limit);
  return faults == 0 ? 0 : 1;
}
