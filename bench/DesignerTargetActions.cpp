// A target description of 64 actions (each with its ID, description and
// transfer mode) read as the designer's connection settings read it (the
// suite's check, the text in either form, the actions taken), set beside a
// bare libxml2 parse of the same file walking the same elements.
// The floor keeps the texts as libxml2 gives them (UTF-8), where the settings
// make them the program's UTF-16.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SideBySide.h"
#include "datafiles/ProgramTexts.h"
#include "instruments/ConnectionTargetFile.h"
#include "win32/Path.h"

namespace {

namespace fs = std::filesystem;

constexpr int kActions = 64;

class TargetFolder {
 public:
  TargetFolder() {
    std::string pattern = (fs::temp_directory_path() / "target-actions-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ / "Externals");
    std::string text = "<?xml version=\"1.0\"?><Target><Path>Player.exe</Path><Snapshot>Player.bmp</Snapshot>";
    for (int i = 0; i < kActions; ++i)
      text += "<Action><ID>" + std::to_string(i) + "</ID><Description>Action number " + std::to_string(i) +
              " of the player</Description><TransferMode>" + std::to_string(i % 4) + "</TransferMode></Action>";
    text += "</Target>";
    std::ofstream(root_ / "Externals" / "Target.xml", std::ios::binary) << text;
    g_strDataRoot = CString(std::u16string_view(win32::WindowsPath(root_.string())));
  }
  ~TargetFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  TargetFolder(const TargetFolder&) = delete;
  TargetFolder& operator=(const TargetFolder&) = delete;
  std::string File() const { return (root_ / "Externals" / "Target.xml").string(); }

 private:
  fs::path root_;
};

std::string ChildText(xmlNodePtr parent, const char* name) {
  for (xmlNodePtr child = parent->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || std::string(reinterpret_cast<const char*>(child->name)) != name) continue;
    xmlChar* content = xmlNodeGetContent(child);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
  }
  return {};
}

void BM_TargetActions(benchmark::State& state) {
  static TargetFolder folder;
  size_t layerActions = 0, bareActions = 0;
  side_by_side::Compare(
      state, [] {},
      [&] {
        ConnectionTargetFile file;
        file.Load(u"Target.xml");
        layerActions = file.Actions().size();
      },
      [&] {
        xmlDocPtr document = xmlReadFile(folder.File().c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
        size_t actions = 0;
        for (xmlNodePtr action = xmlDocGetRootElement(document)->children; action; action = action->next) {
          if (action->type != XML_ELEMENT_NODE || std::string(reinterpret_cast<const char*>(action->name)) != "Action")
            continue;
          const int id = std::atoi(ChildText(action, "ID").c_str());
          const std::string description = ChildText(action, "Description");
          const std::string mode = ChildText(action, "TransferMode");
          if (id >= 0 && id < kActions && !description.empty() && !mode.empty()) ++actions;
        }
        xmlFreeDoc(document);
        bareActions = actions;
      });
  if (layerActions != kActions || bareActions != kActions) state.SkipWithError("not every action was read");
}

}  // namespace

BENCHMARK(BM_TargetActions)->Iterations(200)->Unit(benchmark::kMillisecond);
