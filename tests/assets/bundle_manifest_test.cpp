/*
 * Checks how `BundleManifest` turns direct dependencies into full load lists, and how it survives
 * a trip through JSON. Lists are built depth first, so whatever a bundle needs stands before it in
 * the list. JSON of the wrong shape refuses the whole manifest, while an unacceptable bundle name
 * is logged and left out and the rest is kept.
 */
#include "engine/assets/bundle_manifest.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace engine {
namespace {

using Names = std::vector<std::string>;

TEST(BundleManifest, AllDependenciesComeAfterTheirOwnDependencies) {
  auto m = BundleManifest::FromDirectDependencies({
      {"a.ab", {"b.ab", "c.ab"}},
      {"b.ab", {"d.ab"}},
      {"c.ab", {"d.ab", "e.ab"}},
      {"d.ab", {}},
      {"x.ab", {"y.ab"}},
      {"y.ab", {"x.ab", "y.ab"}},  // a cycle and a self reference
  });
  struct Case {
    const char* bundle;
    Names all;
  };
  // For a.ab the walk enters b.ab, which first adds d.ab and then itself; c.ab finds d.ab already
  // listed, adds e.ab and then itself. The bundle asked about is never in its own list, which also
  // ends the cycle between x.ab and y.ab.
  const Case cases[] = {
      {"a.ab", {"d.ab", "b.ab", "e.ab", "c.ab"}},
      {"b.ab", {"d.ab"}},
      {"c.ab", {"d.ab", "e.ab"}},
      {"d.ab", {}},
      {"e.ab", {}},  // named only as a dependency
      {"x.ab", {"y.ab"}},
      {"y.ab", {"x.ab"}},
      {"unknown.ab", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(m->GetAllDependencies(c.bundle), c.all) << c.bundle;
  EXPECT_EQ(m->GetDirectDependencies("a.ab"), (Names{"b.ab", "c.ab"}));
  // e.ab has no entry of its own but is listed because c.ab depends on it.
  EXPECT_EQ(m->GetAllAssetBundles(), (Names{"a.ab", "b.ab", "c.ab", "d.ab", "e.ab", "x.ab", "y.ab"}));
}

TEST(BundleManifest, JsonRoundTrip) {
  auto m = BundleManifest::FromDirectDependencies({{"a.ab", {"b.ab"}}, {"b.ab", {"c.ab"}}});
  std::string error;
  auto back = BundleManifest::FromJson(m->ToJson(), &error);
  ASSERT_NE(back, nullptr) << error;
  // c.ab is reached only through b.ab, so the full list has to survive the JSON along with the
  // direct one.
  EXPECT_EQ(back->GetAllDependencies("a.ab"), (Names{"c.ab", "b.ab"}));
  EXPECT_EQ(back->GetDirectDependencies("a.ab"), (Names{"b.ab"}));
  EXPECT_EQ(back->ToJson(), m->ToJson());
}

TEST(BundleManifest, MalformedJsonIsRefusedAndUnsafeNamesDropped) {
  for (const char* text : {"[]", "{}", R"({"bundles": {}})", R"({"bundles": [1]})", R"({"bundles": [{"name": 3}]})",
                           R"({"bundles": [{"name": "a.ab", "all": "b.ab"}]})",
                           R"({"bundles": [{"name": "a.ab", "all": [1]}]})"}) {
    std::string error;
    EXPECT_EQ(BundleManifest::FromJson(nlohmann::json::parse(text), &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // Has to exist before the parse, since the refusals are logged while the manifest is read.
  testing_support::LogCapture log;
  auto m = BundleManifest::FromJson(nlohmann::json::parse(R"({"bundles": [
      {"name": "../up.ab", "all": []},
      {"name": "a.ab", "dependencies": ["/etc/passwd", "b.ab"], "all": ["../../x.ab", "a.ab", "b.ab"]}]})"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetAllAssetBundles(), (Names{"a.ab"}));
  // Besides the refused path, a.ab is taken out of its own list.
  EXPECT_EQ(m->GetAllDependencies("a.ab"), (Names{"b.ab"}));
  EXPECT_EQ(m->GetDirectDependencies("a.ab"), (Names{"b.ab"}));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Refused unsafe bundle name in the manifest: ../up.ab"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Refused unsafe bundle name in the manifest: ../../x.ab"));
}

}  // namespace
}  // namespace engine
