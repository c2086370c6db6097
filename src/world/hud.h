// Texts of the head-up display.
#pragma once

#include <cstddef>
#include <string>

namespace trevox {

// The level time as whole minutes and seconds, "MM:SS" ("01:15" after 75.4 s).
std::string FormatLevelTime(float seconds);
// The panel's mission figure: "-" for a level of a file of the player's own (an own mission, the editor's
// test play), which belongs to none of the three missions.
std::string MissionFigure(int mission, bool ownMission);
// A figure of the panel as a whole number: cut toward zero, held within what an int holds, 0 for no number.
int ShownNumber(float value);

// Message lines start at this x of the side panel's message box and must end before its inner edge.
constexpr float kMessageLeft = 0.83f, kMessageRight = 0.975f;
constexpr float kMessageSize = 0.025f;
// The glyph height for a message line of that many characters: the usual size, or less for a line that
// would otherwise run into the box's border ("Level complete!").
float MessageGlyphSize(size_t characters);

}  // namespace trevox
