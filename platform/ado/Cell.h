// One stored value as the engine hands it over, before it is typed by its
// column: NULL, an integer, a real, a text or a byte string.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ado {

using Blob = std::vector<uint8_t>;

class Cell {
 public:
  Cell() = default;
  explicit Cell(int64_t v) : value_(v) {}
  explicit Cell(double v) : value_(v) {}
  explicit Cell(std::u16string v) : value_(std::move(v)) {}
  explicit Cell(Blob v) : value_(std::move(v)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsInteger() const { return std::holds_alternative<int64_t>(value_); }
  bool IsReal() const { return std::holds_alternative<double>(value_); }
  bool IsText() const { return std::holds_alternative<std::u16string>(value_); }
  bool IsBlob() const { return std::holds_alternative<Blob>(value_); }
  bool IsNumber() const { return IsInteger() || IsReal(); }

  int64_t Integer() const { return std::get<int64_t>(value_); }
  double Real() const { return std::get<double>(value_); }
  const std::u16string& Text() const { return std::get<std::u16string>(value_); }
  const Blob& Bytes() const { return std::get<Blob>(value_); }
  // An integer or a real as a double (callers check IsNumber first).
  double Number() const { return IsInteger() ? static_cast<double>(Integer()) : Real(); }

  bool operator==(const Cell&) const = default;

 private:
  std::variant<std::monostate, int64_t, double, std::u16string, Blob> value_;
};

}  // namespace ado
