/*
 * Forwards each static call to the UI system, which holds the current colour, the labels and the
 * registered behaviours.
 */
#include "engine/ui/gui.h"

#include <string>

namespace engine {

Color Gui::color() { return UiSystem::Get().guiColor(); }
void Gui::set_color(Color color) { UiSystem::Get().set_guiColor(color); }

void Gui::Label(Rect position, std::string_view text) {
  UiSystem& ui = UiSystem::Get();
  // The text is copied into the label, so the caller's view need not outlive the call.
  ui.AddLabel({position, std::string(text), ui.guiColor()});
}

void Gui::Label(Rect position, std::string_view text, Color color) {
  UiSystem::Get().AddLabel({position, std::string(text), color});
}

void Gui::Register(Behaviour* behaviour) {
  if (behaviour) UiSystem::Get().RegisterGui(behaviour);
}

void Gui::Unregister(Behaviour* behaviour) {
  if (UiSystem* ui = UiSystem::TryGet(); ui && behaviour) ui->UnregisterGui(behaviour);
}

const std::vector<GuiLabel>& Gui::LastFrameLabels() { return UiSystem::Get().lastFrameLabels(); }

}  // namespace engine
