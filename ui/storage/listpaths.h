// The file paths kept in a settings object's lists, as they come in from a
// settings file or from the registry: judged by the driver's path rule
// (settings/driverpath.h) before anything uses them.
#pragma once
#include <string>

struct UiContext;

// Drops every path of ctx's lists that the driver does not take: the form
// list's create and print names and its overlay names, and the fax cover
// logo. A dropped overlay name leaves the table (the later names move up and
// the chosen overlay index follows its name); a form mode that needed a
// dropped name is turned off as for a form file that cannot be opened (mode 1,
// index 0). A path that is taken is kept in the form the rule gives it. Each
// dropped path is appended to `dropped`, when given, on a line of its own.
// The number of paths dropped.
int ConfineListPaths(UiContext* ctx, std::u16string* dropped);
