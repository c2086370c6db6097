// File access for the game: game paths written with backslashes, folder listings by pattern, atomic replacement.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace trevox {

// "Levels\\mission1.txt" -> "Levels/mission1.txt"; other bytes are kept.
std::string NativePath(std::string_view gamePath);

// The names (without folder) of the regular files in `folder` matching `pattern` ("*.bmp", "*.x", "*"),
// the extension compared without regard to letter case. Sorted by name so every run lists the same order.
// A missing folder lists nothing.
std::vector<std::string> ListFolder(std::string_view folder, std::string_view pattern);

bool FileExists(std::string_view path);  // a regular file

// Why a file could not be read or written, in the terms a player is told.
enum class FileFault { None, NotAFile, DiskFull, NotAllowed, Missing, TooLarge, Other };
struct FileProblem {
  FileFault fault = FileFault::None;
  std::string text;  // one line: the path and what stands in the way
};

// No file the game reads comes near this; anything larger is not one of its files (a disk image, a log).
inline constexpr uint64_t kMaxReadBytes = uint64_t{1} << 30;

// Whether the game may write `path`: nothing stands there yet, or a regular file does. A FIFO, device,
// folder, socket or symbolic link (dangling or not) is refused, so that nothing but our own file is replaced.
bool CheckWritablePath(std::string_view path, FileProblem* problem = nullptr);
// Opens a regular file for reading without ever waiting: a FIFO or device is refused before a byte is read.
// -1 (or null) with the reason in *problem.
int OpenForReading(std::string_view path, FileProblem* problem = nullptr);
std::FILE* OpenTextForReading(std::string_view path, FileProblem* problem = nullptr);

// What tells two versions of a file apart without reading it: a replaced or edited file changes at least one.
struct FileIdentity {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0, changedNs = 0;
  // Untouched for longer than the coarsest file clock tick: a later edit is sure to move the timestamps.
  // A file younger than that may change again within the same tick, so only a settled identity is proof.
  bool settled = false;
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs && changedNs == other.changedNs;
  }
};
bool GetFileIdentity(std::string_view path, FileIdentity* out);  // false when the file is missing
// A regular file of at most `limit` bytes, read whole (OpenForReading's checks).
bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* out, FileProblem* problem = nullptr,
                   uint64_t limit = kMaxReadBytes);
bool ReadWholeFile(std::string_view path, std::string* out, FileProblem* problem = nullptr,
                   uint64_t limit = kMaxReadBytes);
// Writes beside the target, syncs, renames over it and syncs the folder, so a crash never leaves a truncated
// file. Only where CheckWritablePath allows: what is not a regular file is never replaced.
bool WriteFileAtomic(std::string_view path, std::string_view contents, FileProblem* problem = nullptr);
// Every write into `folder` (or below it) from now on fails as on a full disk: a stand-in for a full file
// system, for runs that check how the game takes one. Empty: writes go through again.
void SimulateFullDisk(std::string_view folder);
// Deletes what WriteFileAtomic of `path` left behind when its process was killed mid-write: the temporary
// files beside the target (or beside the file a link points to) whose writing process is gone. Returns how
// many were removed.
int RemoveStaleTempFiles(std::string_view path);

// A file written in whole pieces, as logs and traces need: a piece the disk cannot take in full is cut off
// again, so the file holds whole lines only; after the first failure nothing more is written.
class WholePieceFile {
 public:
  WholePieceFile() = default;
  WholePieceFile(const WholePieceFile&) = delete;
  WholePieceFile& operator=(const WholePieceFile&) = delete;
  ~WholePieceFile();
  // Creates the file, or empties it unless `append`; only a regular file (CheckWritablePath). False with the
  // reason in Error().
  bool Open(std::string_view path, bool append);
  bool Write(std::string_view piece);
  // Flushes to the disk when `sync`, then closes; true when every write and the close went through.
  bool Close(bool sync = false);
  bool IsOpen() const { return fd_ >= 0; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

 private:
  bool Fail();
  int fd_ = -1;
  std::string path_;
  bool failed_ = false;
  std::string error_;
};

std::string CurrentDirectory();
bool ChangeDirectory(std::string_view path);

}  // namespace trevox
