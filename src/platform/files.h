// File access for the game: game paths written with backslashes, folder listings by pattern, atomic replacement.
#pragma once

#include <cstdint>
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
bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* out);
bool ReadWholeFile(std::string_view path, std::string* out);
// Writes beside the target and renames over it, so a crash never leaves a truncated file. A target that is a
// symbolic link has the file it points to replaced, and stays a link.
bool WriteFileAtomic(std::string_view path, std::string_view contents);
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
  // Creates the file, or empties it unless `append`. False with the reason in Error().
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
  bool failed_ = false;
  std::string error_;
};

std::string CurrentDirectory();
bool ChangeDirectory(std::string_view path);

}  // namespace trevox
