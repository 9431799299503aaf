#include "ado/JetFileProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "ado/Error.h"
#include "ado/JetRecordStream.h"
#include "com/ComError.h"
#include "win32/Path.h"

namespace ado {
namespace {

// The address space the child starts with, the parent's.
uint64_t AddressSpace() {
  unsigned long long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return uint64_t(pages) * uint64_t(::sysconf(_SC_PAGESIZE));
}

void Limit(int resource, rlim_t value) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? value : std::min(value, limit.rlim_max);
  ::setrlimit(resource, &limit);
}

// The child's whole life: read the file, write what it holds, end without
// running anything of the parent's (no exit handlers, no flushed buffers).
[[noreturn]] void RunChild(const std::u16string& path, int fd, uint64_t addressSpace,
                           const JetFileProcess::Limits& limits) {
  // libmdb tells of every damage it meets on stderr, millions of lines in
  // a loop: nothing the program's user or its log can use.
  const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nothing >= 0) {
    ::dup2(nothing, STDOUT_FILENO);
    ::dup2(nothing, STDERR_FILENO);
  }
  // The processor limit ends the child by its signal, whatever the parent
  // did with it.
  ::signal(SIGXCPU, SIG_DFL);
  Limit(RLIMIT_CPU, rlim_t(limits.processorSeconds));
  Limit(RLIMIT_AS, rlim_t(addressSpace + limits.memoryBeyondParent));
  Limit(RLIMIT_CORE, 0);
  JetRecordStream out(fd);
  try {
    const JetFile file(path);
    if (!out.WriteTables(file.Tables())) ::_exit(1);
    for (const JetTableInfo& table : file.Tables()) {
      file.ReadRows(table.name, [&](const std::vector<Cell>& row) {
        if (!out.WriteRow(row)) ::_exit(1);
      });
      if (!out.WriteTableEnd()) ::_exit(1);
    }
  } catch (const _com_error& e) {
    out.WriteFailure(int32_t(e.Error()), std::u16string(e.Description()));
  } catch (...) {
    ::_exit(1);
  }
  ::_exit(0);
}

uint64_t FileSize(const std::u16string& path) {
  struct stat status {};
  return ::stat(win32::NativePath(path).c_str(), &status) == 0 ? uint64_t(status.st_size) : 0;
}

}  // namespace

JetFileProcess::Limits JetFileProcess::Limits::ForFileOf(uint64_t bytes) {
  constexpr uint64_t kMiB = uint64_t{1} << 20;
  Limits limits;
  limits.processorSeconds += unsigned(bytes / (4 * kMiB));
  limits.memoryBeyondParent += 4 * bytes;
  limits.silenceMs += int(std::min<uint64_t>(bytes / (4 * kMiB) * 1000, 3600 * 1000));
  return limits;
}

JetFileProcess::JetFileProcess(const std::u16string& path) : JetFileProcess(path, Limits::ForFileOf(FileSize(path))) {}

JetFileProcess::JetFileProcess(const std::u16string& path, const Limits& limits) : path_(path) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) Refuse();
  const uint64_t addressSpace = AddressSpace();
  child_.pid = ::fork();
  if (child_.pid == 0) {
    ::close(fds[0]);
    RunChild(path, fds[1], addressSpace, limits);
  }
  ::close(fds[1]);
  child_.fd = fds[0];
  if (child_.pid < 0) Refuse();
  stream_ = std::make_unique<JetRecordStream>(child_.fd, limits.silenceMs);
  if (stream_->ReadTag() != JetRecordStream::Tag::Tables) RaiseFromChild();
  auto tables = stream_->ReadTables();
  if (!tables) Refuse();
  tables_ = std::move(*tables);
}

JetFileProcess::~JetFileProcess() = default;

JetFileProcess::Child::~Child() {
  if (fd >= 0) ::close(fd);
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

void JetFileProcess::Refuse() {
  RaiseError(kErrGeneric, u"Unrecognized database format '" + path_ + u"'.");
}

void JetFileProcess::RaiseFromChild() {
  if (const auto failure = stream_->ReadFailure()) RaiseError(HRESULT(failure->first), failure->second);
  Refuse();
}

void JetFileProcess::ReadRows(const std::u16string& table, const std::function<void(const std::vector<Cell>&)>& row) {
  if (nextTable_ >= tables_.size() || tables_[nextTable_].name != table) Refuse();
  ++nextTable_;
  for (;;) {
    const auto tag = stream_->ReadTag();
    if (tag == JetRecordStream::Tag::TableEnd) return;
    if (tag != JetRecordStream::Tag::Row) RaiseFromChild();
    const auto values = stream_->ReadRow();
    if (!values) Refuse();
    row(*values);
  }
}

}  // namespace ado
