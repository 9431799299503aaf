// A stand-in for the screen designer's open-and-save run, for the tests of
// the tools that start it until the designer itself is part of the build.
// It honours the designer's reading of its command line: the screen is the
// text up to the first blank after the first dot, the number follows the
// last blank, the channel-set file name lies in between. It takes a while,
// writes the picture beside the screen in the channel set's folder of the
// data root's Screens folder, and notes the command line it was given in
// "designer-runs.txt" in the data root and, in "designer-arguments.txt",
// each argument as it arrived and its working folder, separated by "|".
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "datafiles/Folders.h"
#include "win32/Path.h"
#include "win32/ProgramStart.h"
#include "win32/Utf.h"

int main(int argc, char** argv) {
  const std::string line = win32::ToUtf8(win32::CommandLineText(argc, argv));
  const size_t dot = line.find('.');
  const size_t screenEnd = dot == std::string::npos ? std::string::npos : line.find(' ', dot);
  const size_t lastBlank = line.rfind(' ');
  if (screenEnd == std::string::npos || lastBlank <= screenEnd) return 2;
  const std::string screen = line.substr(0, screenEnd);
  const std::string channelSet = line.substr(screenEnd + 1, lastBlank - screenEnd - 1);
  TCHAR root[MAX_PATH] = {};
  if (GetCommonDataFolder(MAX_PATH, root) != 1) return 3;
  const std::string dataRoot = win32::NativePath(root);
  std::ofstream(dataRoot + "/designer-runs.txt", std::ios::app) << line << "\n";
  std::ofstream arguments(dataRoot + "/designer-arguments.txt", std::ios::app);
  for (int i = 1; i < argc; ++i) arguments << argv[i] << "|";
  arguments << std::filesystem::current_path().string() << "\n";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string folder = dataRoot + "/Screens/" + channelSet.substr(0, channelSet.size() - 4);
  std::ofstream(win32::NativePath(win32::FromUtf8(folder + "/" + screen.substr(0, screen.size() - 3) + "jpg")))
      << "picture of " << screen;
  return 0;
}
