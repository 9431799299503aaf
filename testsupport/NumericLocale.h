// The C library's numeric locale of one test, put back as it was after it.
// The programs run with the user's LC_NUMERIC, whose decimal point may be a
// comma; a test sets one to show what the user's files and texts get.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

class NumericLocale {
 public:
  explicit NumericLocale(const char* name) : kept_(std::setlocale(LC_NUMERIC, nullptr)) {
    EXPECT_NE(std::setlocale(LC_NUMERIC, name), nullptr) << name << " is not installed: run scripts/install-deps";
  }
  NumericLocale(const NumericLocale&) = delete;
  NumericLocale& operator=(const NumericLocale&) = delete;
  ~NumericLocale() { std::setlocale(LC_NUMERIC, kept_.c_str()); }

 private:
  std::string kept_;
};
