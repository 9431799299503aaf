/*
 * Starts child programs through posix_spawn and gives them Windows process behaviour.
 * CreateProcess splits the command line, finds the program's Linux file, prepares folder, standard
 * handles and environment, and puts the new pid in a ProcessObject behind two handles. Waits, exit
 * codes and termination go through that object, which learns of the child's end by non-blocking
 * waitpid and remembers the result, since a child can be reaped only once. The wait lock guards
 * its state. A child that outlives its object passes to the orphan list, reaped on later calls.
 */
#include "win32/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "win32/Failure.h"
#include "win32/FileApi.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

extern char** environ;

namespace win32 {

// ---- Command lines ----

namespace {

// A line break doesn't separate words; it stays part of the argument.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The program token: quotes group, backslashes are plain characters.
std::u16string TakeProgramToken(std::u16string_view line, size_t& i) {
  std::u16string token;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    const char16_t c = line[i];
    if (c == u'"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && IsBlank(c)) break;
    token += c;
  }
  return token;
}

std::u16string TakeArgument(std::u16string_view line, size_t& i) {
  std::u16string argument;
  bool quoted = false;
  while (i < line.size()) {
    const char16_t c = line[i];
    if (c == u'\\') {
      const size_t run = line.find_first_not_of(u'\\', i);
      const size_t count = (run == std::u16string_view::npos ? line.size() : run) - i;
      i += count;
      if (i < line.size() && line[i] == u'"') {
        argument.append(count / 2, u'\\');
        if (count % 2 == 1) {
          argument += u'"';
          ++i;
        }
      } else {
        argument.append(count, u'\\');
      }
      continue;
    }
    if (c == u'"') {
      // A doubled quote inside quotes is one quote character, and quoting goes on: "a""b" gives
      // a"b.
      if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
        argument += u'"';
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    if (!quoted && IsBlank(c)) break;
    argument += c;
    ++i;
  }
  return argument;
}

void SkipBlanks(std::u16string_view line, size_t& i) {
  while (i < line.size() && IsBlank(line[i])) ++i;
}

}  // namespace

// A blank line gives no words. A pair of quotes alone still yields an empty argument, since
// TakeArgument runs for whatever isn't blank.
std::vector<std::u16string> SplitCommandLine(std::u16string_view line) {
  std::vector<std::u16string> arguments;
  size_t i = 0;
  SkipBlanks(line, i);
  if (i == line.size()) return arguments;
  arguments.push_back(TakeProgramToken(line, i));
  for (;;) {
    SkipBlanks(line, i);
    if (i == line.size()) return arguments;
    arguments.push_back(TakeArgument(line, i));
  }
}

// The inverse of TakeArgument, which reads the result back as one argument equal to the input.
std::u16string QuoteCommandLineArgument(std::u16string_view argument) {
  if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string_view::npos)
    return std::u16string(argument);
  std::u16string quoted = u"\"";
  size_t i = 0;
  for (;;) {
    const size_t run = argument.find_first_not_of(u'\\', i);
    const size_t end = run == std::u16string_view::npos ? argument.size() : run;
    const size_t backslashes = end - i;
    if (end == argument.size()) {
      // Doubled, so that the closing quote stays a quote.
      quoted.append(backslashes * 2, u'\\');
      break;
    }
    // Each backslash doubles and one more escapes the quote: a\"b becomes "a\\\"b".
    if (argument[end] == u'"') {
      quoted.append(backslashes * 2 + 1, u'\\');
    } else {
      quoted.append(backslashes, u'\\');
    }
    quoted += argument[end];
    i = end + 1;
  }
  quoted += u'"';
  return quoted;
}

namespace {

// ---- Processes ----

const HANDLE kCurrentProcessPseudoHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// Children whose handles were all closed before they ended; reaped whenever
// a process is started or a handle closes, so they don't stay zombies.
struct Orphans {
  std::mutex mutex;
  std::vector<pid_t> pids;

  void Add(pid_t pid) {
    std::lock_guard lock(mutex);
    pids.push_back(pid);
  }
  // waitpid answers 0 only while the child still runs. A pid it reaped, or no longer knows as a
  // child, leaves the list.
  void Reap() {
    std::lock_guard lock(mutex);
    std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  }
};

Orphans& OrphanedChildren() {
  static Orphans orphans;
  return orphans;
}

// One child process, shared by the handles CreateProcess gives out. Its end is noticed only when a
// method asks through Reap.
class ProcessObject final : public KernelObject {
 public:
  explicit ProcessObject(pid_t pid) : pid_(pid) {}
  // Without a known end the child may still be running, so its pid is handed on before the
  // reaping, which collects it if it has ended meanwhile.
  ~ProcessObject() override {
    if (!exited_) OrphanedChildren().Add(pid_);
    OrphanedChildren().Reap();
  }

  bool IsWaitable() const override { return true; }
  bool NeedsPolling() const override { return true; }
  bool IsSignaled() override { return Reap(); }

  // The rest with the wait lock held.
  DWORD ExitCode() { return Reap() ? exitCode_ : STILL_ACTIVE; }
  // Reap comes first because a reaped child's pid may belong to another process by now, while an
  // unreaped child keeps its pid reserved.
  bool Terminate(UINT code) {
    if (Reap()) return false;
    terminateCode_ = code;
    terminated_ = true;
    return kill(pid_, SIGKILL) == 0;
  }
  // The child may catch or ignore SIGTERM, so true means only that the signal was sent, not that
  // the process has ended.
  bool RequestEnd() {
    if (Reap()) return false;
    return kill(pid_, SIGTERM) == 0;
  }

 private:
  bool Reap() {
    if (exited_) return true;
    int status = 0;
    const pid_t reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped == 0) return false;
    // Set even when waitpid fails, so that no later call waits for or signals this pid.
    exited_ = true;
    // Someone else reaped the child (ECHILD): its code is lost.
    if (reaped < 0) return true;
    // A normal exit keeps only its low 8 bits, so exit(256) reads as 0. Death by a signal reports
    // the code given to Terminate if that was called, else 128 plus the signal: 139 for SIGSEGV
    // (11).
    if (WIFEXITED(status))
      exitCode_ = static_cast<DWORD>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
      exitCode_ = terminated_ ? terminateCode_ : static_cast<DWORD>(128 + WTERMSIG(status));
    return true;
  }

  const pid_t pid_;
  bool exited_ = false;
  DWORD exitCode_ = 0;
  bool terminated_ = false;
  DWORD terminateCode_ = 0;
};

// Links are followed. Execute permission isn't checked, so a file without it is found and then
// fails in posix_spawn with ERROR_ACCESS_DENIED.
bool IsRunnableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The name must be longer than the suffix, so that ".exe" alone doesn't leave an empty candidate.
bool EndsWithExe(std::u16string_view name) {
  return name.size() > 4 && EqualNoCase(name.substr(name.size() - 4), u".exe");
}

// A Windows program name and, for "x.exe", "x" too.
std::vector<std::u16string> NameCandidates(std::u16string_view name) {
  std::vector<std::u16string> names{std::u16string(name)};
  if (EndsWithExe(name)) names.emplace_back(name.substr(0, name.size() - 4));
  return names;
}

// The Linux path of a program, or empty when there is none.
std::string FindProgram(std::u16string_view name, bool searchPath) {
  const bool hasFolder = name.find_first_of(u"\\/") != std::u16string_view::npos;
  // NativePath takes a bare name from the current directory, without regard to case, so that
  // folder comes before PATH.
  for (const auto& candidate : NameCandidates(name)) {
    const std::string path = NativePath(candidate);
    if (IsRunnableFile(path)) return path;
  }
  if (hasFolder || !searchPath) return {};
  const char* pathVariable = std::getenv("PATH");
  std::string_view folders = pathVariable ? pathVariable : "";
  while (!folders.empty()) {
    const size_t colon = folders.find(':');
    const std::string folder(folders.substr(0, colon));
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // An empty entry means the current directory, which was tried above.
    if (folder.empty()) continue;
    for (const auto& candidate : NameCandidates(name)) {
      const std::string path = folder + "/" + ToUtf8(candidate);
      if (IsRunnableFile(path)) return path;
    }
  }
  return {};
}

// The block is a run of null-terminated strings closed by an empty one: A=1, null, B=2, null, null
// gives two strings, with steps of 3 + 1 characters.
template <class Char>
std::vector<std::string> EnvironmentStrings(const Char* block) {
  std::vector<std::string> strings;
  for (const Char* entry = block; *entry;) {
    const std::basic_string_view<Char> text(entry);
    // Windows keeps per-drive folders as "=C:=C:\..."; they mean nothing here.
    if (text.front() != '=') {
      if constexpr (std::is_same_v<Char, char16_t>)
        strings.push_back(ToUtf8(text));
      else
        strings.emplace_back(text);
    }
    entry += text.size() + 1;
  }
  return strings;
}

// A null-terminated array of pointers into strings, for exec.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers hold only while the vector and its strings stay unchanged.
  for (auto& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

DWORD SpawnError(int err) {
  switch (err) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    default: return ErrorFromErrno(err);
  }
}

// What posix_spawn needs, released on every path.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    // The child starts with no blocked signals and the usual handling of
    // the signals a parent commonly ignores.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    for (const int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    // Without the flags posix_spawn ignores both sets, and the child inherits the caller's mask
    // and ignored signals.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  void ChangeDirectory(const std::string& folder) { posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()); }
  // False (with the last error set) for a handle that is no file.
  bool RedirectStandardHandles(const STARTUPINFO& startup) {
    const HANDLE handles[] = {startup.hStdInput, startup.hStdOutput, startup.hStdError};
    for (int target = 0; target < 3; ++target) {
      if (!handles[target] || handles[target] == INVALID_HANDLE_VALUE) continue;
      const int fd = FileDescriptorOf(handles[target]);
      if (fd < 0) return false;
      // The target is the descriptor number: 0 input, 1 output, 2 error. The child does the
      // copying, so fd must stay open until Spawn.
      posix_spawn_file_actions_adddup2(&actions_, fd, target);
    }
    return true;
  }
  // Answers 0 or an error number; pid counts only after 0. A null environment passes on the
  // parent's, an empty one gives the child no variables.
  int Spawn(pid_t& pid, const std::string& program, std::vector<std::string>& arguments,
            std::vector<std::string>* environment) {
    auto argv = PointersTo(arguments);
    std::vector<char*> envp;
    if (environment) envp = PointersTo(*environment);
    return posix_spawn(&pid, program.c_str(), &actions_, &attributes_, argv.data(),
                       environment ? envp.data() : environ);
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace
}  // namespace win32

// The security attributes and the inherit flag have no effect. processInformation is filled only
// on success.
BOOL CreateProcess(LPCTSTR applicationName, LPTSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                   BOOL, DWORD creationFlags, LPVOID environment, LPCTSTR currentDirectory,
                   LPSTARTUPINFO startupInfo, LPPROCESS_INFORMATION processInformation) {
  using namespace win32;
  if (!processInformation) return Fail(ERROR_INVALID_PARAMETER);
  if (creationFlags & CREATE_SUSPENDED) return Fail(ERROR_NOT_SUPPORTED);
  auto words = SplitCommandLine(commandLine ? commandLine : u"");
  const bool named = applicationName && *applicationName;
  if (!named && words.empty()) return Fail(ERROR_INVALID_PARAMETER);
  // Without a command line the application name serves as argv[0]; with one, argv[0] is its first
  // word, whatever file applicationName names.
  if (words.empty()) words.emplace_back(applicationName);

  const std::string program = named ? FindProgram(applicationName, false) : FindProgram(words.front(), true);
  if (program.empty()) return Fail(ERROR_FILE_NOT_FOUND);

  SpawnSetup setup;
  if (currentDirectory && *currentDirectory) {
    const std::string folder = NativePath(currentDirectory);
    struct stat info {};
    // Checked here to get its own error; a missing folder met in posix_spawn would read as a
    // missing program.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Fail(ERROR_DIRECTORY);
    setup.ChangeDirectory(folder);
  }
  if (startupInfo && (startupInfo->dwFlags & STARTF_USESTDHANDLES) && !setup.RedirectStandardHandles(*startupInfo))
    return FALSE;

  std::vector<std::string> arguments;
  for (const auto& word : words) arguments.push_back(ToUtf8(word));
  std::vector<std::string> environmentStrings;
  if (environment) {
    environmentStrings = (creationFlags & CREATE_UNICODE_ENVIRONMENT)
                             ? EnvironmentStrings(static_cast<const char16_t*>(environment))
                             : EnvironmentStrings(static_cast<const char*>(environment));
  }

  OrphanedChildren().Reap();
  pid_t pid = 0;
  const int err = setup.Spawn(pid, program, arguments, environment ? &environmentStrings : nullptr);
  if (err != 0) return Fail(SpawnError(err));

  // Both handles share one object: waiting on hThread waits for the process, and closing one
  // handle alone doesn't orphan the child.
  auto process = std::make_shared<ProcessObject>(pid);
  processInformation->hProcess = NewHandle(process);
  processInformation->hThread = NewHandle(process);
  processInformation->dwProcessId = static_cast<DWORD>(pid);
  processInformation->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  using namespace win32;
  if (!exitCode) return Fail(ERROR_INVALID_PARAMETER);
  if (process == kCurrentProcessPseudoHandle) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto object = LookupHandleAs<ProcessObject>(process);
  if (!object) return FALSE;
  // ProcessObject has no lock of its own. Of two threads in waitpid at once, one could get ECHILD
  // and lose the exit code.
  std::lock_guard lock(WaitLock());
  *exitCode = object->ExitCode();
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  using namespace win32;
  // Unlike ExitProcess, _exit skips exit handlers, static destructors and the flushing of stdio
  // buffers.
  if (process == kCurrentProcessPseudoHandle) _exit(static_cast<int>(exitCode));
  auto object = LookupHandleAs<ProcessObject>(process);
  if (!object) return FALSE;
  bool killed = false;
  {
    std::lock_guard lock(WaitLock());
    killed = object->Terminate(exitCode);
  }
  // Windows refuses to terminate a process that has already ended.
  return killed ? TRUE : Fail(ERROR_ACCESS_DENIED);
}

BOOL win32::RequestProcessEnd(HANDLE process) {
  auto object = LookupHandleAs<ProcessObject>(process);
  if (!object) return FALSE;
  std::lock_guard lock(WaitLock());
  return object->RequestEnd() ? TRUE : Fail(ERROR_ACCESS_DENIED);
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentProcess() { return win32::kCurrentProcessPseudoHandle; }

void ExitProcess(UINT exitCode) { std::exit(static_cast<int>(exitCode)); }
