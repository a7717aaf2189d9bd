/*
 * Checks how LangManager settles, stores and reports a language code. A test sets the device
 * language and perhaps a stored choice, then creates and initializes a manager, and reads code,
 * font and currency from it. The stored preference carries a choice from one manager to the next.
 * AppConst and AppFacade hold static state, so the fixture resets both when a test ends.
 */
#include "managers/lang_manager.h"

#include <gtest/gtest.h>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "engine/core/prefs.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

using engine::SystemLanguage;

class LangManagerTest : public testing_support::EngineTest {
 protected:
  ~LangManagerTest() override {
    AppConst::ResetForTesting();
    AppFacade::ResetForTesting();
  }
  // Device language and preference must be in place before Initialize, which reads them. An empty
  // stored value writes nothing, so a preference saved earlier stays in force.
  LangManager* Make(SystemLanguage language, const std::string& stored = "") {
    eng().app().systemLanguage = language;
    if (!stored.empty()) eng().prefs().SetString("LANGUAGE", stored);
    auto* lang = engine::SceneObject::Create("Lang")->AddComponent<LangManager>();
    lang->Initialize();
    return lang;
  }
};

TEST_F(LangManagerTest, StartLanguageFromDeviceAndStoredChoice) {
  struct Case {
    SystemLanguage device;
    const char* stored;
    const char* expected;
  };
  // Korean wins even over a stored "en"; elsewhere the stored code wins and is taken unchecked, as
  // "xx" shows. With nothing stored, an unmapped device language falls back to "en".
  const Case cases[] = {
      {SystemLanguage::Korean, "en", "kr"},  {SystemLanguage::Korean, "", "kr"},
      {SystemLanguage::Thai, "", "th"},      {SystemLanguage::ChineseTraditional, "", "zh"},
      {SystemLanguage::Chinese, "", "zh"},   {SystemLanguage::ChineseSimplified, "", "zh"},
      {SystemLanguage::French, "", "en"},    {SystemLanguage::Unknown, "", "en"},
      {SystemLanguage::French, "hk", "hk"},  {SystemLanguage::Thai, "xx", "xx"},
  };
  for (const Case& c : cases) {
    // Needed because Make leaves the old preference alone when a row stores nothing.
    eng().prefs().DeleteAll();
    LangManager* lang = Make(c.device, c.stored);
    EXPECT_EQ(lang->Current(), c.expected) << engine::SystemLanguageName(c.device) << " / " << c.stored;
    EXPECT_FALSE(lang->isInit);
  }
}

TEST_F(LangManagerTest, LogsSystemAndCurrentLanguage) {
  Make(SystemLanguage::Korean);
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "System Language: Korean"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Current Language: kr"));
}

TEST_F(LangManagerTest, FontsAndCurrencyByLanguage) {
  LangManager* lang = Make(SystemLanguage::English);
  struct Case {
    const char* code;
    const char* font;
  };
  // "en" and the unknown "fr" both use the "zh" font.
  for (Case c : {Case{"zh", "zh"}, Case{"hk", "hk"}, Case{"en", "zh"}, Case{"th", "th"}, Case{"kr", "kr"},
                 Case{"fr", "zh"}}) {
    lang->Change(c.code);
    EXPECT_EQ(lang->Current(), c.code);
    EXPECT_EQ(lang->Font(), c.font) << c.code;
    EXPECT_EQ(lang->Currency(), "$") << c.code;
  }
}

TEST_F(LangManagerTest, ChangeIsStoredForTheNextStart) {
  LangManager* lang = Make(SystemLanguage::English);
  lang->Change("th");
  EXPECT_EQ(eng().prefs().GetString("LANGUAGE"), "th");
  EXPECT_EQ(Make(SystemLanguage::French)->Current(), "th");
}

TEST_F(LangManagerTest, SingleLanguageBuildAlwaysAnswersEnglish) {
  LangManager* lang = Make(SystemLanguage::Thai);
  // Switched off after Initialize, so the getters must consult the flag at each call.
  AppConst::IsMultiLanguage = false;
  EXPECT_FALSE(lang->Enabled());
  EXPECT_EQ(lang->Current(), "en");
  EXPECT_EQ(lang->Font(), "zh");
  EXPECT_EQ(lang->Currency(), "$");
}

}  // namespace
}  // namespace host
