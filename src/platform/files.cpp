// POSIX file services behind files.h: game paths, folder listings, whole-file reads and atomic replacement.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace trevox {
namespace {

// Only ASCII letters fold ('A' 65 becomes 'a' 97), so the bytes of accented or multi-byte
// characters must match exactly.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// '*' any run, '?' one byte, everything else compared without regard to letter case.
bool MatchPattern(std::string_view pattern, std::string_view name) {
  // starP remembers the latest '*' and starN where the text after it was last tried. "*.bmp"
  // against "a.b.bmp" first matches ".b" at index 1, fails on 'm' against '.', and goes back to
  // try from index 2; the match succeeds from index 3.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern characters left over after trailing stars mean the name was too short: "a*" matches
  // "a", "a?" does not.
  return p == pattern.size();
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // One write may take fewer bytes than it was given, so the loop drops what went in and offers
    // the rest.
    ssize_t done = ::write(fd, data.data(), data.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(done));
  }
  return true;
}

// The output is emptied before the file is opened, so after any failure the caller holds an empty
// container, not old or partial data.
template <typename Container>
bool ReadInto(std::string_view path, Container* out) {
  if (!out) return false;
  out->clear();
  int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // A folder can be opened read-only, so the type is checked here, on the open descriptor, which
  // is certain to be the file read below.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  char chunk[65536];
  // Reading runs until the end of the file instead of relying on the size from fstat, which may
  // change meanwhile.
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      out->clear();
      return false;
    }
    if (got == 0) break;
    out->insert(out->end(), chunk, chunk + got);
  }
  ::close(fd);
  return true;
}

// The folder of a path, for syncing the rename into place.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a write to `path` must replace: the path itself, or where its chain of symbolic links ends (a link
// whose target is missing names the file to create). Relative links resolve against their own folder.
std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    // lstat looks at the link itself; where nothing exists yet, the current name is the one to
    // create.
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char target[PATH_MAX];
    ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
    if (length <= 0) return current;
    // readlink adds no terminating zero, so the returned length must set the end of the string.
    std::string next(target, static_cast<size_t>(length));
    if (next.front() != '/') {
      std::string folder = FolderOf(current);
      // A link "/save/a" to "../b" becomes "/save/../b"; the root case avoids a double slash.
      next = (folder == "/" ? "" : folder) + "/" + next;
    }
    current = next;
  }
  return {};  // a loop of links (or a chain too long to follow): nothing to write
}

// Shared by the writer and the cleanup, which must agree on the names.
std::string TempPrefix(const std::string& target) { return target + ".tmp."; }

}  // namespace

std::string NativePath(std::string_view gamePath) {
  std::string path(gamePath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::vector<std::string> ListFolder(std::string_view folder, std::string_view pattern) {
  std::string dir = NativePath(folder);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty()) dir = ".";
  std::vector<std::string> names;
  DIR* handle = ::opendir(dir.c_str());
  if (!handle) return names;
  // Windows lets "*.*" mean every file, dot or not.
  bool all = pattern == "*" || pattern == "*.*";
  while (dirent* entry = ::readdir(handle)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!all && !MatchPattern(pattern, name)) continue;
    struct stat info {};
    std::string full = dir + "/" + std::string(name);
    // stat follows links, so a link to a regular file is listed, while folders and dangling links
    // are not.
    if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    names.emplace_back(name);
  }
  ::closedir(handle);
  // readdir gives no particular order; sorting by byte value makes the listing repeatable, with
  // capitals before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

bool FileExists(std::string_view path) {
  struct stat info {};
  return ::stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool GetFileIdentity(std::string_view path, FileIdentity* out) {
  struct stat info {};
  if (!out || ::stat(NativePath(path).c_str(), &info) != 0) return false;
  out->device = static_cast<uint64_t>(info.st_dev);
  out->inode = static_cast<uint64_t>(info.st_ino);
  out->size = static_cast<uint64_t>(info.st_size);
  out->modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  out->changedNs = static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  // Two seconds covers jiffy-stamped kernels and the 2-second clock of FAT alike.
  constexpr int64_t kSettleNs = 2000000000;
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  int64_t nowNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  // A file touched moments ago could change again under the same timestamp, so its identity is not
  // yet conclusive. A timestamp in the future gives a negative age and also counts as unsettled.
  out->settled = nowNs - std::max(out->modifiedNs, out->changedNs) > kSettleNs;
  return true;
}

bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* out) { return ReadInto(path, out); }
bool ReadWholeFile(std::string_view path, std::string* out) { return ReadInto(path, out); }

// Writes a temporary file beside the target, syncs it, then renames it over the target, so a
// reader finds either the old contents or the new. The temporary file must share the target's
// folder because rename cannot cross file systems.
bool WriteFileAtomic(std::string_view path, std::string_view contents) {
  std::string target = NativePath(path);
  if (target.empty()) return false;
  // Renaming onto a link would replace the link itself, so its final target is written instead.
  target = ResolveLinks(target);
  if (target.empty()) return false;
  // A fresh name opened exclusively, so a stale or planted temp file is never written through.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TempPrefix(target) + std::to_string(::getpid()) + "." + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  struct stat old {};
  // The replacement is a new file and would otherwise lose the old one's permissions; the mask
  // drops the file type bits.
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when writing has failed.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself lasts through a power loss only once the folder is synced. The new contents
  // are already in place, so a failure here is not reported.
  int dirFd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

int RemoveStaleTempFiles(std::string_view path) {
  std::string target = NativePath(path);
  if (target.empty()) return 0;
  target = ResolveLinks(target);
  if (target.empty()) return 0;
  std::string folder = FolderOf(target);
  // readdir yields bare names, so the prefix is built without the folder.
  std::string prefix = TempPrefix(target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1));
  DIR* handle = ::opendir(folder.c_str());
  if (!handle) return 0;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(handle)) {
    std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    // Exactly "<pid>.<attempt>", as WriteFileAtomic names them; anything else is not ours to delete.
    std::string_view rest = name.substr(prefix.size());
    size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) continue;
    std::string_view pidText = rest.substr(0, dot), attemptText = rest.substr(dot + 1);
    // Ten digits at most keep stoll within range, and a second dot fails the digit test.
    auto digits = [](std::string_view t) { return t.size() <= 10 && t.find_first_not_of("0123456789") == t.npos; };
    if (!digits(pidText) || !digits(attemptText)) continue;
    // Files carrying this process's own id count as stale, so the cleanup must not overlap a write
    // to the same path here.
    long long pid = std::stoll(std::string(pidText));
    // Another running game writing the same file keeps its temporary file.
    bool alive = pid > 0 && pid <= INT_MAX && pid != ::getpid() &&
                 (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    // Names are gathered first and deleted after the scan, so the folder is not altered while it
    // is being read.
    if (!alive) stale.push_back((folder == "/" ? "" : folder) + "/" + std::string(name));
  }
  ::closedir(handle);
  int removed = 0;
  for (const std::string& file : stale) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(file.c_str()) == 0) ++removed;
  }
  return removed;
}

WholePieceFile::~WholePieceFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Reads errno, so it must run before another call can change it. Only the first error text is
// kept.
bool WholePieceFile::Fail() {
  failed_ = true;
  if (error_.empty()) error_ = std::strerror(errno);
  return false;
}

bool WholePieceFile::Open(std::string_view path, bool append) {
  if (fd_ >= 0) Close();
  failed_ = false;
  error_.clear();
  std::string native = NativePath(path);
  fd_ = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd_ < 0) return Fail();
  return true;
}

bool WholePieceFile::Write(std::string_view piece) {
  // After one failure further pieces are refused until the next Open, so nothing lands after a
  // gap.
  if (fd_ < 0 || failed_) return false;
  // The length before the piece is the point to cut back to: if 12 of 30 bytes reach a 100-byte
  // file, it returns to 100.
  off_t before = ::lseek(fd_, 0, SEEK_END);
  if (WriteAll(fd_, piece)) return true;
  int saved = errno;
  // Whatever part of the piece went in comes off again; a device such as /dev/full has nothing to cut.
  if (before >= 0) (void)::ftruncate(fd_, before);
  // ftruncate may overwrite errno, and Fail must report the write's error.
  errno = saved;
  return Fail();
}

bool WholePieceFile::Close(bool sync) {
  // Closing again is harmless and repeats the earlier result.
  if (fd_ < 0) return !failed_;
  // EINVAL and EROFS mean the descriptor does not support syncing, as with a pipe, and do not
  // count as lost data.
  if (sync && !failed_ && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) Fail();
  if (::close(fd_) != 0 && !failed_) Fail();
  fd_ = -1;
  return !failed_;
}

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size())) {
      buffer.resize(std::char_traits<char>::length(buffer.c_str()));
      return buffer;
    }
    // ERANGE means the buffer was too small, so it doubles from 256 bytes; other errors, or a
    // buffer already beyond 1 MiB, fall back to ".".
    if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
    buffer.resize(buffer.size() * 2);
  }
}

bool ChangeDirectory(std::string_view path) {
  std::string native = NativePath(path);
  return !native.empty() && ::chdir(native.c_str()) == 0;
}

}  // namespace trevox
