#include "devices/peripherals/SensCalPictures.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "devices/live/ModulePictures.h"

namespace senscal {
namespace {

struct Rgb {
  double r, g, b;
};

// The colours of the state icons: the left disc tells the calibration
// state, the right bar the zeroing state.
constexpr Rgb kNoScheme{0.62, 0.62, 0.62};
constexpr Rgb kDone{0.10, 0.66, 0.22};
constexpr Rgb kDue{0.98, 0.66, 0.05};
constexpr Rgb kNever{0.86, 0.12, 0.12};
constexpr Rgb kCalibrationStates[4] = {kNoScheme, kDone, kDue, kNever};
constexpr Rgb kZeroingStates[3] = {kNoScheme, kNever, kDone};

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void Disc(cairo_t* cr, double x, double y, double radius, Rgb fill) {
  cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void Bar(cairo_t* cr, double x, double y, double width, double height, Rgb fill) {
  cairo_rectangle(cr, x + 0.5, y + 0.5, width - 1, height - 1);
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// An encoder: a dark blue box with its input sockets.
void EncoderIcon(cairo_t* cr, double x, double y) {
  cairo_rectangle(cr, x + 1, y + 3, 14, 10);
  cairo_set_source_rgb(cr, 0.12, 0.25, 0.55);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.85, 0.90, 1.0);
  for (int i = 0; i < 3; ++i) cairo_rectangle(cr, x + 3 + 4 * i, y + 6, 2, 4);
  cairo_fill(cr);
}

// No sensor (and, as an overlay, an inactive input): a red cross.
void CrossIcon(cairo_t* cr, double x, double y) {
  cairo_set_source_rgb(cr, 0.86, 0.12, 0.12);
  cairo_set_line_width(cr, 2.5);
  cairo_move_to(cr, x + 3, y + 3);
  cairo_line_to(cr, x + 13, y + 13);
  cairo_move_to(cr, x + 13, y + 3);
  cairo_line_to(cr, x + 3, y + 13);
  cairo_stroke(cr);
}

// Overlays while a run is on the input: a blue corner mark for a
// calibration, a white ring for a zeroing.
void CalibratingMark(cairo_t* cr, double x, double y) {
  cairo_move_to(cr, x + 16, y + 8);
  cairo_line_to(cr, x + 16, y + 16);
  cairo_line_to(cr, x + 8, y + 16);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.20, 0.45, 1.0);
  cairo_fill(cr);
}

void ZeroingMark(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x + 12, y + 12, 3, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// State icon of row `calibration` (0 no scheme, 1 done, 2 due, 3 never) and
// column `zeroing` (0 no scheme, 1 never, 2 done).
void StateIcon(cairo_t* cr, double x, double y, int calibration, int zeroing) {
  Disc(cr, x + 6, y + 8, 5, kCalibrationStates[calibration]);
  Bar(cr, x + 12, y + 2, 4, 12, kZeroingStates[zeroing]);
}

void TreeImage(cairo_t* cr, int image, double x, double y) {
  switch (image) {
    case 0: EncoderIcon(cr, x, y); return;
    case 1: CrossIcon(cr, x, y); return;
    case 2: CalibratingMark(cr, x, y); return;
    case 3: ZeroingMark(cr, x, y); return;
    default: StateIcon(cr, x, y, (image - 4) / 3, (image - 4) % 3); return;
  }
}

std::optional<int> TreeImageOf(UINT id) {
  for (int image = 0; image < 16; ++image)
    if (kTreeBitmaps[image] == id) return image;
  return std::nullopt;
}

// The legend: a row per static of the legend dialog, each with the icon it
// explains; the two headings have none.
void Legend(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const int rows[11][2] = {{1, -1}, {0, -1}, {-1, -1}, {1, 1}, {2, 1}, {3, 1}, {0, 1}, {-1, -1}, {-1, 2}, {-1, 1}, {-1, 0}};
  for (int row = 0; row < 11; ++row) {
    const double y = 4 + row * 23;
    const auto [calibration, zeroing] = rows[row];
    if (row == 0) CrossIcon(cr, 8, y);
    if (row == 1) EncoderIcon(cr, 8, y);
    if (row >= 3 && row <= 6) Disc(cr, 16, y + 8, 7, kCalibrationStates[calibration]);
    if (row >= 8) Bar(cr, 12, y, 8, 16, kZeroingStates[zeroing]);
    if (row == 2 || row == 7) {
      cairo_set_source_rgb(cr, 0.12, 0.25, 0.55);
      cairo_rectangle(cr, 4, y + 15, 288, 2);
      cairo_fill(cr);
    }
  }
}

// The wizard's picture: a force sensor under a weight on a stand, in
// front of a pale blue sky; the step number disc sits in its top-left corner.
void Wizard(cairo_t* cr) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 182);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.85, 0.92, 1.0);
  cairo_pattern_add_color_stop_rgb(sky, 1, 1.0, 1.0, 1.0);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // The stand and the sensor.
  cairo_set_source_rgb(cr, 0.45, 0.45, 0.50);
  cairo_rectangle(cr, 40, 160, 140, 12);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.20, 0.35, 0.70);
  cairo_rectangle(cr, 100, 132, 40, 28);
  cairo_fill(cr);
  // The weight above it.
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.28);
  cairo_move_to(cr, 96, 128);
  cairo_line_to(cr, 144, 128);
  cairo_line_to(cr, 136, 96);
  cairo_line_to(cr, 104, 96);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The cable to the encoder.
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, 140, 146);
  cairo_curve_to(cr, 170, 146, 160, 110, 180, 100);
  cairo_stroke(cr);
}

// The icons and the control's own bitmap: a gauge with its needle.
void Gauge(cairo_t* cr, int size) {
  const double s = size / 32.0;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_arc(cr, 16 * s, 18 * s, 13 * s, M_PI, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.12, 0.25, 0.55);
  cairo_set_line_width(cr, 3 * s);
  cairo_stroke(cr);
  cairo_move_to(cr, 16 * s, 18 * s);
  cairo_line_to(cr, 24 * s, 9 * s);
  cairo_set_source_rgb(cr, 0.86, 0.12, 0.12);
  cairo_set_line_width(cr, 2 * s);
  cairo_stroke(cr);
  Disc(cr, 16 * s, 18 * s, 2.5 * s, {0.1, 0.1, 0.1});
}

}  // namespace

std::optional<std::vector<BYTE>> DrawPicture(UINT id) {
  if (const auto image = TreeImageOf(id)) {
    // Black is the transparent colour of the tree's image list.
    return devpictures::DrawnPng(16, 16, [&](cairo_t* cr) { TreeImage(cr, *image, 0, 0); });
  }
  switch (id) {
    case kLegendPicture: return devpictures::DrawnPng(296, 261, Legend);
    case kWizardPicture: return devpictures::DrawnPng(192, 182, Wizard);
    case kControlBitmap:
    case kLegendIcon:
    case kAboutIcon: return devpictures::DrawnPng(32, 32, [](cairo_t* cr) { Gauge(cr, 32); });
    default: return std::nullopt;
  }
}

HINSTANCE ResourceInstance() {
  static const devpictures::ModulePictures pictures(&DrawPicture);
  return pictures.Module();
}

}  // namespace senscal
