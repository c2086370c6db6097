// Writing, listing and letting go of the replay files.
#include "replay/replay_store.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/app_log.h"
#include "platform/files.h"
#include "platform/folder_search.h"
#include "platform/user_folders.h"

namespace trevox {
namespace {

// Keeps replays as plain files and treats the folder itself as the index: numbering, pruning and
// searching all go through List, which decodes each file's summary and sorts by the sequence
// number stored in it. Saving numbers the game, encodes it, writes it and then prunes. The list is
// cached between calls, so whatever changes the folder has to clear listedValid_.
constexpr const char* kPattern = "*.replay";

// Number 42 becomes game-000042.replay. Six digits is only a minimum: the longest 64-bit number
// has 20 and makes a name of 32 characters, which still fits the buffer.
std::string FileName(uint64_t sequence) {
  char name[40];
  std::snprintf(name, sizeof name, "game-%06" PRIu64 ".replay", sequence);
  return name;
}

}  // namespace

std::string DefaultReplayFolder() {
  const std::string& state = GetUserFolders().state;
  return state.empty() ? "replays" : state + "/replays";
}

ReplayStore::ReplayStore(std::string folder, std::function<bool(const ReplaySummary&)> standing)
    : folder_(std::move(folder)), standing_(std::move(standing)) {}

std::vector<StoredReplay> ReplayStore::List() const {
  if (listedValid_) return listed_;
  std::vector<StoredReplay> found;
  for (const std::string& name : ListFolder(folder_, kPattern)) {
    StoredReplay entry{folder_ + "/" + name, {}};
    std::string bytes, error;
    // A file that cannot be read or decoded is skipped, so it neither counts for the numbering nor
    // gets pruned.
    if (!ReadWholeFile(entry.path, &bytes) || !DecodeReplaySummary(bytes, &entry.summary, &error)) continue;
    found.push_back(std::move(entry));
  }
  std::stable_sort(found.begin(), found.end(), [](const StoredReplay& a, const StoredReplay& b) {
    return a.summary.sequence < b.summary.sequence;
  });
  // The caller gets a separate copy, so Best and FindEntry may move entries out without emptying
  // the cache.
  listed_ = found;
  listedValid_ = true;
  return found;
}

uint64_t ReplayStore::NextSequence() const {
  uint64_t sequence = 0;
  for (const StoredReplay& r : List()) sequence = std::max(sequence, r.summary.sequence);
  return sequence + 1;
}

bool ReplayStore::Save(Replay replay) {
  replay.summary.sequence = NextSequence();
  replay.summary.frames = replay.frames.size();
  return Write(EncodeReplay(replay), replay.summary);
}

bool ReplayStore::Write(const std::string& bytes, const ReplaySummary& summary) {
  std::string path = folder_ + "/" + FileName(summary.sequence);
  listedValid_ = false;
  if (!MakeFolders(folder_) || !WriteFileAtomic(path, bytes)) {
    LogFormat(0, "Replay %s: could not be written", path.c_str());
    return false;
  }
  LogFormat(0, "Replay %s written (%" PRIu64 " frames, %u bytes)", path.c_str(), summary.frames,
            static_cast<unsigned>(bytes.size()));
  Prune();
  return true;
}

void ReplayStore::Prune() const {
  std::vector<StoredReplay> all = List();
  listedValid_ = false;
  // The list is oldest first, so with 23 replays the first 3 are candidates for removal and the
  // newest 20 are not looked at.
  size_t recent = all.size() > kKeptGames ? all.size() - kKeptGames : 0;
  for (size_t i = 0; i < recent; ++i) {
    if (standing_ && standing_(all[i].summary)) continue;
    if (std::remove(all[i].path.c_str()) == 0) LogFormat(0, "Replay %s: let go", all[i].path.c_str());
  }
}

bool ReplayStore::Best(StoredReplay* out) const {
  bool found = false;
  for (StoredReplay& r : List()) {
    // On equal scores the older game stays. `found` is tested first because *out holds nothing to
    // compare with until then.
    if (!r.summary.finished || (found && r.summary.score <= out->summary.score)) continue;
    *out = std::move(r);
    found = true;
  }
  return found;
}

bool ReplayStore::FindEntry(int difficulty, const std::string& player, int score, StoredReplay* out) const {
  bool found = false;
  for (StoredReplay& r : List()) {
    if (r.summary.finished && r.summary.difficulty == difficulty && r.summary.playerName == player &&
        r.summary.score == score) {
      *out = std::move(r);  // the newest one wins: the list is oldest first
      found = true;
    }
  }
  return found;
}

}  // namespace trevox
