// The parsed-file cache behind every INI read and write.
#include "core/ini_store.h"

#include <map>

#include "core/app_log.h"
#include "core/ini_document.h"
#include "core/save_notices.h"
#include "platform/files.h"
#include "platform/user_folders.h"

namespace trevox {
namespace {

// No settings, language or record file comes near this; a file beyond it is something else (a log written into
// it, a disk image) and reading it would stall the start for nothing.
constexpr uint64_t kMaxIniFileBytes = uint64_t{4} << 20;

struct CachedFile {
  FileIdentity identity;
  std::string text;  // the bytes the document was parsed from: a fresh file read again need not be parsed again
  IniDocument document;
  bool tooLarge = false;  // refused unread; logged once for this version of the file
  bool notAFile = false;  // a FIFO, device or folder stands there: refused unread, logged once per version
};

// Keyed by full path; menus look texts up every frame, so a hit on a settled file costs one stat and no read.
std::map<std::string, CachedFile, std::less<>>& Cache() {
  static std::map<std::string, CachedFile, std::less<>> cache;
  return cache;
}

std::string FullPath(std::string_view file) {
  // The files the game writes may live outside the game folder; the data files never do.
  std::string native = NativePath(UserFilePath(file));
  if (!native.empty() && native.front() == '/') return native;
  return CurrentDirectory() + "/" + native;
}

// Keeps one line from splitting into two when written.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  return out;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Remembers a file too large to read, logging it the first time this version of it is seen.
void RefuseTooLarge(const std::string& path, const FileIdentity& identity, uint64_t size) {
  auto& cache = Cache();
  auto found = cache.find(path);
  if (found != cache.end() && found->second.tooLarge && found->second.identity == identity) return;
  CachedFile& entry = cache[path];
  entry.identity = identity;
  entry.text.clear();
  entry.document = IniDocument();
  entry.tooLarge = true;
  LogFormat(0, "%s: %llu bytes is too large for this file; it is not read, defaults are used and it is left as it is",
            BaseName(path).c_str(), static_cast<unsigned long long>(size));
}

// The document of path as it is now; null when the file is missing, cannot be read or is too large to be
// read (*tooLarge set then).
IniDocument* Load(const std::string& path, bool* tooLarge = nullptr) {
  if (tooLarge) *tooLarge = false;
  FileIdentity identity;
  auto& cache = Cache();
  if (!GetFileIdentity(path, &identity)) {
    cache.erase(path);
    return nullptr;
  }
  if (identity.size > kMaxIniFileBytes) {
    RefuseTooLarge(path, identity, identity.size);
    if (tooLarge) *tooLarge = true;
    return nullptr;
  }
  auto found = cache.find(path);
  // A file parsed while still fresh may have changed since without its timestamps showing it.
  if (found != cache.end() && !found->second.tooLarge && found->second.identity.settled &&
      found->second.identity == identity)
    return &found->second.document;
  std::string text;
  FileProblem problem;
  if (!ReadWholeFile(path, &text, &problem, kMaxIniFileBytes)) {
    if (problem.fault == FileFault::NotAFile) {
      if (found == cache.end() || !found->second.notAFile || !(found->second.identity == identity))
        LogFormat(0, "%s; defaults are used", problem.text.c_str());
      CachedFile& entry = cache[path];
      entry = CachedFile{};
      entry.identity = identity;
      entry.notAFile = true;
      return nullptr;
    }
    cache.erase(path);
    return nullptr;
  }
  // Grown between the look and the read.
  if (text.size() > kMaxIniFileBytes) {
    RefuseTooLarge(path, identity, text.size());
    if (tooLarge) *tooLarge = true;
    return nullptr;
  }
  CachedFile& entry = cache[path];
  bool same = !entry.tooLarge && entry.identity.size == identity.size && entry.text == text;
  entry.identity = identity;
  entry.tooLarge = false;
  entry.notAFile = false;
  if (!same) {
    entry.document = IniDocument::Parse(text);
    entry.text = std::move(text);
  }
  return &entry.document;
}

}  // namespace

bool ReadIniRaw(std::string_view file, std::string_view section, std::string_view key, std::string* value) {
  if (value) value->clear();
  const IniDocument* doc = Load(FullPath(file));
  const std::string* found = doc ? doc->find(section, key) : nullptr;
  if (!found) return false;
  if (value) *value = *found;
  return true;
}

IniSectionState FindIniSection(std::string_view file, std::string_view section) {
  IniSectionState state;
  const IniDocument* doc = Load(FullPath(file));
  state.fileRead = doc != nullptr;
  state.sectionFound = doc && doc->hasSection(section);
  return state;
}

std::vector<std::string> IniSectionNames(std::string_view file) {
  const IniDocument* doc = Load(FullPath(file));
  return doc ? doc->sectionNames() : std::vector<std::string>{};
}

namespace {

bool IsSaveFile(std::string_view file) {
  for (const char* name : kSaveFileNames)
    if (BaseName(NativePath(file)) == name) return true;
  return false;
}

// Why each file was last refused: a file refused at every write is logged once, until a write goes through.
std::map<std::string, std::string, std::less<>>& Refusals() {
  static std::map<std::string, std::string, std::less<>> refusals;
  return refusals;
}

void LogRefusal(const std::string& path, const std::string& line) {
  std::string& last = Refusals()[path];
  if (last == line) return;
  last = line;
  LogString(line);
}

// The outcome of a write, told to the player for the files they would miss.
bool Reported(std::string_view file, bool ok, FileFault fault) {
  if (IsSaveFile(file)) ReportSave(BaseName(NativePath(file)), ok, fault);
  return ok;
}

}  // namespace

bool WriteIniValues(std::string_view file, const std::vector<IniChange>& changes) {
  std::string path = FullPath(file);
  const std::string name(file);
  std::vector<IniChange> clean;
  for (const IniChange& change : changes) {
    IniChange c{OneLine(TrimBlanks(change.section)), OneLine(TrimBlanks(change.key)), std::nullopt};
    if (c.section.empty() || c.key.empty()) {
      LogFormat(0, "%s: not written, empty section or key name", name.c_str());
      return false;
    }
    if (change.value) c.value = OneLine(*change.value);
    clean.push_back(std::move(c));
  }
  // The cached document is edited in place and forgotten if the write fails, so a large file is not copied.
  IniDocument fresh;
  IniDocument* doc = &fresh;
  FileProblem problem;
  if (!CheckWritablePath(path, &problem)) {
    LogRefusal(path, problem.text);
    return Reported(file, false, problem.fault);
  }
  if (FileExists(path)) {
    bool tooLarge = false;
    doc = Load(path, &tooLarge);
    // Replacing a file we cannot read would throw its contents away. A file too large is logged once already.
    if (!doc && tooLarge) return Reported(file, false, FileFault::Other);
    if (!doc) {
      LogFormat(0, "%s: cannot be read, [%s] %s not written", name.c_str(), clean.front().section.c_str(),
                clean.front().key.c_str());
      return Reported(file, false, FileFault::Other);
    }
  }
  bool changed = false;
  for (const IniChange& c : clean) {
    if (c.value) {
      doc->set(c.section, c.key, *c.value);
      changed = true;
    } else {
      changed = doc->erase(c.section, c.key) || changed;
    }
  }
  if (!changed) return true;
  if (doc->junkLines() > 0)
    LogFormat(0, "%s: %d lines are not text and were ignored", name.c_str(), doc->junkLines());
  std::string text = doc->Serialize();
  bool written = WriteFileAtomic(path, text, &problem);
  FileIdentity identity;
  if (written && GetFileIdentity(path, &identity)) {
    CachedFile& entry = Cache()[path];
    if (doc != &entry.document) entry.document = std::move(*doc);
    entry.identity = identity;
    entry.text = std::move(text);
    entry.tooLarge = false;
    entry.notAFile = false;
  } else {
    Cache().erase(path);
  }
  if (written)
    Refusals().erase(path);
  else
    LogRefusal(path, name + ": cannot be written (" + problem.text + ")");
  return Reported(file, written, problem.fault);
}

bool WriteIniRaw(std::string_view file, std::string_view section, std::string_view key, const char* value) {
  IniChange change{std::string(section), std::string(key), std::nullopt};
  if (value) change.value = value;
  return WriteIniValues(file, {change});
}

void RemoveIniLeftovers(std::string_view file) {
  int removed = RemoveStaleTempFiles(FullPath(file));
  if (removed > 0)
    LogFormat(0, "%s: %d temporary file%s of an interrupted save removed", std::string(file).c_str(), removed,
              removed == 1 ? "" : "s");
}

void DropIniCache() {
  Cache().clear();
  Refusals().clear();
}

}  // namespace trevox
