// One stored value as the engine hands it over, before it is typed by its
// column: NULL, an integer, a real, a text or a byte string.
//
// The value is kept in a tagged union: rows are copied, moved and dropped
// cell by cell on every row read and written, and for NULLs and numbers
// (most cells) each of those is a test of the tag and a plain copy. Reading
// a value of another kind throws std::bad_variant_access.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ado {

using Blob = std::vector<uint8_t>;

class Cell {
 public:
  Cell() noexcept {}
  explicit Cell(int64_t v) noexcept : kind_(Kind::Integer), integer_(v) {}
  explicit Cell(double v) noexcept : kind_(Kind::Real), real_(v) {}
  explicit Cell(std::u16string v) noexcept : kind_(Kind::Text) { new (&text_) std::u16string(std::move(v)); }
  explicit Cell(Blob v) noexcept : kind_(Kind::Blob) { new (&bytes_) Blob(std::move(v)); }
  Cell(const Cell& other) : kind_(other.kind_) {
    if (OwnsMemory()) CopyOwned(other);
    else CopyPlain(other);
  }
  // The cell moved from keeps its kind, with an empty text or byte string.
  Cell(Cell&& other) noexcept : kind_(other.kind_) {
    if (OwnsMemory()) MoveOwned(other);
    else CopyPlain(other);
  }
  Cell& operator=(const Cell& other) {
    if (this == &other) return *this;
    if (!OwnsMemory() && !other.OwnsMemory()) return AssignPlain(other);
    Cell copy(other);  // made first: a failed copy leaves this cell as it was
    return *this = std::move(copy);
  }
  Cell& operator=(Cell&& other) noexcept {
    if (this == &other) return *this;
    if (!OwnsMemory() && !other.OwnsMemory()) return AssignPlain(other);
    Release();
    kind_ = other.kind_;
    if (OwnsMemory()) MoveOwned(other);
    else CopyPlain(other);
    return *this;
  }
  ~Cell() { Release(); }

  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsInteger() const { return kind_ == Kind::Integer; }
  bool IsReal() const { return kind_ == Kind::Real; }
  bool IsText() const { return kind_ == Kind::Text; }
  bool IsBlob() const { return kind_ == Kind::Blob; }
  bool IsNumber() const { return IsInteger() || IsReal(); }

  int64_t Integer() const {
    Expect(Kind::Integer);
    return integer_;
  }
  double Real() const {
    Expect(Kind::Real);
    return real_;
  }
  const std::u16string& Text() const {
    Expect(Kind::Text);
    return text_;
  }
  const Blob& Bytes() const {
    Expect(Kind::Blob);
    return bytes_;
  }
  // An integer or a real as a double (callers check IsNumber first).
  double Number() const { return IsInteger() ? static_cast<double>(Integer()) : Real(); }

  bool operator==(const Cell& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
      case Kind::Integer: return integer_ == other.integer_;
      case Kind::Real: return real_ == other.real_;
      case Kind::Text: return text_ == other.text_;
      case Kind::Blob: return bytes_ == other.bytes_;
      default: return true;
    }
  }

 private:
  enum class Kind : uint8_t { Null, Integer, Real, Text, Blob };

  void Expect(Kind kind) const {
    if (kind_ != kind) throw std::bad_variant_access();
  }
  bool OwnsMemory() const { return kind_ >= Kind::Text; }
  // The number's bytes, whichever it is (and meaningless bytes of a NULL).
  void CopyPlain(const Cell& other) noexcept { std::memcpy(&integer_, &other.integer_, sizeof integer_); }
  Cell& AssignPlain(const Cell& other) noexcept {
    kind_ = other.kind_;
    CopyPlain(other);
    return *this;
  }
  // The text or bytes, into a cell whose kind is set and which holds nothing.
  void CopyOwned(const Cell& other) {
    if (IsText()) new (&text_) std::u16string(other.text_);
    else new (&bytes_) Blob(other.bytes_);
  }
  void MoveOwned(Cell& other) noexcept {
    if (IsText()) new (&text_) std::u16string(std::move(other.text_));
    else new (&bytes_) Blob(std::move(other.bytes_));
  }
  void Release() noexcept {
    if (OwnsMemory()) ReleaseOwned();
  }
  void ReleaseOwned() noexcept {
    if (IsText()) text_.~basic_string();
    else bytes_.~Blob();
    kind_ = Kind::Null;
  }

  Kind kind_ = Kind::Null;
  union {
    int64_t integer_;
    double real_;
    std::u16string text_;
    Blob bytes_;
  };
};

}  // namespace ado
