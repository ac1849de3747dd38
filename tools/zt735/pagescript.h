// Page scripts: the documents `zt735 print` prints. A script is UTF-8 text,
// one drawing call per line; "page" begins a new page, and a drawing call
// before the first "page" begins the first page by itself. Blank lines and
// lines starting with "#" are ignored.
#pragma once
#include <string>
#include <vector>

#include "win/wingdi.h"

namespace zt {

struct ScriptCall {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  std::string rest;  // the text after the verb (text calls)
};
using ScriptPage = std::vector<ScriptCall>;

// Splits and checks a script; false with a message naming the line on error.
bool ParsePageScript(const std::string& text, std::vector<ScriptPage>& pages, std::string& error);
// Runs the calls of one page on a DC; false with a message when a call fails.
bool DrawScriptPage(HDC hdc, const ScriptPage& page, std::string& error);

// The built-in sample document.
const char* SamplePageScript();
// The vocabulary, for --help.
const char* PageScriptHelp();

}  // namespace zt
