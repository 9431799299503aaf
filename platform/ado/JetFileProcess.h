// A file in Jet's own format read in a child process of this one. libmdb is
// C code that trusts the file it reads: on a damaged file it may crash, loop
// or ask for memory without bound. In a child of its own, limited in
// processor time and memory, that takes down the child only, and the
// program that converts the file sees it named as unreadable.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ado/Cell.h"
#include "ado/JetFile.h"

namespace ado {

class JetRecordStream;

class JetFileProcess {
 public:
  // What the child may use. A sound file of an earlier installation is read
  // at tens of megabytes a second and held in memory a few times over; the
  // limits for a file of a given size are several times that, and still
  // end a loop or a runaway allocation while its user waits seconds.
  struct Limits {
    unsigned processorSeconds = 5;
    uint64_t memoryBeyondParent = uint64_t{512} << 20;
    // A child silent this long (not even using the processor: a deadlock,
    // or a file that does not come) is given up.
    int silenceMs = 30 * 1000;

    static Limits ForFileOf(uint64_t bytes);
  };

  // Starts the child, which opens the file and hands over its tables;
  // raises what JetFile raises, and the engine's error for a file it cannot
  // read when the child dies or stops answering.
  explicit JetFileProcess(const std::u16string& path);
  JetFileProcess(const std::u16string& path, const Limits& limits);
  ~JetFileProcess();
  JetFileProcess(const JetFileProcess&) = delete;
  JetFileProcess& operator=(const JetFileProcess&) = delete;

  const std::vector<JetTableInfo>& Tables() const { return tables_; }

  // The table's rows, as JetFile::ReadRows gives them. The child hands the
  // tables over in the order of Tables(), each once: they are read in that
  // order.
  void ReadRows(const std::u16string& table, const std::function<void(const std::vector<Cell>&)>& row);

 private:
  [[noreturn]] void Refuse();
  // Raises the failure the child reports, or refuses when it reports none.
  [[noreturn]] void RaiseFromChild();

  // The child and the end of the pipe it writes to: closed, killed if it
  // still runs (the caller stopped early) and waited for, also when the
  // constructor raises.
  struct Child {
    pid_t pid = -1;
    int fd = -1;
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();
  };

  std::u16string path_;
  Child child_;
  std::unique_ptr<JetRecordStream> stream_;
  std::vector<JetTableInfo> tables_;
  size_t nextTable_ = 0;
};

}  // namespace ado
