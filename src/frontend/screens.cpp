// The front end's screens by ScreenState number.
#include "frontend/screens.h"

#include "app/screen_state.h"
#include "frontend/interim_screen.h"
#include "frontend/pause_menu.h"

namespace trevox {
namespace {

// Stand-ins until these screens are built; each goes when its screen arrives.
InterimScreen interimPlayerSelect("SELECT PLAYER");
InterimScreen interimWelcome("Welcome");
InterimScreen interimHighScores("HighScores");
InterimScreen interimOptions("OPTIONS");

}  // namespace

void BindFrontEndScreens(const std::function<void(int, Screen*)>& bind) {
  bind(PlayerSelect, &interimPlayerSelect);
  bind(Welcome, &interimWelcome);
  bind(PauseMenu, &ThePauseMenu());
  bind(HighScores, &interimHighScores);
  bind(Options, &interimOptions);
}

}  // namespace trevox
