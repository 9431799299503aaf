// A CFile that reads and writes text lines.
//
// Encoding: a file that starts with the UTF-16LE byte-order mark is read and
// written as UTF-16LE (a UTF-8 mark likewise selects UTF-8); any other file
// is ANSI text in Windows-1252, as the Unicode build of MFC writes by
// default. typeUnicode asks for UTF-16LE explicitly and puts the mark at the
// start of an empty file.
//
// Line ends: in text mode (the default; typeBinary turns it off) "\n" is
// written as "\r\n" and "\r\n" read back as "\n".
#pragma once

#include <string>

#include "mfc/CFile.h"

class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  // Opens or throws CFileException*.
  CStdioFile(LPCTSTR fileName, UINT openFlags);

  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  void Close() override;
  void Abort() override;

  // The next line without its end; FALSE at the end of the file.
  virtual BOOL ReadString(CString& line);
  // Like fgetws: at most maxCount - 1 units, keeping the "\n"; nullptr at
  // the end of the file.
  virtual LPTSTR ReadString(LPTSTR buffer, UINT maxCount);
  virtual void WriteString(LPCTSTR text);

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  void Flush() override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;
  void SetLength(ULONGLONG newLength) override;

 private:
  enum class Encoding { Ansi, Utf8, Utf16 };

  // What the first bytes of an existing file say about its text.
  struct Mark {
    Encoding encoding;
    size_t length;
  };
  static Mark ReadMark(LPCTSTR fileName, UINT openFlags);
  void StartText(const Mark& mark, UINT openFlags);

  // Read-ahead: bytes already taken from the file but not yet consumed.
  size_t Buffered() const { return readBuffer_.size() - readPos_; }
  bool EnsureBuffered(size_t count);
  void DropReadAhead();
  bool NextRawUnit(char16_t& unit);
  bool NextUnit(char16_t& unit);
  bool NextUtf8(char16_t& unit);
  bool ConsumeLineFeed();

  Encoding encoding_ = Encoding::Ansi;
  bool textMode_ = true;
  std::string readBuffer_;
  size_t readPos_ = 0;
  char16_t pendingLowSurrogate_ = 0;
};
