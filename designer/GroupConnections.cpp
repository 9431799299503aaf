#include "designer/GroupConnections.h"

#include <algorithm>

#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/CADORecordset.h"
#include "mfc/CString.h"

GroupConnections::GroupConnections(CADODatabase& screen, int controlId, int group) {
  CADORecordset rows(&screen);
  CString sql;
  sql.Format(u"SELECT * FROM InputConnections WHERE ControlID = %d AND GroupNumber = %d", controlId, group);
  try {
    if (!rows.Open(CADORecordset::openQuery, sql, true)) return;
    for (; !rows.IsEOF(); rows.MoveNext()) {
      Row row{0, 0};
      rows.GetFieldInt(u"AlgorithmID", row.algorithm);
      rows.GetFieldInt(u"ConnectionOption", row.option);
      m_rows.push_back(row);
    }
  } catch (CADOException* error) {
    error->Delete();
    m_rows.clear();
  }
}

bool GroupConnections::NamesSensor(int sensorType) const { return Names(kSensor, SensorClassOf(sensorType)); }

bool GroupConnections::NamesComputation(int algorithm) const { return Names(kComputation, algorithm); }

bool GroupConnections::Has(int option) const {
  return std::any_of(m_rows.begin(), m_rows.end(), [option](const Row& row) { return row.option == option; });
}

bool GroupConnections::Names(int option, int value) const {
  return std::any_of(m_rows.begin(), m_rows.end(),
                     [&](const Row& row) { return row.option == option && row.algorithm == value; });
}

int GroupConnections::SensorClassOf(int sensorType) {
  if (sensorType == 0 || sensorType == 19) return 1;
  if (sensorType == 1 || sensorType == 2) return 2;
  if (sensorType == 3 || sensorType == 12 || sensorType == 15) return 3;
  if ((sensorType >= 4 && sensorType <= 11) || sensorType == 13 || sensorType == 14) return sensorType;
  switch (sensorType) {
    case 16: return 15;
    case 17: return 16;
    case 18: return 17;
    case 20: return 12;
    default: return 0;
  }
}
