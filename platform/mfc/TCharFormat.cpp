// The printf engine behind CString::Format and _stprintf_s.
//
// Numbers are rendered by the C library's snprintf from a narrow directive
// rebuilt with explicit width and precision; text, characters and pointers
// are rendered here, because their argument types follow the Windows
// Unicode rules rather than the C library's.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "mfc/TCharHelpers.h"

namespace mfc {
namespace {

using Kind = FormatValue::Kind;

// What the directive tells a va_list reader to take off the list.
enum class Slot { Int, Int64, Real, Pointer };

// The renderers pull their arguments through Next in format order, so one parser serves both typed
// value arrays and raw va_lists. The slot tells a va_list which type to read next.
class ArgSource {
 public:
  virtual ~ArgSource() = default;
  virtual FormatValue Next(Slot slot) = 0;
};

// The values carry their own kind, so the slot is ignored and the renderers convert through AsBits
// or AsReal. Running past the end yields a default FormatValue instead of reading beyond the span.
class ValueSource : public ArgSource {
 public:
  explicit ValueSource(std::span<const FormatValue> values) : values_(values) {}
  FormatValue Next(Slot) override { return next_ < values_.size() ? values_[next_++] : FormatValue{}; }

 private:
  std::span<const FormatValue> values_;
  size_t next_ = 0;
};

// Reads from its own va_copy, which leaves the caller's list where it was and must be closed by
// exactly one va_end; hence no copying of the object. A raw list carries no types, so a slot that
// differs from what was passed misreads that argument and can misplace those after it.
class VaSource : public ArgSource {
 public:
  explicit VaSource(va_list args) { va_copy(args_, args); }
  ~VaSource() override { va_end(args_); }
  VaSource(const VaSource&) = delete;
  VaSource& operator=(const VaSource&) = delete;

  FormatValue Next(Slot slot) override {
    FormatValue v;
    switch (slot) {
      case Slot::Int:
        v.kind = Kind::Signed;
        v.i = va_arg(args_, int);
        break;
      case Slot::Int64:
        v.kind = Kind::Signed;
        v.i = va_arg(args_, long long);
        break;
      case Slot::Real:
        v.kind = Kind::Real;
        v.d = va_arg(args_, double);
        break;
      case Slot::Pointer:
        v.kind = Kind::Pointer;
        v.p = va_arg(args_, const void*);
        break;
    }
    return v;
  }

 private:
  va_list args_;
};

// Integer view of an argument. A real goes through int64_t first, because casting a negative
// double straight to an unsigned type is undefined: -2.9 becomes -2 in two's complement.
uint64_t AsBits(const FormatValue& v) {
  switch (v.kind) {
    case Kind::Real:
      return static_cast<uint64_t>(static_cast<int64_t>(v.d));
    case Kind::Pointer:
    case Kind::WideText:
    case Kind::NarrowText:
      return reinterpret_cast<uintptr_t>(v.p);
    default:
      return v.u;
  }
}

// Lets a value array pass an integer to a real directive, so 3 under %f prints 3.000000. Pointers
// and text count as 0.0.
double AsReal(const FormatValue& v) {
  switch (v.kind) {
    case Kind::Real:
      return v.d;
    case Kind::Signed:
      return static_cast<double>(v.i);
    case Kind::Unsigned:
      return static_cast<double>(v.u);
    default:
      return 0.0;
  }
}

struct Directive {
  std::string flags;
  // -1 stands for "not given" here and in precision, which differs from 0: "%.0f" prints no
  // decimals, while "%f" keeps the default six.
  int width = -1;
  int precision = -1;
  int bits = 32;          // integer size asked for
  bool narrow = false;    // h, S, C: narrow text or character
  bool wide = false;      // l, w: wide text or character
  char16_t conversion = 0;

  bool LeftAlign() const { return flags.find('-') != std::string::npos; }
  bool ZeroPad() const { return flags.find('0') != std::string::npos; }
};

class Formatter {
 public:
  Formatter(LPCTSTR format, ArgSource& args) : p_(format), args_(args) {}

  std::u16string Run() {
    if (p_ == nullptr) return out_;
    while (*p_ != 0) {
      if (*p_ != u'%') {
        out_ += *p_++;
        continue;
      }
      // The start is kept so that a rejected directive such as "%y" reappears unchanged. Arguments
      // already taken by a '*' in it stay consumed.
      const LPCTSTR start = p_++;
      if (!Directive1(start)) out_.append(start, p_);
    }
    return out_;
  }

 private:
  // Parses and renders one directive; false when it is malformed, in which
  // case the caller copies it through as text.
  bool Directive1(LPCTSTR start) {
    Directive d;
    // Flags must come before the width: in "%05d" the 0 is then a flag and only the 5 is the
    // width.
    ParseFlags(d);
    d.width = ParseWidth(d);
    if (*p_ == u'.') {
      ++p_;
      d.precision = ParsePrecision();
    }
    ParseSize(d);
    // The format ended inside a directive, as in "50%". p_ has to stay on the terminator, or the
    // loop in Run would step over it.
    if (*p_ == 0) return false;
    d.conversion = *p_++;
    return Render(d);
  }

  void ParseFlags(Directive& d) {
    while (*p_ == u'-' || *p_ == u'+' || *p_ == u' ' || *p_ == u'#' || *p_ == u'0') d.flags += static_cast<char>(*p_++);
  }

  // Digits, or '*' taking an int argument; a negative width from the
  // argument means left alignment.
  int ParseWidth(Directive& d) {
    if (*p_ != u'*') return _istdigit(*p_) ? ParseDigits() : -1;
    ++p_;
    const int value = NextInt();
    if (value >= 0) return value;
    // An argument of -8 acts like "%-8": the flag is added and the width becomes 8.
    d.flags += '-';
    return -value;
  }

  // After the '.': digits (none means 0), or '*' whose negative value means
  // no precision at all.
  int ParsePrecision() {
    if (*p_ != u'*') return ParseDigits();
    ++p_;
    return std::max(NextInt(), -1);
  }

  int ParseDigits() {
    int value = 0;
    while (_istdigit(*p_)) value = value * 10 + (*p_++ - u'0');
    return value;
  }

  // AsBits returns 64 unsigned bits; the cast back to int restores the sign that ParseWidth and
  // ParsePrecision test.
  int NextInt() { return static_cast<int>(AsBits(args_.Next(Slot::Int))); }

  // The conversion letter is not known yet, so h and l record both an integer size and a text
  // width. One h gives 16 bits and a second gives 8; one l keeps 32, the size of a Windows long,
  // and a second gives 64.
  void ParseSize(Directive& d) {
    for (;;) {
      switch (*p_) {
        case u'h':
          d.narrow = true;
          d.bits = (d.bits == 16) ? 8 : 16;
          ++p_;
          continue;
        case u'l':
          if (d.wide) {
            d.bits = 64;
          }
          d.wide = true;
          ++p_;
          continue;
        case u'w':
          d.wide = true;
          ++p_;
          continue;
        case u'L':
        case u'j':
        case u'z':
        case u't':
          d.bits = 64;
          ++p_;
          continue;
        case u'I':
          ParseISize(d);
          continue;
        default:
          return;
      }
    }
  }

  void ParseISize(Directive& d) {
    ++p_;
    if (p_[0] == u'6' && p_[1] == u'4') {
      d.bits = 64;
      p_ += 2;
    } else if (p_[0] == u'3' && p_[1] == u'2') {
      d.bits = 32;
      p_ += 2;
    } else {
      d.bits = 8 * sizeof(void*);
    }
  }

  bool Render(Directive& d) {
    switch (d.conversion) {
      case u'%':
        out_ += u'%';
        return true;
      case u'd':
      case u'i':
        RenderInteger(d, true);
        return true;
      case u'u':
      case u'o':
      case u'x':
      case u'X':
        RenderInteger(d, false);
        return true;
      case u'e':
      case u'E':
      case u'f':
      case u'F':
      case u'g':
      case u'G':
      case u'a':
      case u'A':
        RenderReal(d);
        return true;
      case u'C':
        d.narrow = true;
        [[fallthrough]];
      case u'c':
        RenderChar(d);
        return true;
      case u'S':
        // Plain %S is narrow, the opposite of %s; an l or w before it makes it wide again.
        d.narrow = !d.wide;
        [[fallthrough]];
      case u's':
        RenderText(d);
        return true;
      case u'p':
        RenderPointer(d);
        return true;
      case u'n':
        args_.Next(Slot::Pointer);  // never written: the count is of no use to anyone here
        return true;
      default:
        return false;
    }
  }

  void RenderInteger(const Directive& d, bool isSigned) {
    uint64_t bits = AsBits(args_.Next(d.bits == 64 ? Slot::Int64 : Slot::Int));
    if (d.bits < 64) {
      // Moves the wanted bits to the top and back down, which drops the rest and extends the sign
      // if asked. For 65535 with 16 bits the shift is 48: %hd gives -1 and %hu gives 65535.
      const unsigned shift = 64 - d.bits;
      bits = isSigned ? static_cast<uint64_t>(static_cast<int64_t>(bits << shift) >> shift) : (bits << shift) >> shift;
    }
    const std::string spec = NarrowSpec(d, "ll");
    if (isSigned) {
      AppendPrintf(spec.c_str(), static_cast<long long>(bits));
    } else {
      AppendPrintf(spec.c_str(), static_cast<unsigned long long>(bits));
    }
  }

  void RenderReal(const Directive& d) {
    const double value = AsReal(args_.Next(Slot::Real));
    AppendPrintf(NarrowSpec(d, "").c_str(), value);
  }

  void RenderChar(const Directive& d) {
    const auto code = static_cast<uint32_t>(AsBits(args_.Next(Slot::Int)));
    if (d.narrow) {
      const char byte = static_cast<char>(code);
      Pad(d, AnsiToText(std::string_view(&byte, 1)));
    } else {
      Pad(d, std::u16string(1, static_cast<char16_t>(code)));
    }
  }

  void RenderText(const Directive& d) {
    FormatValue v = args_.Next(Slot::Pointer);
    // A number passed for a text directive is no address, so it is shown as "(null)" rather than
    // followed.
    if (v.kind != Kind::Pointer && v.kind != Kind::WideText && v.kind != Kind::NarrowText) v.p = nullptr;
    // A value that knows its text kind overrides the directive; h and S decide only for a bare
    // pointer.
    const bool narrow = v.kind == Kind::NarrowText || (d.narrow && v.kind != Kind::WideText);
    std::u16string text;
    if (v.p == nullptr) {
      text = u"(null)";
    } else if (narrow) {
      // With a precision the text need not be terminated: "%.4hs" looks at no more than 4 bytes.
      const size_t limit = d.precision < 0 ? std::strlen(v.s) : strnlen(v.s, d.precision);
      text = AnsiToText(std::string_view(v.s, limit));
    } else {
      text = d.precision < 0 ? std::u16string(v.ws) : std::u16string(v.ws, _tcsnlen(v.ws, d.precision));
    }
    // Applies to the placeholder too, so "%.3s" of a null pointer prints "(nu".
    if (d.precision >= 0 && text.size() > static_cast<size_t>(d.precision)) text.resize(d.precision);
    Pad(d, text);
  }

  // Writes upper case hex zero-filled to the full pointer size, 16 digits in a 64-bit build. Only
  // '-' is kept for the padding, so a wider field is filled with blanks even under a 0 flag.
  void RenderPointer(const Directive& d) {
    const uint64_t bits = AsBits(args_.Next(Slot::Pointer));
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                  static_cast<unsigned long long>(bits));
    Directive padding = d;
    padding.flags.clear();
    if (d.LeftAlign()) padding.flags = "-";
    Pad(padding, std::u16string(digits, digits + std::strlen(digits)));
  }

  // The width counts UTF-16 units and is a minimum, so longer text goes out uncut. '-' takes
  // precedence over '0'.
  void Pad(const Directive& d, std::u16string_view text) {
    const size_t width = d.width < 0 ? 0 : static_cast<size_t>(d.width);
    const size_t fill = width > text.size() ? width - text.size() : 0;
    if (d.LeftAlign()) {
      out_ += text;
      out_.append(fill, u' ');
      return;
    }
    out_.append(fill, d.ZeroPad() ? u'0' : u' ');
    out_ += text;
  }

  // Any '*' has been resolved to a number by now, so snprintf needs just the value: "%-*d" with 6
  // becomes "%-6lld". Integers use "ll" because RenderInteger has already widened them.
  static std::string NarrowSpec(const Directive& d, const char* length) {
    std::string spec = "%" + d.flags;
    if (d.width >= 0) spec += std::to_string(d.width);
    if (d.precision >= 0) spec += "." + std::to_string(d.precision);
    spec += length;
    spec += static_cast<char>(d.conversion);
    return spec;
  }

  // snprintf returns the length it needed even when it had to cut, so 128 or more triggers a
  // second pass into a buffer with one extra byte for the terminator. A negative result appends
  // nothing.
  template <class T>
  void AppendPrintf(const char* spec, T value) {
    char small[128];
    int length = std::snprintf(small, sizeof small, spec, value);
    if (length < 0) return;
    if (static_cast<size_t>(length) < sizeof small) {
      out_.append(small, small + length);
      return;
    }
    std::vector<char> large(length + 1);
    std::snprintf(large.data(), large.size(), spec, value);
    out_.append(large.data(), large.data() + length);
  }

  LPCTSTR p_;
  ArgSource& args_;
  std::u16string out_;
};

}  // namespace

std::u16string FormatValues(LPCTSTR format, std::span<const FormatValue> args) {
  // The Formatter keeps only a reference, so the source has to be a local that outlives Run.
  ValueSource source(args);
  return Formatter(format, source).Run();
}

std::u16string FormatVa(LPCTSTR format, va_list args) {
  VaSource source(args);
  return Formatter(format, source).Run();
}

}  // namespace mfc
