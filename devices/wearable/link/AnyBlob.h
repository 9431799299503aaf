// An owned byte buffer: an encoded frame or a received payload.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace QZR::Utils {

template <typename T>
class AnyBlob {
 public:
  AnyBlob() = default;
  virtual ~AnyBlob() = default;

  // Frees the current data, allocates length elements and copies them from
  // source when one is given; false (and no data) when allocation fails.
  bool allocate(const T* source, int32_t length) {
    data_.reset();
    length_ = 0;
    if (length < 0) return false;
    data_.reset(new (std::nothrow) T[static_cast<size_t>(length) + 1]);
    if (!data_) return false;
    if (source != nullptr && length > 0) std::copy(source, source + length, data_.get());
    length_ = length;
    return true;
  }
  // The encoder allocates the worst case and then tells what it wrote.
  void setLength(int32_t length) { length_ = length; }

  int32_t length() const { return length_; }
  const T* data() const { return data_.get(); }
  T* data() { return data_.get(); }

  // The bytes as text, every zero byte left out.
  std::string toText() const {
    std::string text;
    text.reserve(static_cast<size_t>(length_));
    for (int32_t i = 0; i < length_; ++i)
      if (data_[i] != 0) text.push_back(static_cast<char>(data_[i]));
    return text;
  }

 private:
  int32_t length_ = 0;
  std::unique_ptr<T[]> data_;
};

}  // namespace QZR::Utils
