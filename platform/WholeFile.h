// Files read and written whole. Reads go through the path resolver; writes replace the file
// atomically (a temporary file beside it, then a rename), so a crash never leaves half a file.
#pragma once

#include <string>
#include <string_view>

#include "platform/HeapBlock.h"

namespace platform {

// The whole content of a regular file. On failure, false with the reason in *error.
bool ReadWholeFile(std::string_view path, HeapBlock* content, std::string* error);

// What tells the present content of a regular file from any other: its resolved path, device,
// inode, size and modification time, as one string; empty when there is no regular file there.
std::string FileIdentity(std::string_view path);

// Creates or replaces the file with exactly these bytes. On failure the old file is untouched
// and no temporary file is left behind.
bool WriteWholeFile(std::string_view path, std::string_view content, std::string* error);

// Copies a file of at most maxSize bytes to a path where nothing exists yet. An existing target is
// never touched, and a failed copy leaves nothing behind.
bool CopyNewFile(std::string_view from, std::string_view to, size_t maxSize, std::string* error);

}  // namespace platform
