// The front end's screens by ScreenState number.
#include "frontend/screens.h"

#include "app/screen_state.h"
#include "frontend/interim_screen.h"
#include "frontend/pause_menu.h"
#include "frontend/player_screens.h"

namespace trevox {
namespace {

// Stand-ins until these screens are built; each goes when its screen arrives.
InterimScreen interimOptions("OPTIONS");

}  // namespace

void BindFrontEndScreens(const std::function<void(int, Screen*)>& bind) {
  PlayerScreens& players = ThePlayerScreens();
  bind(PlayerSelect, &players.roster);
  bind(Welcome, &players.welcome);
  bind(PauseMenu, &ThePauseMenu());
  bind(HighScores, &players.scores);
  bind(Options, &interimOptions);
}

}  // namespace trevox
