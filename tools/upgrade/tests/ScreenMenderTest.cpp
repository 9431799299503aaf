// ScreenMender on old screens made from the template: which files a run
// visits, what an upgraded screen holds, and what a failure leaves.
#include <unistd.h>

#include "OldScreens.h"
#include "UpgradeTestSupport.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SchemaVerification.h"
#include "db/DatabaseTemplates.h"

namespace upgradetest {
namespace {

constexpr size_t kScreenBlock = 2084;

class ScreenMender : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    g_strAppFolder = CString(win32::WindowsPath(ProgramDir().string()).c_str());
    TCHAR root[MAX_PATH] = {};
    ASSERT_EQ(GetCommonDataFolder(MAX_PATH, root), 1);
    g_strDataRoot = root;
  }

  fs::path Log() const { return Root() / "screens.log"; }

  fs::path OldScreen(const fs::path& relative, std::optional<uint32_t> version) {
    const fs::path path = Root() / relative;
    for (const std::string& failure : MakeOldScreen(ProgramDir() / "Screens.emp", path)) ADD_FAILURE() << failure;
    if (version) AppendBlock(path, *version);
    return path;
  }

  static void AppendBlock(const fs::path& path, uint32_t version) {
    std::string block(kScreenBlock, '\0');
    const uint32_t header[3] = {kScreenTrailerTag, kScreenBlock, version};
    std::memcpy(block.data(), header, sizeof header);
    WriteFile(path, ReadFile(path) + block);
  }

  // The columns of the template that the file lacks or holds with another
  // type or a narrower text: what keeps the record classes from reading
  // the upgraded screen.
  static std::vector<std::string> SchemaDifferences(const fs::path& path) {
    std::vector<std::string> differences;
    CADODatabase file, empty;
    if (!file.Open(Windows(path)) || !empty.Open(Windows(ProgramDir() / "Screens.emp"))) return {"no database"};
    for (int t = 0; t < empty.GetTableCount(); ++t) {
      CString table;
      empty.GetTableNameAt(t, table);
      CADORecordset wanted(&empty), found(&file);
      try {
        wanted.Open(CADORecordset::openTable, _T("[") + table + _T("]"), true);
        found.Open(CADORecordset::openTable, _T("[") + table + _T("]"), true);
        for (int c = 0; c < wanted.GetFieldCount(); ++c) {
          TADOFieldInfo want, have;
          wanted.GetFieldInfoAt(c, &want);
          const std::string name = win32::ToUtf8((table + _T(".") + want.m_strName).GetString());
          if (!found.GetFieldInfo(want.m_strName, &have)) {
            differences.push_back(name + " missing");
          } else if (want.m_nType != have.m_nType || (want.m_nType == 202 && want.m_lSize > have.m_lSize)) {
            differences.push_back(name + " " + std::to_string(have.m_nType) + "/" + std::to_string(have.m_lSize) +
                                  " for " + std::to_string(want.m_nType) + "/" + std::to_string(want.m_lSize));
          }
        }
      } catch (CADOException* e) {
        differences.push_back(win32::ToUtf8(table.GetString()) + ": " + win32::ToUtf8(e->GetErrorMessage().GetString()));
        e->Delete();
      }
    }
    return differences;
  }

  // Every column of every screen table, as the record classes read them.
  static void ExpectRecordsLoad(const fs::path& path) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(Windows(path)));
    for (const DatabaseTemplate& screen : DatabaseTemplates()) {
      if (std::u16string(screen.fileName) != u"Screens.emp") continue;
      for (const TemplateTable& table : screen.tables) {
        SCOPED_TRACE(win32::ToUtf8(table.name));
        CADORecordset rows(&database);
        try {
          rows.Open(CADORecordset::openTable, (u"[" + std::u16string(table.name) + u"]").c_str(), true);
          for (; !rows.IsEOF(); rows.MoveNext()) {
            for (const rec::Column& column : table.columns) {
              if (column.count != 1) continue;
              _variant_t value;
              EXPECT_TRUE(rows.GetFieldVariant(column.name, value)) << win32::ToUtf8(column.name);
            }
          }
        } catch (CADOException* e) {
          ADD_FAILURE() << win32::ToUtf8(e->GetErrorMessage().GetString());
          e->Delete();
        }
      }
    }
  }
};

TEST_F(ScreenMender, OutdatedScreensComeBackCurrent) {
  const std::optional<uint32_t> versions[] = {std::nullopt, kScreenVersion, kCurrentEngineMark + kScreenVersion};
  for (const auto& version : versions) {
    SCOPED_TRACE(version ? std::to_string(*version) : "no trailer");
    const fs::path path = OldScreen("Screens/Set/Old.scr", version);
    EXPECT_EQ(Run("ScreenMender"), 0);
    EXPECT_EQ(ReadFile(Log()), "");
    const TrailerHeader trailer = LastBlock(path, kScreenBlock);
    EXPECT_EQ(trailer.tag, kScreenTrailerTag);
    EXPECT_EQ(trailer.version, kCurrentEngineMark + kUpgradedScreenVersion);
    EXPECT_EQ(VerifyDatabaseSchema(templateScreen, Windows(path)), schemaMatches);
    for (const std::string& difference : SchemaDifferences(path)) ADD_FAILURE() << "schema: " << difference;
    ExpectRecordsLoad(path);
  }
}

}  // namespace
}  // namespace upgradetest
