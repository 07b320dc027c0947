/*
 * Checks a file in two stages, its bytes and then xmllint, and returns the first fault found.
 * BytesFault rejects raw control bytes and numeric character references outside the XML 1.0
 * character ranges. XmllintFault is only consulted once the bytes pass, and only by its exit
 * status.
 */
#include "XmlCharacters.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "FileBytes.h"

extern char** environ;

namespace testsupport {

namespace {

// The XML 1.0 Char ranges: tab, line feed, carriage return, then everything from space up except
// surrogates, U+FFFE, U+FFFF and beyond U+10FFFF.
bool Allowed(unsigned long code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

std::string BytesFault(const std::string& bytes) {
  for (size_t at = 0; at < bytes.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(bytes[at]);
    if (c < 0x20 && !Allowed(c)) return "raw control byte " + std::to_string(c) + " at " + std::to_string(at);
    // Only "&#" starts a reference; for "&#x1;" the digits after "x" are read as hex (1, refused),
    // for "&#12;" as decimal (12, refused), and strtoul stops at the semicolon.
    if (bytes.compare(at, 2, "&#") != 0) continue;
    const bool hex = at + 2 < bytes.size() && bytes[at + 2] == 'x';
    const unsigned long code = std::strtoul(bytes.c_str() + at + (hex ? 3 : 2), nullptr, hex ? 16 : 10);
    if (!Allowed(code)) return "reference to character " + std::to_string(code) + " at " + std::to_string(at);
  }
  return "";
}

// xmllint's complaint; empty when it takes the file or is not installed.
std::string XmllintFault(const std::string& path) {
  const char* const tool = "/usr/bin/xmllint";
  if (access(tool, X_OK) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both output streams go to /dev/null so xmllint's messages stay out of the test log; only its
  // exit status is used.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = tool, option = "--noout", file = path;
  char* argv[] = {program.data(), option.data(), file.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, tool, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return "xmllint could not be run";
  int status = 0;
  // A signal or stop ending xmllint counts as a fault, not a pass.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return "xmllint did not end";
  return WEXITSTATUS(status) == 0 ? "" : "xmllint refuses it (status " + std::to_string(WEXITSTATUS(status)) + ")";
}

}  // namespace

std::string XmlCharacterFault(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  // ReadBytes cannot tell an empty file from an unreadable one, so both get one message.
  if (bytes.empty()) return "the file is empty or cannot be read";
  const std::string fault = BytesFault(bytes);
  return fault.empty() ? XmllintFault(path) : fault;
}

}  // namespace testsupport
