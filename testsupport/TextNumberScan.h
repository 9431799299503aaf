// Which numbered texts a program's code asks its language library for.
//
// A program loads its texts through a few functions ("loaders": the
// number is an argument). The scan reads the program's sources as a reader
// would: every call of a loader, and of every function that hands one of
// its parameters on to a loader (found by the scan itself, to any depth:
// message helpers, menu and dialog text setters, constructors that keep the
// number for later), and works out the numbers each call can pass:
// literals, named constants, both arms of a choice, the rows of a table
// the call walks, a struct's field wherever the struct is written out, what
// a function returns, the counter of a loop with fixed bounds. What it
// cannot work out (a number computed at run time) it leaves out.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SourceTree.h"

namespace textscan {

struct Program {
  std::string name;
  std::vector<std::string> folders;  // its sources, relative to the tree's root
  std::vector<std::string> loaders;  // functions whose first argument is a text number
};

// Where a number was first seen.
struct Use {
  std::string file;
  int line;
  std::string call;  // the loader or helper called
};

// Every number the program's sources pass to its loaders.
std::map<int, Use> TextNumbers(const source::Tree& tree, const Program& program);

// The numbers of a language table: lines "number<TAB>text", '#' comments.
std::set<int> TableNumbers(const std::filesystem::path& table);

}  // namespace textscan
