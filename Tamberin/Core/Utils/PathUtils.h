// Taking paths apart and testing them. Paths come in two forms: generic with '/' between
// components and native with '\'; either separator is accepted on input.
#pragma once

#include <string>

namespace Tamberin {

// Puts the program's folder in front of a relative path, then writes it in native form.
void MakeAbsolutePath(std::string& path);
// The leaf's extension without its dot ("png"), empty when there is none.
std::string ExtractFileExtention(const std::string& path);
// The leaf without its extension.
std::string ExtractFileName(const std::string& path);
// The generic form without the leaf ("a/b" for "a\b\c.png").
std::string ExtractFilePath(const std::string& path);
bool FileExists(const std::string& path);
// The disk path of a resource name (relative to the program's folder, as the engine reads it),
// resolved; empty for a name holding a zero byte, which names nothing. ResourceFileExists, folder
// listings and OpenUrlFromFile reach the disk through here. Lua's own file functions (io.open,
// dofile, loadfile and the like) do not: they read a name only up to its first zero byte.
std::string ResourceDiskPath(const std::string& name);
// Whether a resource name names a file or folder on disk; a name holding a zero byte names none.
bool ResourceFileExists(const std::string& name);
// Whether the engine reads the name whole: it stops at a zero byte, so a name holding one would
// stand for a shorter one. Such a name names no file and no catalogue entry.
bool IsEngineName(const std::string& name);
// The name as the engine and the platform read it, or null (no name: it loads and finds nothing)
// for one holding a zero byte. A file or catalogue name a script hands over becomes a C string
// through here.
const char* EngineName(const std::string& name);
// Native form, lower-cased: the key texture caches use.
std::string ToLowerPath(const std::string& path);

}  // namespace Tamberin
