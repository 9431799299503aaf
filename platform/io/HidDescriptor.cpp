// Our reading of a HID report descriptor: the items that decide report
// lengths and value usages. Short items only; long items are skipped.
#include <algorithm>
#include <map>
#include <vector>

#include "io/Hid.h"

namespace io {
namespace {

// Values that stay in force from one main item to the next until an item overwrites them; a push
// copies the whole set and a pop brings it back.
struct Globals {
  uint16_t usagePage = 0;
  uint32_t reportSize = 0;
  uint32_t reportCount = 0;
  uint8_t reportId = 0;
};

// Values that describe the next main item alone, so they are cleared after each one and at both
// ends of a collection.
struct Locals {
  std::vector<uint32_t> usages;
  uint32_t usageMinimum = 0;
  bool hasMinimum = false;
  void Clear() { *this = Locals{}; }
};

// The values 0, 1 and 2 index bits_ and values_, and Finish reads values_ by those literal
// positions, so the order must stay.
enum class ReportKind { Input, Output, Feature };

class Parser {
 public:
  // Walks the items by their prefix byte. For 0x75 0x08, the low two bits (1) give one data byte
  // and the rest is tag 0x74, so the report size becomes 8. A collection still open at the end
  // makes the descriptor malformed.
  bool Run(const uint8_t* bytes, size_t size) {
    for (size_t at = 0; at < size;) {
      const uint8_t prefix = bytes[at];
      if (prefix == 0xFE) {  // a long item: size byte, tag byte, data
        if (at + 2 >= size || at + 3 + bytes[at + 1] > size) return false;
        at += 3 + bytes[at + 1];
        continue;
      }
      // Size code 3 stands for four data bytes, not three.
      static constexpr size_t kDataSizes[] = {0, 1, 2, 4};
      const size_t dataSize = kDataSizes[prefix & 3];
      if (at + 1 + dataSize > size) return false;
      uint32_t data = 0;
      for (size_t i = 0; i < dataSize; ++i) data |= uint32_t{bytes[at + 1 + i]} << (8 * i);
      if (!Item(prefix & 0xFC, data)) return false;
      at += 1 + dataSize;
    }
    return depth_ == 0;
  }

  void Finish(HidCaps& caps) const {
    caps.inputReportLength = Length(ReportKind::Input);
    caps.outputReportLength = Length(ReportKind::Output);
    caps.featureReportLength = Length(ReportKind::Feature);
    caps.input = values_[0];
    caps.output = values_[1];
    caps.feature = values_[2];
  }

 private:
  bool Item(uint8_t tag, uint32_t data) {
    switch (tag) {
      case 0x80: Main(ReportKind::Input); break;
      case 0x90: Main(ReportKind::Output); break;
      case 0xB0: Main(ReportKind::Feature); break;
      case 0xA0: ++depth_, locals_.Clear(); break;
      case 0xC0:
        if (depth_-- == 0) return false;
        locals_.Clear();
        break;
      case 0x04: globals_.usagePage = static_cast<uint16_t>(data); break;
      case 0x74: globals_.reportSize = data; break;
      case 0x84: globals_.reportId = static_cast<uint8_t>(data); break;
      case 0x94: globals_.reportCount = data; break;
      case 0xA4: stack_.push_back(globals_); break;
      case 0xB4:
        if (stack_.empty()) return false;
        globals_ = stack_.back();
        stack_.pop_back();
        break;
      case 0x08: locals_.usages.push_back(data); break;
      case 0x18: locals_.usageMinimum = data, locals_.hasMinimum = true; break;
      default: break;  // logical and physical ranges, units, designators
    }
    return true;
  }

  void Main(ReportKind kind) {
    const auto index = static_cast<size_t>(kind);
    // An item without a usage, such as padding, still takes up room in its report, so its bits
    // count here although no value is recorded for it below.
    bits_[index][globals_.reportId] += globals_.reportSize * globals_.reportCount;
    HidValueCaps value;
    value.reportId = globals_.reportId;
    value.usagePage = globals_.usagePage;
    // An item with several usages is recorded once, under the first; a usage range is recorded
    // under its minimum.
    const uint32_t usage = !locals_.usages.empty() ? locals_.usages.front() : locals_.usageMinimum;
    value.usage = static_cast<uint16_t>(usage);
    // A 32-bit usage carries its own page in the high half.
    if (usage > 0xFFFF) value.usagePage = static_cast<uint16_t>(usage >> 16);
    value.bitSize = static_cast<uint16_t>(globals_.reportSize);
    value.reportCount = static_cast<uint16_t>(globals_.reportCount);
    if (!locals_.usages.empty() || locals_.hasMinimum) values_[index].push_back(value);
    locals_.Clear();
  }

  // Takes the longest report of the kind, rounded up to bytes, plus one for the id: 56 bits give 7
  // + 1 = 8.
  uint16_t Length(ReportKind kind) const {
    uint32_t longest = 0;
    for (const auto& [id, bits] : bits_[static_cast<size_t>(kind)]) longest = std::max(longest, (bits + 7) / 8);
    return longest == 0 ? 0 : static_cast<uint16_t>(std::min<uint32_t>(longest + 1, 0xFFFF));
  }

  Globals globals_;
  std::vector<Globals> stack_;
  Locals locals_;
  int depth_ = 0;
  // Bits so far for each report id, one map per ReportKind; items of one report add up even when
  // other reports' items lie between them.
  std::map<uint8_t, uint32_t> bits_[3];
  std::vector<HidValueCaps> values_[3];
};

}  // namespace

bool ParseHidReportDescriptor(const uint8_t* bytes, size_t size, HidCaps& caps) {
  Parser parser;
  if (!parser.Run(bytes, size)) return false;
  // Reset only after a successful run, so a malformed descriptor leaves the caller's caps as they
  // were.
  caps = HidCaps{};
  parser.Finish(caps);
  return true;
}

}  // namespace io
