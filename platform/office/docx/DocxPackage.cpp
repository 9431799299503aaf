#include "docx/DocxPackage.h"

#include <zip.h>

#include <memory>

#include "docx/DocxModel.h"
#include "win32/SystemLibrary.h"

namespace office {
namespace {

const win32::SystemLibrary& ZipLibrary() {
  static const win32::SystemLibrary library(AURELON_LIBZIP_LIBRARY);
  return library;
}

// libzip's functions the packages are read and written with.
struct ZipFunctions {
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_close);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_discard);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_error_fini);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_error_init);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_fclose);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_file_add);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_fopen_index);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_fread);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_get_name);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_get_num_entries);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_open_from_source);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_source_buffer);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_source_buffer_create);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_source_close);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_source_free);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_source_keep);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_source_open);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_source_read);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_source_stat);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_stat_index);
  AURELON_SYSTEM_SYMBOL(ZipLibrary(), zip_stat_init);
};

const ZipFunctions& Zip() {
  static const ZipFunctions functions;
  if (!ZipLibrary().AllFound()) throw DocxError("Documents cannot be read or written: " + ZipLibrary().Error());
  return functions;
}

constexpr zip_uint64_t kLargestPart = 256u << 20;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { Zip().zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { Zip().zip_fclose(file); }
};

zip_source_t* SourceOf(const std::string& bytes, zip_error_t* error) {
  return Zip().zip_source_buffer_create(bytes.data(), bytes.size(), 0, error);
}

std::string ReadEntry(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  Zip().zip_stat_init(&stat);
  if (Zip().zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kLargestPart)
    throw DocxError("A part of the document cannot be read.");
  std::unique_ptr<zip_file_t, FileCloser> file(Zip().zip_fopen_index(archive, index, 0));
  if (!file) throw DocxError("A part of the document cannot be read.");
  std::string data(stat.size, '\0');
  zip_int64_t done = 0;
  while (done < static_cast<zip_int64_t>(data.size())) {
    const zip_int64_t got = Zip().zip_fread(file.get(), data.data() + done, data.size() - done);
    if (got <= 0) throw DocxError("A part of the document cannot be read.");
    done += got;
  }
  return data;
}

}  // namespace

PackageParts UnzipPackage(const std::string& bytes) {
  zip_error_t error;
  Zip().zip_error_init(&error);
  zip_source_t* source = SourceOf(bytes, &error);
  if (source == nullptr) throw DocxError("The document cannot be read.");
  std::unique_ptr<zip_t, ArchiveCloser> archive(Zip().zip_open_from_source(source, ZIP_RDONLY, &error));
  Zip().zip_error_fini(&error);
  if (!archive) {
    Zip().zip_source_free(source);
    throw DocxError("The file is not a document: it is no package.");
  }
  PackageParts parts;
  const zip_int64_t count = Zip().zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* name = Zip().zip_get_name(archive.get(), index, 0);
    if (name == nullptr || *name == '\0' || name[std::char_traits<char>::length(name) - 1] == '/') continue;
    parts[name] = ReadEntry(archive.get(), index);
  }
  return parts;
}

std::string ZipPackage(const PackageParts& parts) {
  zip_error_t error;
  Zip().zip_error_init(&error);
  zip_source_t* buffer = Zip().zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw DocxError("The document cannot be written.");
  Zip().zip_source_keep(buffer);
  zip_t* archive = Zip().zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  Zip().zip_error_fini(&error);
  if (archive == nullptr) {
    Zip().zip_source_free(buffer);
    throw DocxError("The document cannot be written.");
  }
  auto add = [&](const std::string& name, const std::string& data) {
    zip_source_t* part = Zip().zip_source_buffer(archive, data.data(), data.size(), 0);
    if (part == nullptr || Zip().zip_file_add(archive, name.c_str(), part, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      Zip().zip_source_free(part);
      Zip().zip_discard(archive);
      Zip().zip_source_free(buffer);
      throw DocxError("The document cannot be written.");
    }
  };
  const auto types = parts.find("[Content_Types].xml");
  if (types != parts.end()) add(types->first, types->second);
  for (const auto& [name, data] : parts)
    if (name != "[Content_Types].xml") add(name, data);
  if (Zip().zip_close(archive) != 0) {
    Zip().zip_discard(archive);
    Zip().zip_source_free(buffer);
    throw DocxError("The document cannot be written.");
  }
  std::string bytes;
  zip_stat_t stat;
  Zip().zip_stat_init(&stat);
  if (Zip().zip_source_stat(buffer, &stat) == 0 && Zip().zip_source_open(buffer) == 0) {
    bytes.resize(stat.size);
    const zip_int64_t got = Zip().zip_source_read(buffer, bytes.data(), bytes.size());
    Zip().zip_source_close(buffer);
    if (got != static_cast<zip_int64_t>(bytes.size())) bytes.clear();
  }
  Zip().zip_source_free(buffer);
  if (bytes.empty()) throw DocxError("The document cannot be written.");
  return bytes;
}

}  // namespace office
