// The failed saves of the run and the line that tells the player about them.
#include "core/save_notices.h"

#include <map>

#include "core/language.h"

namespace trevox {
namespace {

// Keeps the latest fault of each file whose save failed and turns the one to show into a line of
// text. ReportSave updates this state and then calls Tell, which passes the line from SaveNotice
// to the observer only if it differs from the last one. A single static instance holds it all.
struct Notices {
  std::map<std::string, FileFault, std::less<>> failed;  // by base file name, the latest fault
  std::string latest;                                    // the file that failed last, shown first
  bool anyFailed = false;
  std::function<void(const std::string&)> observer;
  std::string told;
};

Notices& State() {
  static Notices notices;
  return notices;
}

std::string BaseName(std::string_view path) {
  // Cut at either kind of slash, so one file reported under different paths shares one entry.
  size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

const char* FileKey(const std::string& name) {
  if (name == "players.ini") return "SavePlayersFailed";
  if (name == "scores.ini") return "SaveScoresFailed";
  return "SaveSettingsFailed";
}

const char* FaultKey(FileFault fault) {
  switch (fault) {
    case FileFault::DiskFull:
      return "SaveDiskFull";
    case FileFault::NotAllowed:
      return "SaveNotAllowed";
    case FileFault::NotAFile:
      return "SaveNotAFile";
    default:
      return "SaveOther";
  }
}

void Tell() {
  Notices& n = State();
  std::string now = SaveNotice();
  if (now == n.told) return;
  // Stored before the call, so an observer that reports a save itself is not told the same line
  // again.
  n.told = now;
  if (n.observer) n.observer(now);
}

}  // namespace

void ReportSave(std::string_view file, bool ok, FileFault fault) {
  Notices& n = State();
  std::string name = BaseName(file);
  if (ok) {
    n.failed.erase(name);
    // If players.ini and then scores.ini failed, saving scores.ini brings the notice for
    // players.ini back; among several left, the first by name is shown.
    if (n.latest == name) n.latest = n.failed.empty() ? "" : n.failed.begin()->first;
  } else {
    n.failed[name] = fault;
    n.latest = name;
    n.anyFailed = true;
  }
  Tell();
}

bool AnySaveFailed() { return State().anyFailed; }

std::string SaveNotice() {
  const Notices& n = State();
  auto found = n.failed.find(n.latest);
  if (found == n.failed.end()) return "";
  // Copies are needed because the second lookup overwrites the shared buffer. A pointer the caller
  // still holds from LookupText changes too.
  std::string text = LookupTextCopy(FileKey(found->first));
  std::string reason = LookupTextCopy(FaultKey(found->second));
  if (text.empty()) text = "Could not save " + found->first;  // a language file without these keys
  return reason.empty() ? text : text + ": " + reason;
}

void SetSaveNoticeObserver(std::function<void(const std::string&)> observer) {
  Notices& n = State();
  n.observer = std::move(observer);
  n.told = SaveNotice();
  if (n.observer && !n.told.empty()) n.observer(n.told);
}

// The observer goes as well and has to be set again.
void ResetSaveNotices() { State() = Notices{}; }

}  // namespace trevox
