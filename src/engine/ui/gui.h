// Immediate-mode GUI: labels drawn by OnGUI each frame. Nothing is shown on this machine;
// the labels of the last finished pass are kept for the code and tests that read them.
// Rectangles are in screen units with the origin at the upper left.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_system.h"

namespace engine {

class Behaviour;

class Gui {
 public:
  // The colour of the labels that follow; white at the start of every pass.
  static Color color();
  static void set_color(Color color);
  // Ignored outside an OnGUI pass.
  static void Label(Rect position, std::string_view text);
  static void Label(Rect position, std::string_view text, Color color);

  // The behaviour must implement IOnGui; registering twice is harmless.
  static void Register(Behaviour* behaviour);
  static void Unregister(Behaviour* behaviour);

  static const std::vector<GuiLabel>& LastFrameLabels();
};

}  // namespace engine
