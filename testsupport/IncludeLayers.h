// The folders' one-way order as the sources and the build keep it: which
// include of a code folder names a folder above it, and which target of a
// code folder links a target of a folder above it. A change to a low folder
// then rebuilds only what sits above it, and no folder can tie the whole
// tree into one loop.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

struct UpwardInclude {
  std::string file;     // relative to the tree's root
  std::string include;  // as the source spells it
  bool operator==(const UpwardInclude&) const = default;
};

// The folder names of an order file, bottom first: one a line, '#' starts a
// comment line.
inline std::vector<std::string> ReadFolderLayers(const std::filesystem::path& file) {
  std::vector<std::string> order;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }), line.end());
    if (!line.empty() && line[0] != '#') order.push_back(line);
  }
  return order;
}

namespace include_layers {

// Subfolders whose sources may include anything.
inline bool IsFreeFolder(const std::filesystem::path& name) {
  return name == "tests" || name == "bench" || name == "fuzz" || name == "testsupport";
}

inline bool IsSource(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".c";
}

// The top folder an include names: its first component, or for a relative
// include ("../x/y.h") the top folder of the file it reaches.
inline std::string IncludedFolder(const std::filesystem::path& root, const std::filesystem::path& source,
                                  const std::string& include) {
  if (include.rfind("../", 0) == 0 || include.rfind("./", 0) == 0) {
    const auto reached = (source.parent_path() / include).lexically_normal().lexically_relative(root);
    return reached.empty() ? std::string() : reached.begin()->string();
  }
  const auto slash = include.find('/');
  return slash == std::string::npos ? std::string() : include.substr(0, slash);
}

}  // namespace include_layers

// Every quoted include of the order's folders (their free subfolders apart)
// that names a folder above the includer's own, in file order.
inline std::vector<UpwardInclude> FindUpwardIncludes(const std::filesystem::path& root,
                                                     const std::vector<std::string>& order) {
  namespace fs = std::filesystem;
  const auto rank = [&](const std::string& folder) { return std::find(order.begin(), order.end(), folder) - order.begin(); };
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<UpwardInclude> found;
  for (const std::string& folder : order) {
    const fs::path top = root / folder;
    if (!fs::is_directory(top)) continue;
    std::vector<fs::path> sources;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && include_layers::IsFreeFolder(it->path().filename())) {
        it.disable_recursion_pending();
      } else if (it->is_regular_file() && include_layers::IsSource(it->path())) {
        sources.push_back(it->path());
      }
    }
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) {
      std::ifstream in(source);
      std::smatch match;
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, match, kInclude)) continue;
        const std::string target = include_layers::IncludedFolder(root, source, match[1]);
        if (rank(target) < static_cast<std::ptrdiff_t>(order.size()) && rank(target) > rank(folder))
          found.push_back({source.lexically_relative(root).generic_string(), match[1]});
      }
    }
  }
  return found;
}

// A target of the build as the build lists it (one a line: name, its
// folder, FREE or CODE, its links joined by ';', tab-separated).
struct TargetLinks {
  std::string name;
  std::string folder;  // where its CMakeLists stands, relative to the root
  bool free = false;   // all its sources lie in a folder that may use anything
  std::vector<std::string> links;
};

struct UpwardLink {
  std::string target;
  std::string link;
  bool operator==(const UpwardLink&) const = default;
};

inline std::vector<TargetLinks> ReadTargetLinks(const std::filesystem::path& file) {
  std::vector<TargetLinks> targets;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    TargetLinks target;
    std::string kind, links;
    if (!std::getline(fields, target.name, '\t') || !std::getline(fields, target.folder, '\t') ||
        !std::getline(fields, kind, '\t'))
      continue;
    std::getline(fields, links);
    target.free = kind == "FREE";
    std::istringstream names(links);
    for (std::string name; std::getline(names, name, ';');)
      if (!name.empty()) target.links.push_back(name);
    targets.push_back(std::move(target));
  }
  return targets;
}

// Every link of a code target to a target whose folder stands above the
// code target's own, in list order. Links to targets outside the list
// (the system's libraries) and to folders outside the order pass.
inline std::vector<UpwardLink> FindUpwardLinks(const std::vector<TargetLinks>& targets,
                                               const std::vector<std::string>& order) {
  const auto rank = [&](const std::string& folder) {
    const std::string top = folder.substr(0, folder.find('/'));
    return std::find(order.begin(), order.end(), top) - order.begin();
  };
  std::map<std::string, std::string> folderOf;
  for (const TargetLinks& target : targets) folderOf[target.name] = target.folder;
  std::vector<UpwardLink> found;
  for (const TargetLinks& target : targets) {
    if (target.free) continue;
    for (const std::string& link : target.links) {
      const auto linked = folderOf.find(link);
      if (linked == folderOf.end()) continue;
      const auto linkedRank = rank(linked->second);
      if (linkedRank < static_cast<std::ptrdiff_t>(order.size()) && linkedRank > rank(target.folder))
        found.push_back({target.name, link});
    }
  }
  return found;
}
