// Saves that failed: kept until the same file is saved again, told to the player and seen in the exit code.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace trevox {

// Every save of config.ini, players.ini or scores.ini reports here how it went; a later save that goes
// through clears that file's failure (what is in memory was kept and written after all).
void ReportSave(std::string_view file, bool ok, FileFault fault);
// At least one save of this run failed, whether mended since or not: the run ends with exit code 1.
bool AnySaveFailed();
// The line to show while a save stays failed, in the current language ("Could not save the player list:
// the disk is full"); empty when every file is saved.
std::string SaveNotice();
// Told the notice whenever it changes (an empty text when the last failure is mended); told the current one
// at once when set. Null to stop.
void SetSaveNoticeObserver(std::function<void(const std::string&)> observer);
// Forgets everything, for tests that run several sessions in one process.
void ResetSaveNotices();

}  // namespace trevox
