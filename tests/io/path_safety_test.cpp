/*
 * Checks which names IsSafeRelativePath accepts, one table row per name.
 */
#include "engine/io/path_safety.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathSafety, AcceptsAndRefusesNames) {
  // A ".." component is refused even where the path stays inside, as in "a/..", while dots within
  // a longer name pass. Backslashes separate components too, and the explicit length 3 keeps the
  // zero byte in the name.
  const std::pair<std::string, bool> cases[] = {
      {"a.ab", true},
      {"ui/login/panel.ab", true},
      {"folder/", true},
      {"a\\b.ab", true},
      {"...", true},
      {"a..b/c..", true},
      {"./a.ab", true},
      {"", false},
      {"/etc/passwd", false},
      {"\\server\\share", false},
      {"..", false},
      {"../a.ab", false},
      {"a/../../b", false},
      {"a/..", false},
      {"..\\a.ab", false},
      {"a\\..\\..\\b", false},
      {"C:\\Windows\\x", false},
      {"c:x", false},
      {std::string("a\0b", 3), false},
      {"a\nb", false},
  };
  for (const auto& [name, safe] : cases) {
    EXPECT_EQ(engine::IsSafeRelativePath(name), safe) << '"' << name << '"';
  }
}

}  // namespace
