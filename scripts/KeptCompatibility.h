// The verdicts of the script compatibility test, kept for the whole
// process, so that the stored-session script selection reads each
// candidate's and each channel set's tables only the first time, however
// often the dialog is opened. A verdict is kept only when its test showed no
// message (each message shows again next time), and it is used only while
// every file it was drawn from holds the same bytes: their length and a
// 64-bit hash of their content tell (the suite's databases keep no separate
// write-ahead log). Reading a file whole costs a small part of opening its
// database, whose schema SQLite parses at every open.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "mfc/CString.h"

namespace compatibility {

// A file's content in brief; not readable when it cannot be read.
struct FileContent {
  bool readable = false;
  uint64_t length = 0;
  uint64_t hash = 0;
  bool operator==(const FileContent&) const = default;
};
FileContent ContentOf(const CString& path);
// The same for a file's bytes read whole.
FileContent ContentOf(std::span<const char> file);

struct KeptVerdict {
  bool compatible = false;
  // Whether the test gave the candidate's channel set description, and it.
  bool described = false;
  CString description;
  FileContent candidate;
  // Each channel set file the test read, by path, as it was then.
  std::vector<std::pair<CString, FileContent>> channelSets;
};

// A number for everything a reference brings to the test (its bytes),
// the same for the same bytes while the program runs: keys start with it.
uint32_t ReferenceNumber(const std::string& reference);

// By a key that names the reference and the candidate; empty when none is
// kept.
std::optional<KeptVerdict> FindKeptVerdict(const std::string& key);
void KeepVerdict(const std::string& key, KeptVerdict verdict);
// Every verdict forgotten: a first opening of the selection (benchmarks).
void ForgetKeptVerdicts();

}  // namespace compatibility
