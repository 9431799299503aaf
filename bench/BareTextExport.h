// The bare floor of the export writer: each UTF-16 row encoded as it is
// written, line feeds as CR LF and the text as UTF-8, into a buffered stdio
// file, as the writer encodes each row it is given.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

class BareExportFile {
 public:
  explicit BareExportFile(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~BareExportFile() {
    if (file_) std::fclose(file_);
  }
  BareExportFile(const BareExportFile&) = delete;
  BareExportFile& operator=(const BareExportFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }

  void Write(std::u16string_view text) {
    bytes_.clear();
    for (size_t i = 0; i < text.size(); ++i) {
      char32_t code = text[i];
      if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
      if (code == u'\n') bytes_ += '\r';
      Append(code);
    }
    std::fwrite(bytes_.data(), 1, bytes_.size(), file_);
  }

 private:
  void Append(char32_t code) {
    if (code < 0x80) {
      bytes_ += char(code);
    } else if (code < 0x800) {
      bytes_ += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
      bytes_ += {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
    } else {
      bytes_ += {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)), char(0x80 | (code >> 6 & 0x3F)),
                 char(0x80 | (code & 0x3F))};
    }
  }

  std::FILE* file_;
  std::string bytes_;
};
