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
#include <filesystem>

namespace trevox {
namespace {

// Reads, lists and writes files through POSIX calls, turning game paths into native ones first.
// Reads go through OpenForReading, which admits regular files, and both ReadWholeFile overloads
// share ReadInto. Writes take two routes: WriteFileAtomic fills a temporary file and renames it
// over the target, while WholePieceFile keeps one descriptor open and cuts off a piece that
// failed. Both routes ask CheckWritablePath first and OnSimulatedFullDisk before any byte goes
// out. The simulated folder is the state these calls share, and failures travel as errno until
// Refuse or Fail turns them into text, so errno must be saved before any cleanup call.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// '*' any run, '?' one byte, everything else compared without regard to letter case.
bool MatchPattern(std::string_view pattern, std::string_view name) {
  // starP and starN remember the last '*' and how far it reaches, so a mismatch can retry with
  // that star taking one more byte. With "*.bmp" and "a.b.bmp" the star first stops at the first
  // dot, "m" then meets the second dot, and the star widens until the last ".bmp" fits.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // Widening the latest star is enough: an earlier star already matched at its leftmost place,
      // so moving it could not help. starN grows on each retry, which ends the loop.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Leftover pattern other than stars means the name was too short: "a?" does not match "a".
  return p == pattern.size();
}

// write may take fewer bytes than offered, so the rest is offered again until nothing is left. On
// false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t done = ::write(fd, data.data(), data.size());
    if (done < 0) {
      // A signal came before any byte was taken; the same data is simply offered again.
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(done));
  }
  return true;
}

// The result is false in every case, so a caller can report and return in one statement. A null
// problem drops the text.
bool Refuse(FileProblem* problem, FileFault fault, std::string text) {
  if (problem) *problem = FileProblem{fault, std::move(text)};
  return false;
}

FileFault FaultOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileFault::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileFault::NotAllowed;
    case ENOENT:
    case ENOTDIR:
      return FileFault::Missing;
    case EISDIR:
    case ELOOP:
      return FileFault::NotAFile;
    default:
      return FileFault::Other;
  }
}

// The error comes in as a value because a close or unlink before this call may already have
// changed errno.
bool RefuseErrno(FileProblem* problem, const std::string& path, int error) {
  return Refuse(problem, FaultOf(error), path + ": " + std::strerror(error));
}

// A symbolic link can be recognised only in a mode from lstat; stat and fstat report what the link
// leads to.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

// The last argument completes the sentence: "read" gives "x is a FIFO, not a regular file: it is
// not read".
std::string NotAFileText(const std::string& path, mode_t mode, const char* what) {
  return path + " is " + KindOf(mode) + ", not a regular file: it is not " + what;
}

// Holds a normalised absolute folder without a trailing slash, or an empty string while no full
// disk is simulated.
std::string& SimulatedFullFolder() {
  static std::string folder;
  return folder;
}

std::string AbsolutePath(const std::string& path) {
  return !path.empty() && path.front() == '/' ? path : CurrentDirectory() + "/" + path;
}

bool OnSimulatedFullDisk(const std::string& path) {
  const std::string& full = SimulatedFullFolder();
  if (full.empty()) return false;
  // The root is the one stored folder that ends in a slash, so the component test below would not
  // match its files.
  if (full == "/") return true;
  std::string absolute = std::filesystem::path(AbsolutePath(path)).lexically_normal().string();
  // The prefix must end at a whole path component: for "/tmp/full", the path "/tmp/full/a" matches
  // but "/tmp/fuller" does not.
  return absolute.compare(0, full.size(), full) == 0 && (absolute.size() == full.size() || absolute[full.size()] == '/');
}

// Serves both the byte vector and the string. The output is cleared before the file is opened and
// again on a later failure, so a caller never sees part of a file.
template <typename Container>
bool ReadInto(std::string_view path, Container* out, FileProblem* problem, uint64_t limit) {
  if (!out) return false;
  out->clear();
  int fd = OpenForReading(path, problem);
  if (fd < 0) return false;
  struct stat info {};
  // Refuses an oversized file before reading any of it. The limit is inclusive: with a limit of
  // 10, a file of 10 bytes is read and one of 11 is not.
  if (::fstat(fd, &info) == 0 && static_cast<uint64_t>(info.st_size) > limit) {
    ::close(fd);
    return Refuse(problem, FileFault::TooLarge,
                  NativePath(path) + " holds " + std::to_string(info.st_size) + " bytes, more than " +
                      std::to_string(limit) + ": it is not read");
  }
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved here because close may overwrite errno.
      int error = errno;
      ::close(fd);
      out->clear();
      return RefuseErrno(problem, NativePath(path), error);
    }
    if (got == 0) break;
    if (out->size() + static_cast<uint64_t>(got) > limit) {  // grew while being read
      ::close(fd);
      out->clear();
      return Refuse(problem, FileFault::TooLarge, NativePath(path) + " grows past " + std::to_string(limit) +
                                                      " bytes while read: it is not read");
    }
    out->insert(out->end(), chunk, chunk + got);
  }
  ::close(fd);
  return true;
}

// The folder of a path, for syncing the rename into place.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/save.txt" the part before the slash is empty, which would not name the root.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a write to `path` must replace: the path itself, or where its chain of symbolic links ends (a link
// whose target is missing names the file to create). Relative links resolve against their own folder.
std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    // A path that cannot be looked at ends the chain too, which is how a link's missing target
    // becomes the result.
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char target[PATH_MAX];
    // readlink does not terminate its result, so the string below is built from the returned
    // length.
    ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
    if (length <= 0) return current;
    std::string next(target, static_cast<size_t>(length));
    if (next.front() != '/') {
      std::string folder = FolderOf(current);
      // The link "/saves/cfg" pointing to "../x" becomes "/saves/../x". The root is left out so
      // that the result does not start with two slashes.
      next = (folder == "/" ? "" : folder) + "/" + next;
    }
    current = next;
  }
  return {};  // a loop of links (or a chain too long to follow): nothing to write
}

// WriteFileAtomic and RemoveStaleTempFiles both build names from this, so they must agree on it:
// "a.ini" written by process 4711 first tries "a.ini.tmp.4711.0".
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
  // An empty folder name means the current folder; opendir would fail on an empty string.
  if (dir.empty()) dir.assign(1, '.');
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
    // stat follows links, so a link to a regular file is listed, while a dangling link or a file
    // that vanished since readdir is skipped.
    if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    names.emplace_back(name);
  }
  ::closedir(handle);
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
  // The later of the two stamps counts: a change 1.5 seconds ago is not settled, one 3 seconds ago
  // is. A stamp in the future gives a negative age and so is not settled either.
  out->settled = nowNs - std::max(out->modifiedNs, out->changedNs) > kSettleNs;
  return true;
}

bool CheckWritablePath(std::string_view path, FileProblem* problem) {
  std::string native = NativePath(path);
  if (native.empty()) return Refuse(problem, FileFault::Missing, "no file name given");
  struct stat info {};
  // lstat looks at the link itself; stat would follow it and let a link to a regular file pass.
  if (::lstat(native.c_str(), &info) != 0) {
    // A missing parent folder gives ENOENT as well, so true does not promise that the file can be
    // created; the open that follows reports that.
    if (errno == ENOENT) return true;  // made new
    return RefuseErrno(problem, native, errno);
  }
  if (S_ISREG(info.st_mode)) return true;
  return Refuse(problem, FileFault::NotAFile, NotAFileText(native, info.st_mode, "written over"));
}

// On success the caller owns the descriptor and must close it. The comma returns below fill in the
// problem first and then yield -1.
int OpenForReading(std::string_view path, FileProblem* problem) {
  std::string native = NativePath(path);
  struct stat info {};
  // Looked at before it is opened: opening some devices already does something.
  if (::stat(native.c_str(), &info) != 0) return RefuseErrno(problem, native, errno), -1;
  if (!S_ISREG(info.st_mode)) return Refuse(problem, FileFault::NotAFile, NotAFileText(native, info.st_mode, "read")), -1;
  // Without O_NONBLOCK, a FIFO put in its place since would hold the open until a writer comes.
  int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return RefuseErrno(problem, native, errno), -1;
  // The path may have been replaced between stat and open, so the opened file itself is checked
  // again.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Refuse(problem, FileFault::NotAFile, NotAFileText(native, info.st_mode, "read")), -1;
  }
  // Non-blocking mode was needed for the open alone; it is taken off so that readers get an
  // ordinary descriptor.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::FILE* OpenTextForReading(std::string_view path, FileProblem* problem) {
  int fd = OpenForReading(path, problem);
  if (fd < 0) return nullptr;
  // From here the stream owns the descriptor, and fclose closes both. If fdopen fails, the
  // descriptor is still ours to close.
  std::FILE* file = ::fdopen(fd, "r");
  if (!file) {
    RefuseErrno(problem, NativePath(path), errno);
    ::close(fd);
  }
  return file;
}

bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* out, FileProblem* problem, uint64_t limit) {
  return ReadInto(path, out, problem, limit);
}
bool ReadWholeFile(std::string_view path, std::string* out, FileProblem* problem, uint64_t limit) {
  return ReadInto(path, out, problem, limit);
}

void SimulateFullDisk(std::string_view folder) {
  // Stored as an absolute path, so a later ChangeDirectory does not move the simulated disk. Empty
  // is kept apart because AbsolutePath would turn it into the current folder.
  std::string absolute =
      folder.empty() ? std::string() : std::filesystem::path(AbsolutePath(NativePath(folder))).lexically_normal().string();
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  SimulatedFullFolder() = absolute;
}

bool WriteFileAtomic(std::string_view path, std::string_view contents, FileProblem* problem) {
  std::string target = NativePath(path);
  if (!CheckWritablePath(target, problem)) return false;
  if (OnSimulatedFullDisk(target)) return RefuseErrno(problem, target, ENOSPC);
  // A fresh name opened exclusively, so a stale or planted temp file is never written through.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TempPrefix(target) + std::to_string(::getpid()) + "." + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a name already taken leads to the next attempt; any other error would meet every name
    // alike.
    if (fd < 0 && errno != EEXIST) return RefuseErrno(problem, target, errno);
  }
  if (fd < 0) return RefuseErrno(problem, target, EEXIST);
  struct stat old {};
  // The rename puts a new file in place of the old one, so the old permission bits are copied over
  // first or they would be lost.
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  // The contents must reach the disk before the rename, or a crash could leave the final name on a
  // file without its data.
  bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
  int error = errno;
  // A close can report a late write error. It counts only when nothing failed before, so the first
  // cause is the one told.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // Looked at again just before the rename: whatever was put there while we wrote is not ours either.
  if (ok && !CheckWritablePath(target, problem)) {
    ::unlink(temp.c_str());
    return false;
  }
  // The temporary file lies in the target's own folder, hence on the same file system, where a
  // rename replaces the target in one step.
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return RefuseErrno(problem, target, error);
  }
  // Syncing the folder makes the rename itself last through a crash. The new contents are already
  // in place, so a failure here does not change the result.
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
  // readdir gives bare names, so the prefix is built from the target's name without its folder.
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
    // Ten digits at most keep stoll in range, though 9999999999 still exceeds a process id, hence
    // the INT_MAX test before the cast below.
    auto digits = [](std::string_view t) { return t.size() <= 10 && t.find_first_not_of("0123456789") == t.npos; };
    if (!digits(pidText) || !digits(attemptText)) continue;
    // Signal 0 only probes: success or EPERM means the process exists. Our own id counts as stale,
    // because an earlier process may have had the same number, so this must not run while this
    // process is writing the same file.
    long long pid = std::stoll(std::string(pidText));
    // Another running game writing the same file keeps its temporary file.
    bool alive = pid > 0 && pid <= INT_MAX && pid != ::getpid() &&
                 (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    if (!alive) stale.push_back((folder == "/" ? "" : folder) + "/" + std::string(name));
  }
  ::closedir(handle);
  int removed = 0;
  for (const std::string& file : stale) {
    struct stat info {};
    // Checked again right before deletion, and only files really removed are counted.
    if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(file.c_str()) == 0) ++removed;
  }
  return removed;
}

WholePieceFile::~WholePieceFile() {
  // A failure here goes unreported; call Close to learn whether everything went through.
  if (fd_ >= 0) ::close(fd_);
}

// Must be called while errno still holds the cause. The first error text is kept.
bool WholePieceFile::Fail() {
  failed_ = true;
  if (error_.empty()) error_ = std::strerror(errno);
  return false;
}

bool WholePieceFile::Open(std::string_view path, bool append) {
  // Reopening closes the previous file and drops its result, then starts with a clear failure
  // state.
  if (fd_ >= 0) Close();
  failed_ = false;
  error_.clear();
  path_ = NativePath(path);
  FileProblem problem;
  if (!CheckWritablePath(path_, &problem)) {
    failed_ = true;
    error_ = problem.text;
    return false;
  }
  // O_NONBLOCK and O_NOFOLLOW: a FIFO or link put there since the look is refused below, not waited on.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) return Fail();
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    failed_ = true;
    error_ = NotAFileText(path_, info.st_mode, "written over");
    return false;
  }
  // Emptied only after the check above, not by a flag at open, so nothing but a confirmed regular
  // file is cut. After a failure the descriptor stays open, but Write refuses until the next Open.
  if (!append && ::ftruncate(fd_, 0) != 0) return Fail();
  // F_SETFL replaces the status flags, so both branches also switch non-blocking mode off.
  if (append) ::fcntl(fd_, F_SETFL, O_APPEND);
  else ::fcntl(fd_, F_SETFL, 0);
  return true;
}

bool WholePieceFile::Write(std::string_view piece) {
  if (fd_ < 0 || failed_) return false;
  // Moves to the end and notes the length there, which is where a failed piece is cut off again.
  off_t before = ::lseek(fd_, 0, SEEK_END);
  if (OnSimulatedFullDisk(path_)) {
    errno = ENOSPC;
    return Fail();
  }
  if (WriteAll(fd_, piece)) return true;
  int saved = errno;
  // Whatever part of the piece went in comes off again; a device such as /dev/full has nothing to cut.
  if (before >= 0) (void)::ftruncate(fd_, before);
  errno = saved;
  return Fail();
}

bool WholePieceFile::Close(bool sync) {
  if (fd_ < 0) return !failed_;
  // EINVAL and EROFS mean that this kind of file cannot be synced, which is not counted as a
  // failed write.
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
    // ERANGE means the buffer was too small, so it doubles from 256 bytes until it has passed 1
    // MiB. On any other error "." still works as a relative folder.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
    buffer.resize(buffer.size() * 2);
  }
}

// The current folder belongs to the whole process, so this changes what every relative path means
// from then on.
bool ChangeDirectory(std::string_view path) {
  std::string native = NativePath(path);
  return !native.empty() && ::chdir(native.c_str()) == 0;
}

}  // namespace trevox
