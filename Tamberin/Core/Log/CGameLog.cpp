/*
 * Keeps the HTML log as one whole document on disk, guarded by one mutex. Each public operation
 * locks it and calls a Locked helper, so the helpers never lock again. Opening writes this run's
 * header (head, carried runs, start-up block) followed by the closing text. Each entry then writes
 * its row over the closing text when the file still has the expected head and tail. Otherwise the
 * whole file is rewritten from this run's header.
 */
#include "Tamberin/Core/Log/CGameLog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Log/LogText.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"

namespace Tamberin {

namespace {

// An earlier log larger than this is not ours to carry.
constexpr uintmax_t kMaxLogSize = uintmax_t(64) << 20;

// localtime_r fills a struct the caller owns, so concurrent callers share no static buffer.
std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// The whole file, or empty when it is missing, unreadable or too large.
std::string ReadLog(const std::string& path) {
  const std::string resolved = platform::ResolvePath(path);
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(resolved, error);
  // A missing file and one over 64 MiB both read as empty, so a huge old log is dropped rather
  // than carried.
  if (error || size > kMaxLogSize) return "";
  platform::HeapBlock content;
  std::string reason;
  if (!platform::ReadWholeFile(resolved, &content, &reason)) return "";
  return std::string(reinterpret_cast<const char*>(content.data.get()), content.size);
}

// The prefix of each entry by level; Info falls through to the default after the switch.
const char* Mark(CGameLog::ELevel level) {
  switch (level) {
    case CGameLog::ELevel::Debug: return "\t\t<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>";
    case CGameLog::ELevel::Error: return "\t\t<STRONG><FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>";
    case CGameLog::ELevel::Warning: return "\t\t<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>";
    case CGameLog::ELevel::Info: break;
  }
  return "\t\t<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>";
}

}  // namespace

CGameLog& CGameLog::Instance() {
  // Made on the first call; every later call returns the same object.
  static CGameLog log(SSources{LocalNow, ProbeSystemInfo});
  return log;
}

CGameLog::CGameLog(SSources sources) : sources_(std::move(sources)) {}

void CGameLog::SetPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  path_ = path;
  // Clears Disable's flag before opening, so the new file is started at once.
  disabled_ = false;
  OpenLocked();
}

void CGameLog::Disable() {
  std::lock_guard<std::mutex> lock(mutex_);
  disabled_ = true;
}

std::string CGameLog::GetPath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

void CGameLog::Open() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!disabled_) OpenLocked();
}

void CGameLog::OpenLocked() {
  const std::string earlier = ReadLog(path_);
  header_ = GameLogHead() + GameLogCarriedLines(earlier) + GameLogStartupBlock(sources_.now(), sources_.probe());
  closing_ = GameLogClosing();
  std::string reason;
  // A log that cannot be written loses its entries, never the program.
  platform::WriteWholeFile(path_, header_ + closing_, &reason);
}

void CGameLog::WriteEntry(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  WriteEntryLocked(text);
}

void CGameLog::WriteEntryLocked(const std::string& text) {
  if (disabled_) return;
  // On the first entry without a path, this picks Log.html in the data folder, or a bare
  // "Log.html" when no engine exists. It writes the header before the row.
  if (path_.empty()) {
    const OrrinFramework::CEngine* engine = OrrinFramework::GetEngine();
    path_ = (engine ? engine->GetDataFolder() : std::string()) + "Log.html";
    OpenLocked();
  }
  const std::string row = GameLogRow(sources_.now(), text);
  if (!AppendRow(row)) Rebuild(row);
}

bool CGameLog::AppendRow(const std::string& row) {
  // Opened with "r+b" so the existing bytes can be read and overwritten in place. A missing file
  // fails here and goes to Rebuild.
  FILE* file = std::fopen(platform::ResolvePath(path_).c_str(), "r+b");
  if (!file) return false;
  const std::string& head = GameLogHead();
  const long tail = long(closing_.size());
  std::string foundHead(head.size(), '\0');
  std::string foundTail(closing_.size(), '\0');
  // Checks the head at the start, then the closing text at the end. The final seek leaves the
  // position at the closing text's first byte. With a closing of N bytes, the row is written at
  // size minus N and the closing follows it. A file shorter than N fails the seek.
  const bool intact = std::fread(foundHead.data(), 1, foundHead.size(), file) == foundHead.size() &&
                      foundHead == head && std::fseek(file, -tail, SEEK_END) == 0 &&
                      std::fread(foundTail.data(), 1, foundTail.size(), file) == foundTail.size() &&
                      foundTail == closing_ && std::fseek(file, -tail, SEEK_END) == 0;
  if (intact) {
    std::fwrite(row.data(), 1, row.size(), file);
    std::fwrite(closing_.data(), 1, closing_.size(), file);
  }
  std::fclose(file);
  return intact;
}

void CGameLog::Rebuild(const std::string& row) {
  // Keep the whole rows that follow this run's header, up to any closing text left inside.
  std::string rows;
  const std::string content = ReadLog(path_);
  // Only rows under this run's exact header are kept. A file from another run, or a missing one,
  // gives no rows.
  if (content.compare(0, header_.size(), header_) == 0) {
    rows = content.substr(header_.size());
    rows = rows.substr(0, rows.find(closing_));
    const size_t end = rows.rfind("</TR>\n");
    // 6 is the length of "</TR>\n". For rows ending "</TR>\n<TR>\n\t<TD", the part after that last
    // "</TR>\n" is cut off, dropping a row left half written.
    rows.resize(end == std::string::npos ? 0 : end + 6);
  }
  std::string reason;
  platform::WriteWholeFile(path_, header_ + rows + row + closing_, &reason);
}

// Shortened before escaping, so the cut never splits an entity.
void CGameLog::Info(const std::string& text) { WriteHtml(ELevel::Info, EscapeHtml(ShortenForLog(text))); }
void CGameLog::Debug(const std::string& text) { WriteHtml(ELevel::Debug, EscapeHtml(ShortenForLog(text))); }
void CGameLog::Error(const std::string& text) { WriteHtml(ELevel::Error, EscapeHtml(ShortenForLog(text))); }
void CGameLog::Warning(const std::string& text) { WriteHtml(ELevel::Warning, EscapeHtml(ShortenForLog(text))); }

void CGameLog::WriteHtml(ELevel level, const std::string& markup) {
  std::lock_guard<std::mutex> lock(mutex_);
  WriteEntryLocked(Mark(level) + markup);
}

}  // namespace Tamberin
