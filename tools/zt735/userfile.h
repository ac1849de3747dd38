// The one bounded reader of a file a user names (a settings file, a DEVMODE
// file, a picture).
#pragma once
#include <cstddef>
#include <string>

#include "platform/core/unique_fd.h"

namespace zt {

// Reads the user's file `path`: a regular file of at most `limit` bytes,
// taking at most one byte more (a file that grows meanwhile is refused too);
// a device, FIFO or folder is refused without being read. `what` names the
// kind of file in the errors ("a settings file"). False with the reason.
bool ReadUserFile(const std::string& path, size_t limit, const std::string& what, std::string& data,
                  std::string& error);
// Opens the user's file under the same rules without reading it: the
// descriptor (close-on-exec) and the file's size at the open, or none with
// the reason. The caller reads at most `limit` bytes from it.
plat::UniqueFd OpenUserFile(const std::string& path, size_t limit, const std::string& what, size_t& size,
                            std::string& error);

}  // namespace zt
