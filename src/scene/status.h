// Facing of a map character. The value is also the row of frames in CharacterData.
#pragma once

namespace host {

enum class Status : int { Down = 0, Left = 1, Right = 2, Up = 3, None = 4 };

}  // namespace host
