/*
 * Checks how mounted file systems become Windows drives, and how drive letters then act in calls
 * and paths. One test feeds a made-up mount table and a made-up block folder to
 * DrivesFromMountTable, so its result doesn't depend on the machine. Another injects a finished
 * table with SetDriveTable and asks the Windows calls about it. The last one uses the real
 * system's table. The injected table is shared by the whole process, so TearDown takes it out
 * again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "win32/Drives.h"
#include "win32/FileApi.h"
#include "win32/Path.h"
#include "win32/WinError.h"

namespace {

namespace fs = std::filesystem;

// A fake /sys/block: a fixed disk with a partition, a card reader with one,
// a CD drive and a USB floppy drive.
class DrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/drives-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    Disk("sda", "0", "sda1", "ATA DISK");
    Disk("sdb", "1", "sdb1", "Card Reader");
    Disk("sr0", "1", "", "DVD-ROM");
    Disk("sdc", "1", "", "USB Floppy Drive");
  }
  void TearDown() override {
    // Without this the injected table would still answer in the next test, which may expect the
    // system's own.
    win32::SetDriveTable(std::nullopt);
    fs::remove_all(root_);
  }

  // Lays out one disk: its removable flag, its model and, unless the name is empty, a folder for
  // its partition. A disk without a partition is mounted as a whole, as sr0 and sdc are below.
  void Disk(const std::string& name, const std::string& removable, const std::string& partition,
            const std::string& model) {
    const fs::path disk = fs::path(root_) / "block" / name;
    fs::create_directories(disk / "device");
    if (!partition.empty()) fs::create_directories(disk / partition);
    std::ofstream(disk / "removable") << removable << "\n";
    std::ofstream(disk / "device" / "model") << model << "\n";
  }

  // One line of a mount table. Only the mount point and the source differ between lines, so they
  // alone account for different results.
  static std::string MountLine(const std::string& mountPoint, const std::string& source) {
    return "36 35 8:1 / " + mountPoint + " rw,relatime shared:1 - vfat " + source + " rw\n";
  }

  std::string root_;
};

TEST_F(DrivesTest, RemovableMountsTakeLettersAfterTheSystemDrive) {
  // Eight mounts give four drives. /proc has no disk behind it, /home is on the fixed disk that
  // already has C, the card is listed twice, and the last source has no entry in the block folder.
  // The \040 is the table's octal escape for a space, which must come out as a real one.
  const std::string table = MountLine("/", "/dev/sda1") + MountLine("/proc", "proc") +
                            MountLine("/home", "/dev/sda1") + MountLine("/media/u/MY\\040CARD", "/dev/sdb1") +
                            MountLine("/media/u/MY\\040CARD", "/dev/sdb1") + MountLine("/media/cd", "/dev/sr0") +
                            MountLine("/media/fd", "/dev/sdc") + MountLine("/media/x", "/dev/nvme9n1p1");
  const auto drives = win32::DrivesFromMountTable(table, root_ + "/block");
  ASSERT_EQ(drives.size(), 4u);
  struct Expected {
    char16_t letter;
    const char* mountPoint;
    UINT type;
    bool floppy;
  };
  const Expected expected[] = {{u'C', "/", DRIVE_FIXED, false},
                               {u'D', "/media/u/MY CARD", DRIVE_REMOVABLE, false},
                               {u'E', "/media/cd", DRIVE_CDROM, false},
                               {u'F', "/media/fd", DRIVE_REMOVABLE, true}};
  for (size_t i = 0; i < drives.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drives[i].letter, expected[i].letter);
    EXPECT_EQ(drives[i].mountPoint, expected[i].mountPoint);
    EXPECT_EQ(drives[i].type, expected[i].type);
    // A floppy has the same type as a card, so only its device name tells them apart.
    EXPECT_EQ(drives[i].device.find(u"Floppy") != std::u16string::npos, expected[i].floppy);
  }
}

TEST_F(DrivesTest, TheApiAnswersFromTheInjectedTable) {
  const std::string card = root_ + "/card";
  fs::create_directories(card + "/Sub");
  std::ofstream(card + "/Flash.msf") << "m";
  win32::SetDriveTable(std::vector<win32::DriveEntry>{{u'C', "/", DRIVE_FIXED, u"\\Device\\HarddiskVolume1"},
                                                      {u'E', card, DRIVE_REMOVABLE, u"\\Device\\Harddisk1"},
                                                      {u'G', root_, DRIVE_REMOVABLE, u"\\Device\\Floppy0"}});
  // Bit 0 stands for A, so C, E and G are bits 2, 4 and 6.
  EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 4) | (1u << 6));

  struct TypeCase {
    const char16_t* root;
    UINT type;
  };
  for (const TypeCase& c : {TypeCase{u"E:\\", DRIVE_REMOVABLE}, TypeCase{u"e:", DRIVE_REMOVABLE},
                            TypeCase{u"C:\\", DRIVE_FIXED}, TypeCase{u"F:\\", DRIVE_NO_ROOT_DIR},
                            TypeCase{u"E:\\Sub\\", DRIVE_NO_ROOT_DIR}}) {
    EXPECT_EQ(GetDriveType(c.root), c.type) << win32::NativePath(c.root);
  }

  char16_t device[64] = {};
  // The device name has 15 characters. The result is a list closed by a second terminator, which
  // makes 17.
  EXPECT_EQ(QueryDosDevice(u"G:", device, 64), 17u);
  EXPECT_EQ(std::u16string(device), u"\\Device\\Floppy0");
  EXPECT_EQ(QueryDosDevice(u"G:", device, 5), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(QueryDosDevice(u"Q:", device, 64), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // Paths with the letter reach the mount point, whatever their case, and
  // ".." stops at the drive's root.
  EXPECT_EQ(win32::NativePath(u"E:\\flash.MSF"), card + "/Flash.msf");
  EXPECT_EQ(win32::NativePath(u"e:\\..\\..\\Sub"), card + "/Sub");
  EXPECT_NE(GetFileAttributes(u"E:\\Flash.msf"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(win32::NativePath(u"C:\\tmp"), "/tmp");

  // The volume of a path: by its letter, or by the longest mount point that
  // holds it when it has none.
  char16_t volume[8] = {};
  for (const auto& [path, root] : {std::pair<std::u16string, std::u16string>{u"E:\\Sub\\x.msf", u"E:\\"},
                                   {win32::WindowsPath(card + "/Sub"), u"E:\\"},
                                   {win32::WindowsPath(root_ + "/other"), u"G:\\"},
                                   {u"\\usr\\lib", u"C:\\"}}) {
    ASSERT_TRUE(GetVolumePathName(path.c_str(), volume, 8));
    EXPECT_EQ(std::u16string(volume), root);
  }
}

TEST_F(DrivesTest, TheSystemTableAlwaysHasTheSystemDrive) {
  // No table is injected here, so the drives are the machine's own and only C: can be expected.
  const auto drives = win32::LogicalDrives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front().letter, u'C');
  EXPECT_EQ(GetDriveType(u"C:\\"), DRIVE_FIXED);
  EXPECT_TRUE(GetLogicalDrives() & (1u << 2));
}

}  // namespace
