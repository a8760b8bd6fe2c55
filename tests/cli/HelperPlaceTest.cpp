// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// zabuki-cli pdf runs its helper only from its own build tree or an installed tree that nobody
// else can write to: a helper planted beside a copy of zabuki-cli, or in a folder that another
// user owns or anybody may write, never runs.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/Program.h"

namespace zabuki {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPlanted = "PLANTED HELPER RAN";

class HelperPlaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (test::RunProgram(ZABUKI_CLI, {"--help"}).out.find("zabuki-cli pdf ") == std::string::npos)
      GTEST_SKIP() << "a build without the pdf command";
  }

  // A tree as an install lays it out: TOP/bin/zabuki-cli, TOP/libexec/zabuki/zabuki-cli-pdf,
  // the helper a script that says it ran.
  fs::path Tree(const fs::path& top) const {
    fs::create_directories(top / "bin");
    fs::create_directories(top / "libexec" / "zabuki");
    fs::copy_file(ZABUKI_CLI, top / "bin" / "zabuki-cli");
    Helper(top / "libexec" / "zabuki" / "zabuki-cli-pdf");
    return top / "bin" / "zabuki-cli";
  }

  static void Helper(const fs::path& path) {
    test::WriteBytes(path, std::string("#!/bin/sh\necho ") + kPlanted + "\n");
    fs::permissions(path, fs::perms(0755));
  }

  static test::Finished Pdf(const fs::path& cli) {
    return test::RunProgram(cli, {"pdf", "in.123", "out.pdf"});
  }

  test::ScratchFolder dir_;
};

TEST_F(HelperPlaceTest, RunsTheHelperOfATreeThatOnlyItsOwnerCanWrite) {
  const fs::path safe = dir_.Path() / "safe";
  fs::create_directory(safe);
  fs::permissions(safe, fs::perms(0755));
  const test::Finished ran = Pdf(Tree(safe));
  EXPECT_EQ(ran.out, std::string(kPlanted) + "\n") << ran.err;
}

TEST_F(HelperPlaceTest, RefusesAHelperInAFolderAnybodyMayWrite) {
  // A private folder inside a world-writable one: its ../libexec is the world-writable one's.
  const fs::path world = dir_.Path() / "ww";
  fs::create_directory(world);
  fs::permissions(world, fs::perms(01777));
  fs::create_directory(world / "private");
  fs::permissions(world / "private", fs::perms(0700));
  fs::copy_file(ZABUKI_CLI, world / "private" / "zabuki-cli");
  fs::create_directories(world / "libexec" / "zabuki");
  Helper(world / "libexec" / "zabuki" / "zabuki-cli-pdf");
  const test::Finished refused = Pdf(world / "private" / "zabuki-cli");
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "zabuki-cli: " + (world / "libexec/zabuki/zabuki-cli-pdf").string() +
                             " を起動しません（" + world.string() +
                             " には他のユーザーが書き込めます）。\n");

  // A safe tree with one folder on the way that anybody may write.
  const fs::path tree = dir_.Path() / "tree";
  fs::create_directory(tree);
  fs::permissions(tree, fs::perms(0755));
  const fs::path cli = Tree(tree);
  fs::permissions(tree / "libexec", fs::perms(0777));
  const test::Finished open = Pdf(cli);
  EXPECT_EQ(open.code, 1);
  EXPECT_EQ(open.out, "");
  EXPECT_NE(open.err.find((tree / "libexec").string() + " には他のユーザーが書き込めます"),
            std::string::npos)
      << open.err;
}

TEST_F(HelperPlaceTest, RefusesAHelperAnotherUserOwns) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const fs::path tree = dir_.Path() / "owned";
  fs::create_directory(tree);
  fs::permissions(tree, fs::perms(0755));
  const fs::path cli = Tree(tree);
  const fs::path helper = tree / "libexec" / "zabuki" / "zabuki-cli-pdf";
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::chown(helper.c_str(), kNobody, kNobody), 0);
  const test::Finished refused = Pdf(cli);
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "zabuki-cli: " + helper.string() + " を起動しません（" + helper.string() +
                             " の所有者が root でもこのユーザーでもありません（uid 65534））。\n");
}

TEST_F(HelperPlaceTest, NeverRunsAHelperBesideACopyOutsideTheBuildTree) {
  const fs::path copy = dir_.Path() / "copy";
  fs::create_directory(copy);
  fs::permissions(copy, fs::perms(0755));
  fs::copy_file(ZABUKI_CLI, copy / "zabuki-cli");
  Helper(copy / "zabuki-cli-pdf");
  const test::Finished missing = Pdf(copy / "zabuki-cli");
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "zabuki-cli: zabuki-cli-pdf が見つかりません: " +
                             (dir_.Path() / "libexec/zabuki/zabuki-cli-pdf").string() + "\n");
}

}  // namespace
}  // namespace zabuki
