// The screens around the players: the roster, the welcome screen and the high-score tables, linked together.
#pragma once

#include "frontend/high_score_table.h"
#include "frontend/player_roster.h"
#include "frontend/welcome_screen.h"

namespace trevox {

struct PlayerScreens {
  PlayerScreens();  // nothing is read yet
  PlayerScreens(const PlayerScreens&) = delete;
  PlayerScreens& operator=(const PlayerScreens&) = delete;
  // Reads players.ini and scores.ini (at scene set-up, once the session's log has started).
  void loadRecords();

  PlayerRoster roster;
  WelcomeScreen welcome;
  HighScoreTable scores;
};

// The ones of the run.
PlayerScreens& ThePlayerScreens();

}  // namespace trevox
