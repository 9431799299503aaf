#include "docx/DocxPackage.h"

#include <zip.h>

#include <memory>

#include "docx/DocxModel.h"

namespace office {
namespace {

constexpr zip_uint64_t kLargestPart = 256u << 20;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

zip_source_t* SourceOf(const std::string& bytes, zip_error_t* error) {
  return zip_source_buffer_create(bytes.data(), bytes.size(), 0, error);
}

std::string ReadEntry(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kLargestPart)
    throw DocxError("A part of the document cannot be read.");
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) throw DocxError("A part of the document cannot be read.");
  std::string data(stat.size, '\0');
  zip_int64_t done = 0;
  while (done < static_cast<zip_int64_t>(data.size())) {
    const zip_int64_t got = zip_fread(file.get(), data.data() + done, data.size() - done);
    if (got <= 0) throw DocxError("A part of the document cannot be read.");
    done += got;
  }
  return data;
}

}  // namespace

PackageParts UnzipPackage(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = SourceOf(bytes, &error);
  if (source == nullptr) throw DocxError("The document cannot be read.");
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(source);
    throw DocxError("The file is not a document: it is no package.");
  }
  PackageParts parts;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* name = zip_get_name(archive.get(), index, 0);
    if (name == nullptr || *name == '\0' || name[std::char_traits<char>::length(name) - 1] == '/') continue;
    parts[name] = ReadEntry(archive.get(), index);
  }
  return parts;
}

std::string ZipPackage(const PackageParts& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw DocxError("The document cannot be written.");
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    zip_source_free(buffer);
    throw DocxError("The document cannot be written.");
  }
  auto add = [&](const std::string& name, const std::string& data) {
    zip_source_t* part = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (part == nullptr || zip_file_add(archive, name.c_str(), part, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(part);
      zip_discard(archive);
      zip_source_free(buffer);
      throw DocxError("The document cannot be written.");
    }
  };
  const auto types = parts.find("[Content_Types].xml");
  if (types != parts.end()) add(types->first, types->second);
  for (const auto& [name, data] : parts)
    if (name != "[Content_Types].xml") add(name, data);
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(buffer);
    throw DocxError("The document cannot be written.");
  }
  std::string bytes;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    bytes.resize(stat.size);
    const zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    if (got != static_cast<zip_int64_t>(bytes.size())) bytes.clear();
  }
  zip_source_free(buffer);
  if (bytes.empty()) throw DocxError("The document cannot be written.");
  return bytes;
}

}  // namespace office
