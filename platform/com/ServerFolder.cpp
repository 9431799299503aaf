/*
 * Finds the libraries in a folder that can register themselves as COM servers, and runs that
 * registration. The search lists the folder, keeps files named like shared libraries, reads each
 * one whole into memory and walks its ELF tables for DllRegisterServer, with one template serving
 * the 32-bit and 64-bit layouts. Registration then loads the libraries so found, one at a time in
 * path order, and counts the calls that succeed. No state is kept between calls, so a second call
 * reads the folder again.
 */
#include "com/ServerFolder.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "com/Activation.h"
#include "win32/Module.h"
#include "win32/Path.h"

namespace com {
namespace {

// The ELF layouts of one word size.
template <class Ehdr, class Shdr, class Sym>
struct ElfLayout {
  using Header = Ehdr;
  using Section = Shdr;
  using Symbol = Sym;
};
using Elf32 = ElfLayout<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>;
using Elf64 = ElfLayout<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>;

// Copies instead of casting the pointer, since a structure in the image need not be aligned for
// its type. The offset is subtracted from the size, not added to sizeof(T), so a huge offset
// cannot wrap around and pass.
template <class T>
bool ReadAt(const std::vector<char>& image, uint64_t offset, T& value) {
  if (offset > image.size() || image.size() - offset < sizeof(T)) return false;
  std::memcpy(&value, image.data() + offset, sizeof(T));
  return true;
}

// Looks through the dynamic symbol table for a defined function of that
// name. Every offset is checked against the file: a damaged or foreign file
// answers false, never reads outside it.
template <class Layout>
bool ExportsSymbol(const std::vector<char>& image, const char* symbol) {
  typename Layout::Header header;
  if (!ReadAt(image, 0, header) || header.e_type != ET_DYN) return false;
  // The section table is stepped through by the size of this layout's entry, so a file that states
  // another size is refused.
  if (header.e_shentsize != sizeof(typename Layout::Section)) return false;
  for (uint64_t i = 0; i < header.e_shnum; ++i) {
    typename Layout::Section table;
    if (!ReadAt(image, header.e_shoff + i * sizeof table, table) || table.sh_type != SHT_DYNSYM) continue;
    typename Layout::Section names;
    // For a symbol table, sh_link is the index of the string table section that holds its names.
    if (!ReadAt(image, header.e_shoff + uint64_t{table.sh_link} * sizeof names, names)) return false;
    if (names.sh_offset > image.size() || image.size() - names.sh_offset < names.sh_size) return false;
    const size_t length = std::strlen(symbol);
    for (uint64_t at = table.sh_offset; at + sizeof(typename Layout::Symbol) <= table.sh_offset + table.sh_size;
         at += sizeof(typename Layout::Symbol)) {
      typename Layout::Symbol entry;
      if (!ReadAt(image, at, entry)) return false;
      if (entry.st_shndx == SHN_UNDEF || ELF32_ST_TYPE(entry.st_info) != STT_FUNC) continue;
      // Leaves room for the terminator, which is compared along with the name so that
      // DllRegisterServerEx does not match DllRegisterServer.
      if (entry.st_name + length >= names.sh_size) continue;
      const char* name = image.data() + names.sh_offset + entry.st_name;
      if (std::memcmp(name, symbol, length + 1) == 0) return true;
    }
  }
  return false;
}

bool IsSharedLibraryName(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  // Takes names such as libfoo.so and libfoo.so.2, but not a file called just .so.
  return name.size() > 3 && (name.ends_with(".so") || name.find(".so.") != std::string::npos);
}

// One sized read: a libraries folder holds files of many megabytes, and a
// byte-wise stream copy of each is slow wherever the stream's templates are
// not the optimised ones (a sanitizer build of a caller supplies its own).
std::vector<char> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return {};
  const std::streamoff size = file.tellg();
  // An empty or unreadable file answers an empty image, which LibraryExports refuses by its size.
  if (size <= 0 || !file.seekg(0)) return {};
  std::vector<char> image(static_cast<size_t>(size));
  if (!file.read(image.data(), size)) return {};
  return image;
}

}  // namespace

bool LibraryExports(const std::string& path, const char* symbol) {
  const std::vector<char> image = ReadWholeFile(path);
  if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0) return false;
  switch (image[EI_CLASS]) {
    case ELFCLASS32: return ExportsSymbol<Elf32>(image, symbol);
    case ELFCLASS64: return ExportsSymbol<Elf64>(image, symbol);
    default: return false;
  }
}

std::vector<std::u16string> FindServerLibraries(const std::u16string& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> candidates;
  for (const auto& entry : std::filesystem::directory_iterator(win32::NativePath(folder), error)) {
    if (entry.is_regular_file(error) && IsSharedLibraryName(entry.path())) candidates.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives the same registration order for the same files.
  std::sort(candidates.begin(), candidates.end());
  std::vector<std::u16string> servers;
  for (const auto& candidate : candidates)
    if (LibraryExports(candidate.string(), "DllRegisterServer")) servers.push_back(win32::WindowsPath(candidate.string()));
  return servers;
}

int RegisterFolderServers(const std::u16string& folder) {
  int registered = 0;
  for (const std::u16string& library : FindServerLibraries(folder)) {
    HMODULE module = LoadLibrary(library.c_str());
    if (module == nullptr) continue;
    const auto registerServer = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, "DllRegisterServer"));
    if (registerServer != nullptr && SUCCEEDED(registerServer())) ++registered;
    // The library is loaded for this one call, so its reference is given back whether or not
    // registration succeeded.
    FreeLibrary(module);
  }
  return registered;
}

}  // namespace com
