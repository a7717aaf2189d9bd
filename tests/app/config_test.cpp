#include "app/config.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void TearDown() override { Config::dict.clear(); }
};

TEST_F(ConfigTest, ParsesLinesRemovingEveryBlank) {
  struct Case {
    const char* text;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"ASSET#http://a/b/", "ASSET", "http://a/b/"},
      {"  LO GGER  #  0 1 ", "LOGGER", "01"},
      {"DEBUG#1\r", "DEBUG", "1"},
      {"\tBUILD#7\t", "BUILD", "7"},
      {"KEY#two#three", "KEY", "two"},
      {"EMPTY#", "EMPTY", ""},
      {"#orphan", "", "orphan"},
  };
  for (const Case& c : cases) {
    Config::Set(c.text);
    EXPECT_EQ(Config::dict.size(), 1u) << c.text;
    EXPECT_TRUE(Config::Has(c.key)) << c.text;
    EXPECT_EQ(Config::Get(c.key), c.value) << c.text;
  }
}

TEST_F(ConfigTest, SetReplacesTheWholeMapAndSkipsLinesWithoutHash) {
  Config::Set("A#1\nB#2");
  Config::Set("C#3\n// a comment\n\nno separator here\r\nD#4\n");
  EXPECT_FALSE(Config::Has("A"));
  EXPECT_FALSE(Config::Has("B"));
  EXPECT_EQ(Config::Get("C"), "3");
  EXPECT_EQ(Config::Get("D"), "4");
  EXPECT_EQ(Config::dict.size(), 2u);
}

TEST_F(ConfigTest, GetGivesEmptyOrTheDefaultForAnAbsentKey) {
  Config::Set("A#1");
  EXPECT_EQ(Config::Get("B"), "");
  EXPECT_EQ(Config::Get("B", "fallback"), "fallback");
  EXPECT_EQ(Config::Get("A", "fallback"), "1");
}

TEST_F(ConfigTest, RepeatedKeyKeepsTheLaterValue) {
  Config::Set("A#1\nA#2");
  EXPECT_EQ(Config::Get("A"), "2");
}

TEST_F(ConfigTest, AnyBytesAreTakenWithoutCrashing) {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) % 256));
  bytes += std::string("\0#\0\n", 4);
  Config::Set(bytes);
  Config::Set(std::string(1, '\0'));
  EXPECT_TRUE(Config::dict.empty());
}

}  // namespace
}  // namespace host
