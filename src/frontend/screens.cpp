// The front end's screens by ScreenState number.
#include "frontend/screens.h"

#include "app/screen_state.h"
#include "frontend/logo_screen.h"
#include "frontend/main_menu.h"
#include "frontend/options_screen.h"
#include "frontend/pause_menu.h"
#include "frontend/player_screens.h"

namespace trevox {

void BindFrontEndScreens(const std::function<void(int, Screen*)>& bind) {
  bind(MainMenu, &TheMainMenu());
  PlayerScreens& players = ThePlayerScreens();
  bind(PlayerSelect, &players.roster);
  bind(Welcome, &players.welcome);
  bind(PauseMenu, &ThePauseMenu());
  bind(HighScores, &players.scores);
  bind(Options, &TheOptionsScreen());
  bind(Logo, &TheLogoScreen());
  // A language chosen in the options reaches every screen's texts at once.
  TheOptionsScreen().languageChanged = [&players] {
    TheMainMenu().loadTexts();
    players.roster.retranslate();
    players.welcome.retranslate();
  };
}

}  // namespace trevox
