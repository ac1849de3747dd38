// Fails when the code of the pages and rules (and of the storage, the
// dialogs, the entry points, the ids' tables, the intake, the front end and
// the settings model) names an item, a page, a refresh bit or a settings
// parameter by its number: an item by its control id's name (ui/ids), a page by its
// template id's, a refresh bit by the page's or dialog's refresh enum, a
// parameter by its id's name (settings/param_ids.h), never by a constant of
// its own. Tables of rows (files given with --data) are data and are not read.
// Usage: named_numbers ROOT [--data FILE]... FOLDER...
//   FOLDER: the folders below ROOT whose .cpp and .h files (subfolders
//   included) are read.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "source_files.h"

namespace fs = std::filesystem;

namespace {

struct Rule {
  const char* what;
  std::regex pattern;
  const char* notIn = nullptr;  // a folder whose files the rule does not read
};

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"a refresh bit by its number", std::regex(R"(\btake\(\s*(0x|[1-9]))")},
      {"a refresh bit by its number", std::regex(R"((Mask\(\w+\)|\bmask|pageRefresh\[\w+\])\s*[|&]?=\s*~?\(?\s*(0x|[1-9]))")},
      {"a refresh word by its slot number", std::regex(R"((->|\.)\s*pageRefresh\[\s*[0-9])")},
      {"a page by its number", std::regex(R"((GetItemPage\([^()]*\)|\bpage|DialogId)\s*[!=]=\s*[0-9]{3,4}\b)")},
      {"an item by its number",
       std::regex(R"(\b(GetItemValue|SetItemValue|IsItemEnabled|SetItemEnabled|GetItemOptions|GetItemDefault|)"
                  R"(GetItemType|GetItemPage|GetItemStorage|UpdateItemAvailability|ItemValueProhibited|On|Val|)"
                  R"(Enabled|OptionValue|StateOf)\(\s*(ctx,\s*)?[0-9]{3,4}\b)")},
      {"an item by its number", std::regex(R"(\b(item|trigger|control)\s*(==|!=|<=|>=|<|>)\s*[0-9]{3,4}\b)")},
      {"an item by its number", std::regex(R"(\b(AddForced|Force|SetForced)\(\s*record,\s*[0-9]{3,4}\b)")},
      {"a parameter by its number",
       std::regex(R"(\b(ParamGetValue|ParamSetValue|CallParamBinder|FindParamDefault|ParamNameOf)\(\s*[0-9])")},
      {"a parameter by its number", std::regex(R"(\b(paramId|param)\s*(==|!=|<=|>=|<|>)\s*[1-9])")},
      {"a parameter by its number", std::regex(R"(\{\s*[0-9]{1,3},\s*kIdc)")},
      // The settings model names its own counts and kinds of parameters.
      {"a parameter id named outside settings/param_ids.h",
       std::regex(R"(\bconstexpr\s+[\w:]+\s+k\w*Param\w*\s*=\s*[0-9])"), "settings/"},
  };
  return rules;
}

// The line without its comment and string literals.
std::string Code(const std::string& line) {
  std::string out;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
    if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(line[i - 1]))))) {
      quote = c;
      out += ' ';
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ROOT [--data FILE]... FOLDER...\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  std::set<std::string> data;
  std::vector<std::string> folders;
  for (int a = 2; a < argc; ++a) {
    if (std::string(argv[a]) == "--data" && a + 1 < argc) data.insert(argv[++a]);
    else folders.push_back(argv[a]);
  }
  int faults = 0, files = 0;
  for (const std::string& folder : folders) {
    const auto paths = layers::SourceFiles(root, folder);
    if (!paths) return 2;
    for (const fs::path& path : *paths) {
      const std::string relative = fs::relative(path, root).string();
      if (data.count(relative)) continue;
      ++files;
      std::ifstream in(path);
      int number = 0;
      bool inComment = false;
      for (std::string line; std::getline(in, line);) {
        ++number;
        if (inComment) {
          const size_t end = line.find("*/");
          if (end == std::string::npos) continue;
          line = line.substr(end + 2);
          inComment = false;
        }
        const size_t open = line.find("/*");
        if (open != std::string::npos && line.find("*/", open) == std::string::npos) {
          line = line.substr(0, open);
          inComment = true;
        }
        const std::string code = Code(line);
        for (const Rule& r : Rules()) {
          if (r.notIn && relative.rfind(r.notIn, 0) == 0) continue;
          if (!std::regex_search(code, r.pattern)) continue;
          std::printf("%s:%d: %s: %s\n", relative.c_str(), number, r.what, line.c_str());
          ++faults;
          break;
        }
      }
    }
  }
  std::printf("%d line(s) of %d file(s) name a number where a name belongs\n", faults, files);
  return faults == 0 && files > 0 ? 0 : 1;
}
