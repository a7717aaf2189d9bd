/*
 * Checks the labels drawn by immediate-mode GUI callbacks. A small component registers itself and
 * draws two labels in each pass, and the tests read back the labels of the latest frame.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/gui.h"
#include "engine/ui/on_gui.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class Painter : public Behaviour, public IOnGui {
 public:
  int passes = 0;
  // Registration lasts from Awake to OnDestroy; disabling the component leaves it registered, but
  // its OnGUI is no longer called.
  void Awake() override { Gui::Register(this); }
  void OnDestroy() override { Gui::Unregister(this); }
  void OnGUI() override {
    ++passes;
    Gui::set_color(Color(1, 0, 0));
    Gui::Label(Rect(5, 5, 1000, 22), "first");
    // The explicit colour wins over the red set above, for this label alone.
    Gui::Label(Rect(4, 4, 1000, 22), "second", Color(0, 1, 0));
  }
};

class GuiTest : public testing_support::EngineTest {};

TEST_F(GuiTest, LabelsOfTheLastPassAreKept) {
  auto* painter = SceneObject::Create("Debug")->AddComponent<Painter>();
  Step();
  const auto& labels = Gui::LastFrameLabels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "first");
  EXPECT_EQ(labels[0].rect, Rect(5, 5, 1000, 22));
  EXPECT_EQ(labels[0].color, Color(1, 0, 0));
  EXPECT_EQ(labels[1].color, Color(0, 1, 0));
  Step();
  EXPECT_EQ(Gui::LastFrameLabels().size(), 2u);  // one pass a frame, not accumulated
  EXPECT_EQ(painter->passes, 2);
  // The pass left the colour red, yet it reads white again here, so one pass cannot tint later
  // ones.
  EXPECT_EQ(Gui::color(), Color::white());  // outside a pass

  painter->set_enabled(false);
  Step();
  EXPECT_TRUE(Gui::LastFrameLabels().empty());
}

TEST_F(GuiTest, LabelsOutsideAPassAreIgnoredAndDestroyedPaintersStop) {
  Gui::Label(Rect(0, 0, 1, 1), "stray");
  auto* o = SceneObject::Create("Debug");
  o->AddComponent<Painter>();
  Step();
  EXPECT_EQ(Gui::LastFrameLabels().size(), 2u);
  eng().Destroy(o);
  Step();  // destroyed at the end of this frame
  Step();
  EXPECT_TRUE(Gui::LastFrameLabels().empty());
}

}  // namespace
