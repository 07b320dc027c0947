// Files of the player's own that the program writes in place (logs): reached only as an entry of
// the folder named in the path, neither that folder nor the file through a link, and nothing but a
// regular file accepted. Opening never waits on a pipe in the file's place.
#pragma once

#include <string>

namespace platform {

// A descriptor open for writing (O_CREAT and the extra flags, such as O_APPEND, added); -1 when
// the file cannot be opened or is refused.
int OpenOwnFileForWriting(const std::string& path, int flags);

}  // namespace platform
