// One game per save folder: a lock file in it, held while the game runs and let go by the kernel when it ends.
#pragma once

#include <string>

namespace trevox {

class SaveFolderLock {
 public:
  SaveFolderLock() = default;
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;
  ~SaveFolderLock();

  enum class Result { Held, Busy, Failed };
  // Takes the lock on "trevox.lock" in `folder` without waiting. Busy: another game holds it. Failed: the lock
  // file cannot be made (a read-only folder, something that is not a file in its place), with *error set.
  Result Acquire(const std::string& folder, std::string* error);

 private:
  int fd_ = -1;
};

inline constexpr const char* kSaveLockFileName = "trevox.lock";

}  // namespace trevox
