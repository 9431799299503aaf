// The diagram as an enhanced metafile: the drawing of the window recorded
// as the few records it needs (pens, brushes and fonts, ellipses,
// rectangles, rounded rectangles, 16-bit polylines and polygons, and
// Unicode texts with their character advances), at 96 pixels to the inch.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "charts/DiagramCanvas.h"
#include "win32/Path.h"

namespace charts {
namespace {

// Record types.
enum : uint32_t {
  kHeader = 1, kEof = 14, kSetBkMode = 18, kSetTextAlign = 22, kSetTextColor = 24, kSelectObject = 37, kCreatePen = 38,
  kCreateBrush = 39, kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kRoundRect = 44, kCreateFont = 82,
  kExtTextOut = 84, kPolygon16 = 86, kPolyline16 = 87
};
constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
// Slots in the metafile's handle table. Slot 0 is reserved for the metafile itself, so three
// objects make a table of four, the count written in the header.
constexpr uint32_t kPenHandle = 1, kBrushHandle = 2, kFontHandle = 3, kHandles = 4;
constexpr uint32_t kGraphicsModeCompatible = 1;
constexpr int kLogFontBytes = 92;
// Hundredths of a millimetre in a pixel at 96 dots per inch.
constexpr double kFramePerPixel = 2540.0 / 96;

// A record being written: its type, a size filled in at the end, then the
// fields appended in order.
class Record {
 public:
  // The zero holds the place of the size at byte offset 4, which Finish overwrites once the length
  // is known.
  explicit Record(uint32_t type) { Put(type), Put(uint32_t{0}); }
  template <typename T>
  Record& Put(T value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    data_.insert(data_.end(), bytes, bytes + sizeof value);
    return *this;
  }
  Record& Rect(const RECT& r) { return Put<int32_t>(r.left).Put<int32_t>(r.top).Put<int32_t>(r.right).Put<int32_t>(r.bottom); }
  Record& Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    data_.insert(data_.end(), bytes, bytes + size);
    return *this;
  }
  Record& Align() {
    while (data_.size() % 4) data_.push_back(0);
    return *this;
  }
  size_t Size() const { return data_.size(); }
  // Pads to four bytes, as metafile records require, before taking the size, so that the size
  // covers the padding. The bytes are moved out, which leaves the record spent.
  std::vector<uint8_t> Finish() {
    Align();
    const uint32_t size = static_cast<uint32_t>(data_.size());
    std::memcpy(data_.data() + 4, &size, 4);
    return std::move(data_);
  }

 private:
  std::vector<uint8_t> data_;
};

// Needs at least one point, as the first one seeds the rectangle; AddPoly returns early on an
// empty list.
RECT BoundsOf(const std::vector<POINT>& points) {
  RECT r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const POINT& p : points)
    r = RECT{std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
  return r;
}

// The lines a box text shows in its rectangle: broken at line feeds, and at
// words when the format asks for it; one line for a single-line format.
std::vector<std::u16string> TextLines(const std::u16string& text, LONG width, UINT format, int height) {
  if (format & DT_SINGLELINE) {
    std::u16string line = text;
    std::replace(line.begin(), line.end(), u'\n', u' ');
    return {line};
  }
  std::vector<std::u16string> lines;
  size_t start = 0;
  // The test is <= so that empty text still gives one empty line and a closing line feed gives an
  // empty last one: "a\n" yields "a" and "".
  while (start <= text.size()) {
    const size_t end = std::min(text.find(u'\n', start), text.size());
    std::u16string paragraph = text.substr(start, end - start);
    start = end + 1;
    if (!(format & DT_WORDBREAK)) {
      lines.push_back(paragraph);
      continue;
    }
    std::u16string line;
    size_t word = 0;
    while (word < paragraph.size()) {
      const size_t blank = std::min(paragraph.find(u' ', word), paragraph.size());
      const std::u16string next = paragraph.substr(word, blank - word);
      const std::u16string tried = line.empty() ? next : line + u" " + next;
      // A line is broken only when it already holds something, so a word wider than the rectangle
      // gets a line of its own and is not split.
      if (!line.empty() && DiagramTextExtent(tried, height).cx > width) {
        lines.push_back(line);
        line = next;
      } else {
        line = tried;
      }
      word = blank + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

class EmfCanvas final : public DiagramCanvas {
 public:
  // These modes are recorded once and hold for all later records. Text relies on the top left
  // alignment when it places its lines.
  EmfCanvas() {
    Add(Record(kSetBkMode).Put<uint32_t>(TRANSPARENT));
    Add(Record(kSetTextAlign).Put<uint32_t>(TA_LEFT | TA_TOP));
    Add(Record(kSetTextColor).Put<uint32_t>(RGB(0, 0, 0)));
  }

  void Fill(const RECT& r, COLORREF color) override {
    // A rectangle record leaves out its right and bottom edges, so one is added to each.
    // SaveToMetaFile passes its frame less one: an 800 wide frame arrives as 799 and is recorded
    // as 800.
    Shape(BoxStyle::Rectangle, RECT{r.left, r.top, r.right + 1, r.bottom + 1}, 0, color, color);
  }
  void Shape(BoxStyle style, const RECT& r, int round, COLORREF frame, COLORREF fill) override {
    WithPenAndBrush(frame, &fill, [&] {
      Record shape(style == BoxStyle::Ellipse ? kEllipse : style == BoxStyle::RoundRect ? kRoundRect : kRectangle);
      shape.Rect(r);
      // The corner ellipse's width and height belong to the rounded record alone; the other two
      // shapes end after their rectangle.
      if (style == BoxStyle::RoundRect) shape.Put<int32_t>(round).Put<int32_t>(round);
      Add(std::move(shape), r);
    });
  }
  void Line(const std::vector<POINT>& points, COLORREF color) override {
    WithPenAndBrush(color, nullptr, [&] { AddPoly(kPolyline16, points); });
  }
  void Polygon(const std::vector<POINT>& points, COLORREF frame, COLORREF fill) override {
    WithPenAndBrush(frame, &fill, [&] { AddPoly(kPolygon16, points); });
  }
  void BoxText(const RECT& r, const std::u16string& text, UINT format, int fontHeight) override {
    const std::vector<std::u16string> lines = TextLines(text, r.right - r.left, format, fontHeight);
    const LONG lineHeight = DiagramTextExtent(u"Ag", fontHeight).cy;
    LONG y = r.top;
    // Vertical centring applies to single-line text only, the same rule DrawText follows; broken
    // text starts at the top.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = (r.top + r.bottom - lineHeight) / 2;
    for (const std::u16string& line : lines) {
      LONG x = r.left;
      if (format & DT_CENTER) x = (r.left + r.right - DiagramTextExtent(line, fontHeight).cx) / 2;
      Text(POINT{x, y}, line, 0, fontHeight);
      y += lineHeight;
    }
  }
  void Text(POINT at, const std::u16string& text, int tenths, int fontHeight) override {
    if (text.empty()) return;
    Record font(kCreateFont);
    font.Put(kFontHandle);
    LOGFONT face{};
    // A negative height asks for the height of the characters without the internal leading, as
    // MakeDiagramFont does, so that the measured widths fit the recorded font.
    face.lfHeight = -fontHeight;
    // Both angles are in tenths of a degree and are kept equal, which the compatible graphics mode
    // expects.
    face.lfEscapement = face.lfOrientation = tenths;
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = DEFAULT_CHARSET;
    const std::u16string name = u"Sans";
    std::copy(name.begin(), name.end(), face.lfFaceName);
    font.Put<int32_t>(face.lfHeight).Put<int32_t>(0).Put<int32_t>(face.lfEscapement).Put<int32_t>(face.lfOrientation);
    font.Put<int32_t>(face.lfWeight).Put<uint8_t>(0).Put<uint8_t>(0).Put<uint8_t>(0).Put<uint8_t>(face.lfCharSet);
    font.Put<uint8_t>(0).Put<uint8_t>(0).Put<uint8_t>(0).Put<uint8_t>(0);
    font.Bytes(face.lfFaceName, 64);
    static_assert(4 * 5 + 8 + 64 == kLogFontBytes);
    Add(std::move(font));
    Add(Record(kSelectObject).Put(kFontHandle));
    // The advance of every character, from the widths of the growing text.
    std::vector<int32_t> advances;
    LONG before = 0;
    for (size_t i = 1; i <= text.size(); ++i) {
      const LONG width = DiagramTextExtent(text.substr(0, i), fontHeight).cx;
      // Differences of running widths add up exactly to the width of the whole text: widths 6, 11
      // and 17 give advances 6, 5 and 6.
      advances.push_back(width - before);
      before = width;
    }
    const SIZE size = DiagramTextExtent(text, fontHeight);
    const RECT bounds{at.x, at.y, at.x + size.cx, at.y + size.cy};
    constexpr uint32_t kTextFields = 76;  // the record's fixed part
    // The characters are padded to four bytes so that the advances start aligned: 3 characters
    // take 6 bytes, padded to 8, and the advances begin at 76 + 8 = 84. This sum must agree with
    // the Align call below.
    const uint32_t stringBytes = static_cast<uint32_t>(text.size() * 2 + 3) / 4 * 4;
    Record out(kExtTextOut);
    out.Rect(bounds).Put(kGraphicsModeCompatible).Put(1.0f).Put(1.0f);
    out.Put<int32_t>(at.x).Put<int32_t>(at.y).Put<uint32_t>(static_cast<uint32_t>(text.size())).Put(kTextFields);
    out.Put<uint32_t>(0).Rect(RECT{0, 0, -1, -1}).Put(kTextFields + stringBytes);
    out.Bytes(text.data(), text.size() * 2).Align();
    out.Bytes(advances.data(), advances.size() * 4);
    Add(std::move(out), bounds);
    Add(Record(kDeleteObject).Put(kFontHandle));
  }

  // The whole file: the header with the description, the records, the end.
  std::vector<uint8_t> File(const std::u16string& description, const RECT& frame) {
    // No palette entries, and the record's own length repeated at its end: 8 bytes of type and
    // size plus three fields of 4 make 20.
    Add(Record(kEof).Put<uint32_t>(0).Put<uint32_t>(16).Put<uint32_t>(20));
    constexpr uint32_t kHeaderFields = 88;
    // The closing null is counted in the description's length, so "Flow" is written as 5
    // characters.
    const std::u16string text = description + u'\0';
    Record header(kHeader);
    header.Rect(bounds_);
    header.Rect(RECT{static_cast<LONG>(frame.left * kFramePerPixel), static_cast<LONG>(frame.top * kFramePerPixel),
                     static_cast<LONG>(frame.right * kFramePerPixel), static_cast<LONG>(frame.bottom * kFramePerPixel)});
    // Has to equal what Finish produces, since the file's total size is written before the header
    // is finished. Five characters are 10 bytes, padded to 12, so the header takes 88 + 12 = 100.
    const uint32_t headerSize = kHeaderFields + static_cast<uint32_t>(text.size() * 2 + 3) / 4 * 4;
    header.Put(kSignature).Put<uint32_t>(0x10000).Put<uint32_t>(headerSize + static_cast<uint32_t>(body_.size()));
    // The header is a record too, but it never passes through Add, hence the one more.
    header.Put<uint32_t>(records_ + 1).Put<uint16_t>(kHandles).Put<uint16_t>(0);
    header.Put<uint32_t>(static_cast<uint32_t>(text.size())).Put(kHeaderFields).Put<uint32_t>(0);
    // The reference device in pixels and in millimetres. The two pairs agree with 96 pixels to the
    // inch: 1920 / 96 * 25.4 = 508.
    header.Put<int32_t>(1920).Put<int32_t>(1080).Put<int32_t>(508).Put<int32_t>(286);
    header.Bytes(text.data(), text.size() * 2);
    std::vector<uint8_t> file = header.Finish();
    file.insert(file.end(), body_.begin(), body_.end());
    return file;
  }

 private:
  void Add(Record record, const RECT& drawn) {
    // The first drawn record replaces the bounds, as joining it to the initial zero rectangle
    // would wrongly pull in the origin.
    bounds_ = any_ ? RECT{std::min(bounds_.left, drawn.left), std::min(bounds_.top, drawn.top), std::max(bounds_.right, drawn.right),
                          std::max(bounds_.bottom, drawn.bottom)}
                   : drawn;
    any_ = true;
    Add(std::move(record));
  }
  void Add(Record record) {
    const std::vector<uint8_t> bytes = record.Finish();
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    ++records_;
  }
  void AddPoly(uint32_t type, const std::vector<POINT>& points) {
    if (points.empty()) return;
    const RECT bounds = BoundsOf(points);
    Record poly(type);
    poly.Rect(bounds).Put<uint32_t>(static_cast<uint32_t>(points.size()));
    // The record keeps 16-bit coordinates, so points have to lie between -32768 and 32767.
    for (const POINT& p : points) poly.Put<int16_t>(static_cast<int16_t>(p.x)).Put<int16_t>(static_cast<int16_t>(p.y));
    Add(std::move(poly), bounds);
  }
  // A solid pen and, when given, a solid brush (else a hollow one) around
  // a drawing.
  template <class Draw>
  void WithPenAndBrush(COLORREF pen, const COLORREF* brush, Draw draw) {
    Add(Record(kCreatePen).Put(kPenHandle).Put<uint32_t>(PS_SOLID).Put<int32_t>(1).Put<int32_t>(0).Put<uint32_t>(pen));
    // A brush is created even for plain lines, hollow in that case, so that the select and delete
    // records below are the same for all drawings and both slots are free again for the next one.
    Add(Record(kCreateBrush).Put(kBrushHandle).Put<uint32_t>(brush ? BS_SOLID : BS_HOLLOW).Put<uint32_t>(brush ? *brush : 0).Put<uint32_t>(0));
    Add(Record(kSelectObject).Put(kPenHandle));
    Add(Record(kSelectObject).Put(kBrushHandle));
    draw();
    // Stock objects back in before the created ones go.
    Add(Record(kSelectObject).Put<uint32_t>(0x80000000u | BLACK_PEN));
    Add(Record(kSelectObject).Put<uint32_t>(0x80000000u | WHITE_BRUSH));
    Add(Record(kDeleteObject).Put(kPenHandle));
    Add(Record(kDeleteObject).Put(kBrushHandle));
  }

  std::vector<uint8_t> body_;
  uint32_t records_ = 0;
  RECT bounds_{0, 0, 0, 0};
  bool any_ = false;
};

}  // namespace

bool FlowChart::SaveToMetaFile(const std::u16string& fileName, const std::u16string& description) const {
  const DocRect doc = document_;
  EmfCanvas canvas;
  const RECT frame{0, 0, static_cast<LONG>(std::ceil(doc.right - doc.left)), static_cast<LONG>(std::ceil(doc.bottom - doc.top))};
  // The background comes first, as later records paint over earlier ones.
  canvas.Fill(RECT{0, 0, frame.right - 1, frame.bottom - 1}, settings_.backColor);
  // Scale 1 with the document's corner as origin puts that corner at pixel (0, 0), where the frame
  // begins.
  PaintDiagram(canvas, *this, 1, {doc.left, doc.top}, false, false);
  const std::vector<uint8_t> file = canvas.File(description, frame);
  std::ofstream out(win32::NativePath(fileName.c_str()), std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // A file that could not be opened leaves the stream failed, the write then does nothing, and the
  // result is false.
  return static_cast<bool>(out);
}

}  // namespace charts
