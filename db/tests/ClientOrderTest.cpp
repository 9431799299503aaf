// The client list sorted by the database for a Spanish user: accents and
// lower case do not push a name out of its place, and "ñ" follows "n".
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "TemplateFiles.h"
#include "db/CADODatabase.h"
#include "db/ClientRecords.h"

namespace {

class SpanishLocale {
 public:
  SpanishLocale() { setenv("AURELON_LOCALE", "es_ES.UTF-8", 1); }
  ~SpanishLocale() { unsetenv("AURELON_LOCALE"); }
};

TEST(ClientList, SortedThroughSqlComesOutInSpanishOrder) {
  SpanishLocale spanish;
  TempDir dir;
  CADODatabase db;
  ASSERT_TRUE(db.Open(CopyOfGenerated(dir, u"Main.emp").c_str()));
  const std::vector<std::u16string> stored = {u"Ortega", u"bravo", u"Núñez", u"Éboli", u"álvarez", u"Nuño",
                                              u"Álvarez", u"ZAPATA", u"nuñez", u"Bravo"};
  {
    CRecClients clients(&db, false);
    ASSERT_TRUE(clients.OpenTable(CADORecordset::openTable, false));
    int id = 1;
    for (const std::u16string& name : stored) {
      clients.AddNew();
      clients.ClientID = id++;
      clients.LastName = CString(std::u16string_view(name));
      clients.FirstName = CString(std::u16string_view(u"Ana"));
      ASSERT_TRUE(clients.Update());
    }
  }
  CRecClients list(&db, false);
  ASSERT_TRUE(list.Open(CADORecordset::openQuery, u"SELECT * FROM Clients ORDER BY LastName, ClientID", true));
  std::vector<std::u16string> order;
  for (; !list.IsEOF(); list.MoveNext()) order.emplace_back(list.LastName.GetString());
  // Names equal but for case keep their key order; an accent orders after
  // the bare letter only between names otherwise equal; "ñ" is a letter of
  // its own, so "nuñez" comes before "Nuño".
  const std::vector<std::u16string> expected = {u"álvarez", u"Álvarez", u"bravo", u"Bravo", u"Éboli",
                                                u"nuñez", u"Núñez", u"Nuño", u"Ortega", u"ZAPATA"};
  EXPECT_EQ(order, expected);
}

}  // namespace
