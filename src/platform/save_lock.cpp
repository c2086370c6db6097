// The save folder's lock on flock(2): advisory, per open file, dropped with the last descriptor at exit or death.
#include "platform/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace trevox {

SaveFolderLock::~SaveFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

SaveFolderLock::Result SaveFolderLock::Acquire(const std::string& folder, std::string* error) {
  std::string path = (folder.empty() ? std::string(".") : folder) + "/" + kSaveLockFileName;
  // Never truncated and never followed through a link: the file holds nothing, only its lock counts.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (error) *error = path + " is not a regular file";
    return Result::Failed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int saved = errno;
    ::close(fd);
    if (saved == EWOULDBLOCK) return Result::Busy;
    if (error) *error = path + ": " + std::strerror(saved);
    return Result::Failed;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Result::Held;
}

}  // namespace trevox
