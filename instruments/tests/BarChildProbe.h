// Judges a bar child from its pixels after one delivery tick: its bar, in
// the colour it shows while its parent's colour state is on, stands from
// the bottom of an upright plot to three quarters of its height.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RenderProbe.h"
#include "instruments/CBarChildInstrument.h"

inline void ExpectChildBarAtThreeQuarters(CBarChildInstrument& child, COLORREF colour, const std::string& name) {
  InputDescriptor tick;
  ASSERT_TRUE(child.GetDataInput(0, tick));
  tick.callback(nullptr, nullptr, 0, tick.context);
  RenderProbe probe(child.m_hWnd, name);
  CRect chart;
  child.m_chart.GetWindowRect(&chart);
  child.ScreenToClient(&chart);
  const int h = chart.Height();
  // The top eighth lies above the bar; a band at about a third from the
  // bottom lies inside it.
  EXPECT_EQ(probe.Count(colour, RECT{chart.left, chart.top, chart.right, chart.top + h / 8}), 0);
  EXPECT_GT(probe.Count(colour, RECT{chart.left, chart.bottom - h / 3, chart.right, chart.bottom - h / 4}), 20);
}
