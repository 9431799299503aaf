// The exception of a text that is not a name of its enumeration.
#pragma once

#include <stdexcept>

namespace QZR {

class qzr_exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace QZR
