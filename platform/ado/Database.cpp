/*
 * SQLite database files are created, compacted and identified by path, with Jet files recognized
 * by their signature. Creation and compaction both refuse a destination that already exists.
 * Compaction and identification open SQLite files through Connection, so its checks and open-file
 * registration apply, and they turn its errors into return values.
 */
#include "ado/Database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "ado/Connection.h"
#include "ado/Error.h"
#include "ado/JetFile.h"
#include "ado/JetImport.h"
#include "ado/TextCompare.h"
#include "com/ComUtil.h"
#include "win32/Path.h"

namespace ado {
namespace {

// Anything at the path counts, a directory included.
bool Exists(const std::string& native) {
  struct stat info {};
  return ::stat(native.c_str(), &info) == 0;
}

std::string Header(const std::string& native, size_t bytes) {
  std::ifstream in(native, std::ios::binary);
  std::string header(bytes, '\0');
  in.read(header.data(), static_cast<std::streamsize>(bytes));
  // A missing or short file gives a shorter string, so callers test the size before comparing.
  header.resize(static_cast<size_t>(in.gcount()));
  return header;
}

}  // namespace

void CreateDatabase(const std::u16string& path) {
  const std::string native = win32::NativePath(path);
  if (native.empty() || Exists(native)) RaiseError(kErrGeneric, u"Database already exists.");
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(native.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Takes the handle before rc is tested, so it is closed on failure too and the error can still
  // be read from it.
  SqliteHandle db(raw);
  if (rc != SQLITE_OK) RaiseEngineError(db.get());
  // Writing the header makes the file a database rather than an empty file.
  if (sqlite3_exec(db.get(), "PRAGMA journal_mode = DELETE; PRAGMA user_version = 0; VACUUM", nullptr, nullptr,
                   nullptr) != SQLITE_OK)
    RaiseEngineError(db.get());
}

HRESULT CompactDatabase(const std::u16string& source, const std::u16string& destination) {
  try {
    const std::string target = win32::NativePath(destination);
    if (target.empty() || Exists(target)) return kErrGeneric;
    // Tested before opening, since Connection accepts only SQLite files.
    if (JetFile::HasJetSignature(source)) {
      ImportJetFile(source, destination);
      return S_OK;
    }
    Connection connection;
    connection.Open(source);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection.Handle(), "VACUUM INTO ?", -1, &raw, nullptr) != SQLITE_OK)
      return kErrGeneric;
    // The path is bound as a value, so quotes in it need no escaping.
    sqlite3_bind_text(raw, 1, target.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(raw);
    sqlite3_finalize(raw);
    if (rc == SQLITE_DONE) return S_OK;
    ::remove(target.c_str());
    return kErrGeneric;
  } catch (const _com_error& e) {
    return e.Error();
  }
}

int GetEngineType(const std::u16string& path, bool& needsConversion) {
  const std::string native = win32::NativePath(path);
  const std::string header = Header(native, 32);
  // The text starts at offset 4 and is 15 characters long, hence the 19 bytes.
  if (header.size() >= 19 && header.compare(4, 15, "Standard Jet DB") == 0) {
    needsConversion = true;
    return 4;
  }
  // Comparing 16 bytes includes the zero byte after the 15 characters. A header of neither kind
  // returns 0 and leaves needsConversion as the caller set it.
  if (header.size() < 16 || std::memcmp(header.data(), "SQLite format 3", 16) != 0) return 0;
  try {
    Connection connection;
    connection.Open(path);
    needsConversion = false;
    for (const std::u16string& table : connection.TableNames())
      if (EqualNoCase(table, u"MSysModules") || EqualNoCase(table, u"MSysModules2")) needsConversion = true;
    return 5;
  } catch (const _com_error&) {
    return 0;
  }
}

}  // namespace ado
