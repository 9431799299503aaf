/*
 * Registers a loader for a module that turns picture numbers into the bytes of files, read anew on
 * each request that reaches it.
 */
#include "gdi/ImageFiles.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "gdi/Gdi.h"
#include "win32/Path.h"

namespace gdi {
namespace {

std::optional<std::vector<BYTE>> ReadPicture(const std::u16string& path) {
  std::ifstream file(win32::NativePath(path), std::ios::binary);
  if (!file) return std::nullopt;
  // An empty file gives an empty vector, not nullopt. LoadImage takes that as an answer, stops
  // asking other loaders and returns null.
  return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

void ServeImageFiles(HINSTANCE module, std::map<UINT, std::u16string> files) {
  SetModuleImageResourceLoader(module, [files = std::move(files)](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
    // Pictures asked for by a string name are left to other loaders.
    if (!IS_INTRESOURCE(name)) return std::nullopt;
    // A numbered resource carries its number in the pointer value itself.
    const auto file = files.find(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
    if (file == files.end()) return std::nullopt;
    return ReadPicture(file->second);
  });
}

void ServeProgramIcons(HINSTANCE module, const std::u16string& folder, const std::u16string& name) {
  const std::u16string resources = folder + u"\\Resources\\" + name;
  ServeImageFiles(module, {{kProgramIcon, resources + u".bmp"}, {kProgramSmallIcon, resources + u"Small.bmp"}});
}

}  // namespace gdi
