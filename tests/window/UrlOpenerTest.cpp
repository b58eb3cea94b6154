// The address goes to the opener as one argument, whatever it holds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/window/UrlOpener.h"
#include "tests/support/ScratchFiles.h"

namespace fl::window {
namespace {

namespace fs = std::filesystem;

// The opener here is a small shell script that writes what it receives to a file beside itself.
// That file's content shows how the address arrived, and its absence shows that the script never
// ran.
class Opener : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("fl-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Writes its argument count and each argument on a line.
    program = dir / "opener.sh";
    // The count is written with > and so replaces an earlier run's record; the arguments are then
    // appended. Quoting "$@" keeps an argument with spaces on one line.
    std::ofstream(program) << "#!/bin/sh\nout=\"$(dirname \"$0\")/args\"\necho $# > \"$out\"\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n";
    chmod(program.c_str(), 0755);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::vector<std::string> args() { return fl::test::linesOfFile(dir / "args"); }
  fs::path dir, program;
};

TEST_F(Opener, AddressWithShellCharactersArrivesAsOneArgument) {
  UrlOpener opener(program.string());
  ASSERT_TRUE(opener.available());
  // Had a shell read this address, the space would split it and touch would create the file owned.
  const std::string url = "https://store.example/store?id=a b&x=$(touch " + (dir / "owned").string() + ");`id`";
  std::string why;
  ASSERT_TRUE(opener.open(url, why)) << why;
  // The script may still be running when open returns, so its file is read only after this wait.
  opener.waitAll();
  EXPECT_EQ(args(), (std::vector<std::string>{"1", url}));
  EXPECT_FALSE(fs::exists(dir / "owned")) << "part of the address ran as a command";
}

TEST_F(Opener, OnlyWebAddressesReachTheOpener) {
  UrlOpener opener(program.string());
  // Among these are an option followed by a web address, and a scheme with nothing after it.
  for (const char* refused : {"file:///etc/passwd", "--help", "-n https://x", "javascript:alert(1)", "ftp://x/y",
                              "https://", "", "smb://host/share"}) {
    SCOPED_TRACE(refused);
    std::string why;
    EXPECT_FALSE(opener.open(refused, why));
    EXPECT_NE(why.find("only http and https"), std::string::npos) << why;
  }
  opener.waitAll();
  EXPECT_FALSE(fs::exists(dir / "args")) << "a refused address reached the opener";
  std::string why;
  // The scheme is matched whatever its case, and the address is passed on unchanged.
  ASSERT_TRUE(opener.open("HTTPS://store.example/store/apps/details?id=x", why)) << why;
  opener.waitAll();
  EXPECT_EQ(args(), (std::vector<std::string>{"1", "HTTPS://store.example/store/apps/details?id=x"}));
}

TEST_F(Opener, MissingOpenerIsReportedNotRun) {
  UrlOpener opener("no-such-opener-program");
  EXPECT_FALSE(opener.available());
  std::string why;
  EXPECT_FALSE(opener.open("https://x", why));
  EXPECT_NE(why.find("no-such-opener-program"), std::string::npos);
  EXPECT_EQ(findOnPath("sh").empty(), false);
  EXPECT_EQ(findOnPath((dir / "nothing").string()), "");
}

}  // namespace
}  // namespace fl::window
