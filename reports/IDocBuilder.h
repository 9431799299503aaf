// What the two report builders (the HTML page and the PDF file) share: the
// paper and orientation a report is drawn on.
#pragma once

namespace QZRReports {

class IDocBuilder {
 public:
  enum Paper { kA4 = 0, kLetter = 1 };
  enum Orientation { kPortrait = 0, kLandscape = 1 };
  virtual ~IDocBuilder() = default;

 protected:
  int m_paperSize = kLetter;
  int m_orientation = kPortrait;
};

}  // namespace QZRReports
