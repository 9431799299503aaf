// The input connections of one input group of an instrument in a screen
// template (the [InputConnections] rows of its control id and group), and
// which channels of a channel set they accept: physical channels by the
// class of their sensor, virtual channels by their computation.
#pragma once

#include <vector>

class CADODatabase;

class GroupConnections {
 public:
  // The connection options of a row.
  enum Option : int { kAnySensor = 0, kComputation = 1, kAnyComputation = 2, kConstants = 3, kSensor = 4 };

  // The group's rows; none when the table cannot be read.
  GroupConnections(CADODatabase& screen, int controlId, int group);

  bool IsEmpty() const { return m_rows.empty(); }
  // One of the sensor classes the group names (option 4) is the class of
  // this [PhysicalChannels].[SensorType].
  bool NamesSensor(int sensorType) const;
  // One of the computations the group names (option 1) is this algorithm.
  bool NamesComputation(int algorithm) const;
  // The group takes any sensor (option 0), or any computation of the
  // instrument's kind (option 2).
  bool TakesAnySensor() const { return Has(kAnySensor); }
  bool TakesAnyComputation() const { return Has(kAnyComputation); }

  // The sensor class of a [PhysicalChannels].[SensorType]; 0 for none.
  static int SensorClassOf(int sensorType);

 private:
  struct Row {
    int algorithm;
    int option;
  };
  bool Has(int option) const;
  bool Names(int option, int value) const;

  std::vector<Row> m_rows;
};
