/*
 * Runs the game executable as a child with a prepared environment and reads back what it left in
 * its data folder: the HTML log, stored files and BMP screenshots. Run spawns it and waits for its
 * exit status; RunUntilKilled either polls for a file and then kills the program's process group,
 * or traces every task with ptrace and a seccomp filter that stops each rename, killing the group
 * just before the rename that would replace a chosen path. Each path sends stderr to stderr.txt in
 * home_ and fills errors_ once the child is gone.
 */
#include "GameRun.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineLogs.h"
#include "FileBytes.h"
#include "ProcessTable.h"

extern char** environ;

namespace testsupport {

namespace {

// Reads count bytes from at as a little-endian number: the bytes 36 00 00 00 give 54.
uint32_t Little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
  return value;
}

// Where a screenshot's pixels are; no pixels when the file is missing, not a picture of 24 or 32
// bits, or cut short.
struct BmpLayout {
  explicit BmpLayout(const std::string& bmp) {
    // 54 bytes are the 14-byte file header and the 40-byte info header whose fields are read
    // below.
    if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0) return;
    offset = Little(bmp, 10, 4);
    // The height is signed: a negative one means the rows are stored from the top.
    const int w = int(Little(bmp, 18, 4)), h = int(int32_t(Little(bmp, 22, 4)));
    bytes = int(Little(bmp, 28, 2)) / 8;
    // Rows are padded to 4 bytes: 5 pixels of 3 bytes take 15 bytes and a stride of 16.
    stride = (size_t(std::max(w, 0)) * size_t(bytes) + 3) & ~size_t(3);
    // A failed check leaves width and height 0, which Pixel and Screenshot both treat as no
    // picture.
    if (bytes < 3 || w <= 0 || h == 0 || offset + stride * size_t(std::abs(h)) > bmp.size()) return;
    width = w;
    height = std::abs(h);
    bottomUp = h > 0;
  }
  // The first byte of the pixel; rows are stored from the bottom unless the height is negative.
  size_t At(int x, int y) const {
    const size_t row = size_t(bottomUp ? height - 1 - y : y);
    return offset + row * stride + size_t(x) * size_t(bytes);
  }

  int width = 0, height = 0, bytes = 0;
  size_t offset = 0, stride = 0;
  bool bottomUp = true;
};

// Every run's log block starts with the program's own path.
constexpr char kRunStart[] = "Info: Executable file path: ";

// The entries as a program's environment, ended by a null; they must outlive it.
std::vector<char*> Pointers(std::vector<std::string>& entries) {
  std::vector<char*> pointers;
  // Each pointer is into an entry's own buffer, so the entries must not change while the pointers
  // are used.
  for (std::string& entry : entries) pointers.push_back(entry.data());
  pointers.push_back(nullptr);
  return pointers;
}

#if defined(__x86_64__)
constexpr uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "RenameFilter needs the architecture's audit number"
#endif

// The system calls that rename a file; SYS_rename is missing where renameat stands for it.
const std::vector<long>& RenameCalls() {
  static const std::vector<long> calls = {
#ifdef SYS_rename
      SYS_rename,
#endif
      SYS_renameat, SYS_renameat2};
  return calls;
}

// A seccomp filter that hands every rename to the tracer and lets every other call through.
std::vector<sock_filter> RenameFilter() {
  // Calls made through another ABI are allowed before the number is looked at, since the numbers
  // compared are this architecture's.
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  for (const long call : RenameCalls()) {
    // Equal falls through to the trace return; unequal skips it to the next comparison. With three
    // calls the filter has 4 + 6 + 1 = 11 instructions.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(call), 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  return filter;
}

// A string of the stopped task's memory; empty when it cannot be read.
std::string ReadString(pid_t task, uint64_t address) {
  std::string text;
  constexpr size_t kPage = 4096, kMost = 4096;
  while (text.size() < kMost) {
    char chunk[kPage];
    // Never across a page boundary: the next page may not be mapped.
    const size_t size = kPage - address % kPage;
    // At most 4096 bytes are gathered, never past a page end: from address 0x1ff0 the first read
    // takes 16 bytes.
    iovec local{chunk, size}, remote{reinterpret_cast<void*>(address), size};
    const ssize_t got = process_vm_readv(task, &local, 1, &remote, 1, 0);
    if (got <= 0) return "";
    const size_t end = std::find(chunk, chunk + got, '\0') - chunk;
    text.append(chunk, end);
    // A null inside the chunk ends the string; otherwise reading goes on from where this chunk
    // stopped.
    if (end < size_t(got)) return text;
    address += uint64_t(got);
  }
  return "";
}

// The path a task stopped on entering a rename names as the new name, made absolute; empty when
// it cannot be told. /proc/<task>/syscall gives the call and its arguments on any architecture.
std::filesystem::path RenameTarget(pid_t task) {
  const std::string proc = "/proc/" + std::to_string(task);
  std::istringstream fields(ReadBytes(proc + "/syscall"));
  long call = 0;
  std::string argument[4];
  // The file holds the call number in decimal and the arguments in hex; a task not in a call
  // writes fewer fields, giving an empty path.
  if (!(fields >> call >> argument[0] >> argument[1] >> argument[2] >> argument[3])) return {};
  const auto number = [&](int i) { return std::strtoull(argument[i].c_str(), nullptr, 16); };
#ifdef SYS_rename
  const bool plain = call == SYS_rename;
#else
  const bool plain = false;
#endif
  // rename(old, new), or renameat(oldFolder, old, newFolder, new[, flags]).
  const int folder = plain ? AT_FDCWD : int(number(2));
  const std::filesystem::path name = ReadString(task, number(plain ? 1 : 3));
  if (name.empty() || name.is_absolute()) return name;
  std::error_code error;
  const std::filesystem::path base = std::filesystem::read_symlink(
      folder == AT_FDCWD ? proc + "/cwd" : proc + "/fd/" + std::to_string(folder), error);
  return error ? std::filesystem::path() : base / name;
}

bool SamePath(const std::filesystem::path& one, const std::filesystem::path& other) {
  std::error_code oneError, otherError;
  const std::filesystem::path first = std::filesystem::weakly_canonical(one, oneError);
  const std::filesystem::path second = std::filesystem::weakly_canonical(other, otherError);
  // An empty first path, such as an unknown rename target, never matches; weakly_canonical lets
  // the target not exist yet.
  return !one.empty() && !oneError && !otherError && first == second;
}

bool KilledByTheTest(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

}  // namespace

std::string GameRunOptions::ContentRoot() { return GAME_CONTENT; }

int GameRun::Run(const std::string& input, const std::string& screenshots, int maxFrames) {
  GameRunOptions options;
  options.input = input;
  options.screenshots = screenshots;
  options.maxFrames = maxFrames;
  return Run(options);
}

std::vector<std::string> GameRun::Environment(const GameRunOptions& options) const {
  // The input file is written even when empty, but GAME_INPUT is set only when there is input.
  const std::string inputPath = home_ / "input.txt";
  std::ofstream(inputPath) << options.input;
  std::map<std::string, std::string> variables = {
      {"SDL_VIDEODRIVER", "offscreen"},
      {"ALSOFT_DRIVERS", "null"},
      {"MESA_SHADER_CACHE_DISABLE", "true"},
      {"XDG_DATA_HOME", home_.Path()},
      {"GAME_FIXED_DT", "0.0166666667"},
      {"GAME_DESKTOP_SIZE", "1280x1024"},
      {"GAME_NONINTERACTIVE", "1"},
      {"GAME_INPUT", options.input.empty() ? "" : inputPath},
      {"GAME_SCREENSHOT_AT", options.screenshots},
      {"GAME_MAX_FRAMES", options.maxFrames ? std::to_string(options.maxFrames) : ""},
      {"GAME_CONTENT_ROOT", options.contentRoot},
  };
  // The caller's entries override the defaults; an empty value there removes the variable, since
  // both loops below drop it.
  for (const auto& [name, value] : options.environment) variables[name] = value;
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    // Inherited variables stay unless set above or starting with GAME_, so the test's own GAME_
    // settings never reach the program.
    if (!variables.count(name) && name.rfind("GAME_", 0) != 0) entries.push_back(text);
  }
  for (const auto& [name, value] : variables)
    if (!value.empty()) entries.push_back(name + "=" + value);
  return entries;
}

int GameRun::Run(const GameRunOptions& options) {
  std::vector<std::string> entries = Environment(options);
  std::vector<char*> envp = Pointers(entries);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string errorPath = home_ / "stderr.txt";
  posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
  std::string program = GAME_EXECUTABLE;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // Only a normal exit gives a status; a death by signal returns -1 like a failed spawn.
  const bool exited = waitpid(pid, &status, 0) == pid && WIFEXITED(status);
  errors_ = ReadBytes(errorPath);
  return exited ? WEXITSTATUS(status) : -1;
}

bool GameRun::RunUntilKilled(const GameRunOptions& options, const KillPoint& point) {
  std::vector<std::string> entries = Environment(options);
  // A path whose replacement is watched selects tracing; otherwise a file is polled for.
  const bool traced = !point.beforeReplacing.empty();
  if (traced) {
    const auto asan = std::find_if(entries.begin(), entries.end(),
                                   [](const std::string& entry) { return entry.rfind("ASAN_OPTIONS=", 0) == 0; });
    if (asan == entries.end()) {
      // LeakSanitizer does not work under ptrace, so leak checks are turned off for the traced
      // program, added to any inherited ASAN_OPTIONS.
      entries.push_back("ASAN_OPTIONS=detect_leaks=0");
    } else {
      *asan += ":detect_leaks=0";
    }
  }
  std::vector<char*> envp = Pointers(entries);
  const std::string errorPath = home_ / "stderr.txt";
  std::string program = GAME_EXECUTABLE;
  char* argv[] = {program.data(), nullptr};
  const bool killed = traced ? RunTraced(options, point, program, argv, envp.data())
                             : RunWatched(options, point, program, argv, envp.data());
  errors_ = ReadBytes(errorPath);
  return killed;
}

bool GameRun::RunWatched(const GameRunOptions& options, const KillPoint& point, const std::string& program, char** argv,
                         char** envp) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string errorPath = home_ / "stderr.txt";
  posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
  // A group of its own: whatever the program started goes with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  bool ended = false;
  // Polls until the program ends by itself or the file exists; with no file named the wait ends at
  // once.
  const bool seen = WaitUntil([&] {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    return ended || point.afterFile.empty() || std::filesystem::exists(point.afterFile);
  });
  // The program ended before the point, so the test did not kill it.
  if (ended) return false;
  // Also when the file never came: nothing is left running.
  kill(-pid, SIGKILL);
  waitpid(pid, &status, 0);
  // False when the wait returned false or the status shows an end other than SIGKILL.
  return seen && KilledByTheTest(status);
}

bool GameRun::RunTraced(const GameRunOptions& options, const KillPoint& point, const std::string& program, char** argv,
                        char** envp) {
  // All made before the fork: the child calls nothing but the system until it runs the program.
  std::vector<sock_filter> filter = RenameFilter();
  const sock_fprog filterProgram{static_cast<unsigned short>(filter.size()), filter.data()};
  const std::string errorPath = home_ / "stderr.txt";
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // A group of its own, so kill(-pid) below reaches every task it starts.
    setpgid(0, 0);
    const int errors = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (errors < 0 || dup2(errors, 2) < 0) _exit(127);
    if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0) _exit(127);
    // No new privileges is required before an unprivileged process may install a seccomp filter;
    // filter and tracing both carry over the execve.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filterProgram) != 0 ||
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
      _exit(127);
    // Waits for the tracer's options.
    raise(SIGSTOP);
    execve(program.c_str(), argv, envp);
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return false;
  // Every thread and child process is traced too: a rename the filter stops in a task no one
  // traces would fail instead.
  ptrace(PTRACE_SETOPTIONS, pid, nullptr,
         PTRACE_O_EXITKILL | PTRACE_O_TRACESECCOMP | PTRACE_O_TRACEEXEC | PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK |
             PTRACE_O_TRACEVFORK);
  // The child now goes on to execve; EXITKILL kills every tracee if the test process ends first.
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  bool killed = false;
  // Until every task of the group, traced threads too, has been reaped.
  for (;;) {
    // -pid waits for any task of the child's group; __WALL includes traced threads, which plain
    // waits skip, and ECHILD ends the loop.
    const pid_t task = waitpid(-pid, &status, __WALL);
    if (task < 0 && errno == EINTR) continue;
    if (task < 0) break;
    if (!WIFSTOPPED(status)) continue;
    // The upper bits hold the PTRACE_EVENT of an event stop, 0 for a signal stop.
    const int event = status >> 16;
    // A signal goes on to the task, but for the stops tracing itself makes.
    const int passed = event != 0 || WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);
    // The first seccomp stop whose rename would replace the watched path, once afterFile exists or
    // is unset, kills the group.
    if (event == PTRACE_EVENT_SECCOMP && !killed &&
        (point.afterFile.empty() || std::filesystem::exists(point.afterFile)) &&
        SamePath(RenameTarget(task), point.beforeReplacing)) {
      // The task stays stopped before its rename until the kill ends it.
      kill(-pid, SIGKILL);
      killed = true;
      continue;
    }
    // Every other stop, later ones after the kill included, resumes the task with any signal
    // passed.
    ptrace(PTRACE_CONT, task, nullptr, passed);
  }
  return killed;
}

std::string GameRun::DataFolder() const { return home_ / "Wendmark/LanternRow_BirchwoodManor/Release/"; }

std::string GameRun::ReadData(const std::string& name) const { return ReadBytes(DataFolder() + name); }

std::string GameRun::LogText() const {
  const std::string html = ReadData("Log.html");
  std::string text;
  bool inTag = false;
  // Drops everything from each < to the next > inclusive: "<b>Hi</b>" gives "Hi".
  for (const char c : html) {
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  return text;
}

std::vector<std::string> GameRun::LastRunEntries() const {
  const std::vector<std::string> all = HtmlLogEntries(DataFolder() + "Log.html");
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].rfind(kRunStart, 0) == 0) start = i;
  return std::vector<std::string>(all.begin() + std::ptrdiff_t(start), all.end());
}

uint32_t GameRun::Pixel(int frame, int x, int y) const {
  const std::string bmp = ReadData("frame" + std::to_string(frame) + ".bmp");
  const BmpLayout layout(bmp);
  // 0xFF000000 marks outside or no picture; a real pixel, read from 3 bytes, never has that top
  // byte.
  if (x < 0 || y < 0 || x >= layout.width || y >= layout.height) return 0xFF000000u;
  // The BMP stores blue, green, red; read little-endian they make 0xRRGGBB: bytes 10 20 30 give
  // 0x302010.
  return Little(bmp, layout.At(x, y), 3);
}

uint32_t GameRun::Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFF000000u;
  return pixels[size_t(y) * size_t(width) + size_t(x)];
}

GameRun::Picture GameRun::Screenshot(int frame) const {
  const std::string bmp = ReadData("frame" + std::to_string(frame) + ".bmp");
  const BmpLayout layout(bmp);
  Picture picture;
  picture.width = layout.width;
  picture.height = layout.height;
  picture.pixels.reserve(size_t(layout.width) * size_t(layout.height));
  for (int y = 0; y < layout.height; ++y)
    for (int x = 0; x < layout.width; ++x) picture.pixels.push_back(Little(bmp, layout.At(x, y), 3));
  return picture;
}

std::vector<std::string> Lines(const std::vector<std::string>& entries, const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& entry : entries) {
    const size_t at = entry.find(text);
    // From the match to the entry's last non-whitespace character: "Error: no file x" with a
    // trailing newline, searched for "no file", gives "no file x".
    if (at != std::string::npos) lines.push_back(entry.substr(at, entry.find_last_not_of(" \t\r\n") + 1 - at));
  }
  return lines;
}

}  // namespace testsupport
