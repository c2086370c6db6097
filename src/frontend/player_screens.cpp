// Linking the roster, the welcome screen and the high-score tables.
#include "frontend/player_screens.h"

namespace trevox {

PlayerScreens::PlayerScreens() : roster(false) {
  roster.welcome = &welcome;
  welcome.roster = &roster;
  scores.roster = &roster;
  scores.welcome = &welcome;
}

void PlayerScreens::loadRecords() {
  roster.rebuildItems();
  scores.loadAtStart();
}

PlayerScreens& ThePlayerScreens() {
  static PlayerScreens screens;
  return screens;
}

}  // namespace trevox
