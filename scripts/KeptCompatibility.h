// The verdicts of the script compatibility test, kept for the whole
// process, so that the stored-session script selection opens each
// candidate's and each channel set's database only the first time, however
// often the dialog is opened. A verdict is kept only when its test showed no
// message (each message shows again next time), and it is used only while
// every file it was drawn from holds the same bytes: their length and a
// 64-bit hash of their content tell (the suite's databases keep no separate
// write-ahead log). Reading a file whole costs a small part of opening its
// database, whose schema SQLite parses at every open.
#pragma once

#include <cstdint>
#include <optional>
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

struct KeptVerdict {
  bool compatible = false;
  // Whether the test gave the candidate's channel set description, and it.
  bool described = false;
  CString description;
  FileContent candidate;
  // Each channel set file the test read, by path, as it was then.
  std::vector<std::pair<CString, FileContent>> channelSets;
};

// By a key that names the candidate and everything the reference brings to
// the test; empty when none is kept.
std::optional<KeptVerdict> FindKeptVerdict(const std::string& key);
void KeepVerdict(const std::string& key, KeptVerdict verdict);
// Every verdict forgotten: a first opening of the selection (benchmarks).
void ForgetKeptVerdicts();

}  // namespace compatibility
