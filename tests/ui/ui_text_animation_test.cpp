/*
 * Tests a component that reveals the last characters of a label step by step and then starts over.
 * Make builds a label whose animation takes the number of characters to reveal and the seconds
 * between steps; Texts runs half-second frames and gathers what the label shows after each.
 */
#include "ui/ui_text_animation.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "ui/ui_script_fixture.h"

namespace host {
namespace {

class UITextAnimationTest : public uikit_test::ScriptedUiTest {
 protected:
  UITextAnimation* Make(const std::string& s, int count, float seconds) {
    auto* o = engine::SceneObject::Create("Label", nullptr, true);
    text = o->AddComponent<engine::Text>();
    text->set_text(s);
    auto* anim = o->AddComponent<UITextAnimation>();
    anim->count = count;
    anim->time = seconds;
    return anim;
  }
  // The text after each of n half-second frames.
  std::vector<std::string> Texts(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      Step(0.5);
      out.push_back(text->text());
    }
    return out;
  }
  engine::Text* text = nullptr;
};

TEST_F(UITextAnimationTest, RevealsTheLastCharactersOneByOneAndStartsOver) {
  Make("Loading...", 3, 0.5f);
  // Seven characters stay and three come in, so the cycle has four states: 8, 9, 10, then 7
  // characters.
  EXPECT_EQ(Texts(6),
            (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading", "Loading.", "Loading.."}));
}

TEST_F(UITextAnimationTest, CountZeroTakesTheWholeTextInCharacters) {
  auto* anim = Make("äb", 0, 0.5f);
  // The text is 2 characters but 3 bytes long; cutting it by bytes would split the first one.
  EXPECT_EQ(Texts(4), (std::vector<std::string>{"ä", "äb", "", "ä"}));
  EXPECT_EQ(anim->count, 2);
}

TEST_F(UITextAnimationTest, AtMostOneStepPerFrame) {
  Make("ab", 2, 0.5f);
  Step(2.0);
  EXPECT_EQ(text->text(), "a");
  // 1.5 s are left from the long frame, so the next step comes at once.
  Step(0.01);
  EXPECT_EQ(text->text(), "ab");
}

TEST_F(UITextAnimationTest, AChangedTextIsReplacedByTheKeptOne) {
  Make("abc", 1, 0.5f);
  Step(0.25);
  text->set_text("other");
  Step(0.25);
  EXPECT_EQ(text->text(), "abc");
}

TEST_F(UITextAnimationTest, CountsOutsideTheTextStayInsideIt) {
  Make("abc", 5, 0.5f);
  // The lengths run from 3 - 5 + 1 = -1 up to 3, then back to -2; those below zero show as empty.
  EXPECT_EQ(Texts(6), (std::vector<std::string>{"", "", "a", "ab", "abc", ""}));
  Make("abc", -1, 0.5f);
  EXPECT_EQ(Texts(2), (std::vector<std::string>{"abc", "abc"}));
}

TEST_F(UITextAnimationTest, ScriptsReachTimeAndCount) {
  auto* anim = Make("abc", 1, 0.5f);
  SetGlobal("anim", anim);
  Run("anim.time = 2; anim.count = 2");
  EXPECT_FLOAT_EQ(anim->time, 2);
  EXPECT_EQ(Eval<int>("anim.count"), 2);
}

}  // namespace
}  // namespace host
