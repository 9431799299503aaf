// A stand-in for the upgrade utilities. Started as "<folder>/<Utility> <file>"
// it honours their contract: it creates (or empties) its log in the data
// root and writes into it only when something fails. What it does is told by
// files beside the data file, so a test can script each utility:
//   <data root>/<Utility>.fail     the log gets a line (the upgrade failed)
//   <data root>/<Utility>.nolog    no log is written at all
//   <data root>/<Utility>.exit     the process ends with code 3
// Every run appends "<Utility> <argument count> <file>" to
// <data root>/menders.txt, so tests see which utilities ran and on what.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string LogNameOf(const std::string& utility) {
  if (utility == "ChansetMender") return "channels.log";
  if (utility == "ScreenMender") return "screens.log";
  if (utility == "ScriptMender") return "scripts.log";
  if (utility == "PresetMender") return "presets.log";
  if (utility == "SessionScriptMender") return "session_script.log";
  if (utility == "SessionMender") return "SessionSettings.log";
  if (utility == "SettingsMender") return "settings.log";
  return "versions.log";
}

}  // namespace

int main(int argc, char** argv) {
  const char* root = std::getenv("AURELON_TEST_DATA_ROOT");
  if (root == nullptr) return 2;
  const fs::path dataRoot(root);
  std::string utility = argv[0];
  if (const auto slash = utility.find_last_of("/\\"); slash != std::string::npos) utility.erase(0, slash + 1);
  if (const auto dot = utility.find('.'); dot != std::string::npos) utility.resize(dot);
  const std::string file = argc > 1 ? argv[1] : "";
  std::ofstream(dataRoot / "menders.txt", std::ios::app) << utility << ' ' << argc - 1 << ' ' << file << '\n';
  if (fs::exists(dataRoot / (utility + ".exit"))) return 3;
  if (fs::exists(dataRoot / (utility + ".nolog"))) return 0;
  std::ofstream log(dataRoot / LogNameOf(utility), std::ios::trunc);
  if (fs::exists(dataRoot / (utility + ".fail"))) log << "Cannot update " << file << '\n';
  return 0;
}
