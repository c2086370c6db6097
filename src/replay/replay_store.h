// The replays/ folder beside the saves: each game's file written whole, the old ones let go, the best one found.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "replay/replay_file.h"

namespace trevox {

struct StoredReplay {
  std::string path;
  ReplaySummary summary;
};

class ReplayStore {
 public:
  static constexpr size_t kKeptGames = 20;
  // `folder` is made when the first replay is written. `standing` says whether a game still has its entry in
  // a high-score table; those are kept however old.
  ReplayStore(std::string folder, std::function<bool(const ReplaySummary&)> standing);

  // Numbers the game after the newest on disk, writes it atomically, then lets go of what is no longer kept.
  // False (and a log line) when it cannot be written.
  bool Save(Replay replay);
  // The number the next game gets, and the writing of a file already encoded with it.
  uint64_t NextSequence() const;
  bool Write(const std::string& bytes, const ReplaySummary& summary);
  // Every replay whose header reads, oldest first.
  std::vector<StoredReplay> List() const;
  // The finished game with the highest score; false when there is none.
  bool Best(StoredReplay* out) const;
  // The newest finished game of this difficulty, player and score (a high-score entry's game).
  bool FindEntry(int difficulty, const std::string& player, int score, StoredReplay* out) const;
  void Prune() const;
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::function<bool(const ReplaySummary&)> standing_;
  // What the folder held when last read: only this store writes there while the game runs, and the high-score
  // screen asks every frame.
  mutable std::vector<StoredReplay> listed_;
  mutable bool listedValid_ = false;
};

// replays/ in the folder of the saves.
std::string DefaultReplayFolder();

}  // namespace trevox
