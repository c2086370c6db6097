// The replay file: a checked header, the start and the frames delta-coded and deflated, a CRC-32 over all.
#include "replay/replay_file.h"

#include <zlib.h>

#include <bit>
#include <cstring>

namespace trevox {
namespace {

// Turns a recorded game into one string of bytes and back. ReplayWriter encodes the start and then
// each frame into a growing buffer; PackReplay deflates that and puts the summary before it
// uncompressed, so a summary can be read without unpacking the frames. Decoding passes through
// OpenFrame, which checks sizes, checksum and version before the body is unpacked. Each writing
// function and its reading partner must handle the same fields in the same order, and the running
// values in AddFrame and ReadFrames must advance alike.
constexpr char kMagic[8] = {'T', 'R', 'V', 'X', 'R', 'P', 'L', 'Y'};
constexpr uint32_t kFormat = 1;
// A game of several hours stays far below this; a header asking for more is not believed.
constexpr uint64_t kMaxBody = 256u << 20;
constexpr uint64_t kMaxItems = 1u << 20;  // messages or answers in one frame, frames are bounded by the body
constexpr uint64_t kMaxAnswers = 32u << 20;  // in a whole game: some hours of play

// The parameters are copied as 22 raw floats. A field added to GameplayParams stops the build
// here, and the arrays in WriteStart and ReadStart must then grow as well.
static_assert(sizeof(GameplayParams) == 22 * sizeof(float), "every tunable is a float");

class Writer {
 public:
  void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits a byte, lowest first, the top bit set on all but the last: 300 becomes 0xAC 0x02.
  void Varint(uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<uint8_t>(v));
  }
  // The sign moves to the lowest bit, so small negative numbers stay short: 0, -1, 1, -2 become 0,
  // 1, 2, 3.
  void Signed(int64_t v) { Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void Fixed32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Double(double d) {
    uint64_t bits = std::bit_cast<uint64_t>(d);
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(bits >> (8 * i)));
  }
  void Float(float f) { Fixed32(std::bit_cast<uint32_t>(f)); }
  void Text(std::string_view s) {
    Varint(s.size());
    out_.append(s);
  }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

// Reading past the end does not stop the caller: missing bytes come back as 0 and ok_ turns false
// for good, so a whole row of fields can be read before Ok is checked once.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return at_ == in_.size(); }
  size_t Position() const { return at_; }
  uint8_t Byte() {
    if (at_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<uint8_t>(in_[at_++]);
  }
  uint64_t Varint() {
    uint64_t v = 0;
    // Ten bytes hold 64 bits; if the tenth still announces another, the reader fails.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = Byte();
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    ok_ = false;
    return 0;
  }
  int64_t Signed() {
    uint64_t v = Varint();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  // A value outside 32 bits fails the reader, though a narrowed number is still returned.
  int32_t Int() {
    int64_t v = Signed();
    if (v < INT32_MIN || v > INT32_MAX) ok_ = false;
    return static_cast<int32_t>(v);
  }
  uint32_t Fixed32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }
  double Double() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(Byte()) << (8 * i);
    return std::bit_cast<double>(bits);
  }
  float Float() { return std::bit_cast<float>(Fixed32()); }
  std::string Text() {
    uint64_t n = Varint();
    // Compared with the bytes left, not as at_ + n, which a huge n could wrap round.
    if (n > in_.size() - at_) {
      ok_ = false;
      return {};
    }
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  std::string_view Rest() const { return in_.substr(at_); }

 private:
  std::string_view in_;
  size_t at_ = 0;
  bool ok_ = true;
};

void WriteSummary(Writer& w, const ReplaySummary& s) {
  w.Varint(s.sequence);
  w.Signed(s.difficulty);
  w.Text(s.playerName);
  w.Signed(s.score);
  w.Varint(s.frames);
  w.Double(s.seconds);
  w.Byte(s.finished ? 1 : 0);
}

void ReadSummary(Reader& r, ReplaySummary* s) {
  s->sequence = r.Varint();
  s->difficulty = r.Int();
  s->playerName = r.Text();
  s->score = r.Int();
  s->frames = r.Varint();
  s->seconds = r.Double();
  s->finished = r.Byte() != 0;
}

void WriteStart(Writer& w, const ReplayStart& s) {
  w.Fixed32(s.randomState);
  // Two flags share the byte, 1 for initialised and 2 for useCounter, so both together give 3.
  w.Byte(static_cast<uint8_t>((s.timer.initialised ? 1 : 0) | (s.timer.useCounter ? 2 : 0)));
  for (double d : {s.timer.frequency, s.timer.baseTime, s.timer.stopTime, s.timer.lastElapsedTime}) w.Double(d);
  w.Varint(s.counterFrequency);
  w.Varint(s.counter);
  for (int32_t v : {s.difficulty, s.mission, s.stage, s.level}) w.Signed(v);
  w.Text(s.playerName);
  w.Float(s.mouseSensitivity);
  float params[22];
  std::memcpy(params, &s.params, sizeof params);
  for (float f : params) w.Float(f);
  for (int32_t b : s.bindings) w.Signed(b);
}

void ReadStart(Reader& r, ReplayStart* s) {
  s->randomState = r.Fixed32();
  uint8_t flags = r.Byte();
  s->timer.initialised = flags & 1;
  s->timer.useCounter = flags & 2;
  s->timer.frequency = r.Double();
  s->timer.baseTime = r.Double();
  s->timer.stopTime = r.Double();
  s->timer.lastElapsedTime = r.Double();
  s->counterFrequency = r.Varint();
  s->counter = r.Varint();
  s->difficulty = r.Int();
  s->mission = r.Int();
  s->stage = r.Int();
  s->level = r.Int();
  s->playerName = r.Text();
  s->mouseSensitivity = r.Float();
  float params[22];
  for (float& f : params) f = r.Float();
  std::memcpy(&s->params, params, sizeof params);
  for (int32_t& b : s->bindings) b = r.Int();
}

void WriteQuery(Writer& w, const ReplayQuery& q) {
  w.Byte(q.kind);
  w.Signed(q.arg);
  w.Signed(q.a);
  // Only a cursor position has a second number; ReadQuery must decide by the same test or every
  // later byte is misread.
  if (q.kind == ReplayQuery::CursorPos) w.Signed(q.b);
}

ReplayQuery ReadQuery(Reader& r) {
  ReplayQuery q;
  q.kind = r.Byte();
  // An unknown kind comes back as 0 with nothing more read, which ReadFrames takes as failure.
  if (q.kind < ReplayQuery::KeyHeld || q.kind > ReplayQuery::kLastKind) {
    q.kind = 0;
    return q;
  }
  q.arg = r.Int();
  q.a = r.Int();
  if (q.kind == ReplayQuery::CursorPos) q.b = r.Int();
  return q;
}

bool ReadFrames(Reader& r, std::vector<ReplayFrame>* frames, uint64_t count, uint64_t startCounter) {
  // Every frame takes at least four bytes.
  if (!r.Ok() || count > r.Rest().size() / 4) return false;
  // The count has been held against the bytes left, so a false one cannot ask for a huge
  // allocation: 4000 bytes allow at most 1000 frames.
  frames->resize(count);
  uint64_t counter = startCounter;
  int64_t step = 0;
  uint64_t total = 0;
  uint32_t width = 0, height = 0;
  for (size_t n = 0; n < count && r.Ok(); ++n) {
    ReplayFrame& f = (*frames)[n];
    step += r.Signed();
    // A negative step wraps round in unsigned arithmetic and so moves the counter back.
    counter += static_cast<uint64_t>(step);
    f.counter = counter;
    uint64_t messages = r.Varint();
    // A message takes at least three bytes, so a count above the bytes left is refused before the
    // resize.
    if (messages > kMaxItems || messages > r.Rest().size()) return false;
    f.messages.resize(messages);
    for (ReplayMessage& m : f.messages) {
      uint64_t message = r.Varint();
      if (message > UINT32_MAX) return false;
      m.message = static_cast<uint32_t>(message);
      m.wParam = r.Varint();
      m.lParam = r.Signed();
    }
    uint64_t answers = r.Varint();
    // A run copies many answers for a few bytes, so the body's size does not bound them; the total
    // over the game does.
    total += answers;
    if (answers > kMaxItems || total > kMaxAnswers) return false;
    // The frames were sized up front, so this pointer stays good while the current frame fills.
    const std::vector<ReplayQuery>* previous = n > 0 ? &(*frames)[n - 1].queries : nullptr;
    size_t known = previous ? previous->size() : 0;
    f.queries.reserve(answers);
    while (f.queries.size() < answers && r.Ok()) {
      uint64_t run = r.Varint();
      size_t i = f.queries.size();
      // A run may pass neither the answers still due nor the end of the previous frame's. The
      // first test also keeps i + run from overflowing.
      if (run > answers - i || (run > 0 && i + run > known)) return false;
      if (run > 0)
        f.queries.insert(f.queries.end(), previous->begin() + static_cast<ptrdiff_t>(i),
                         previous->begin() + static_cast<ptrdiff_t>(i + run));
      // A run that completes the frame has no single answer after it, just as AddFrame writes
      // none.
      if (f.queries.size() < answers) {
        ReplayQuery q = ReadQuery(r);
        if (q.kind == 0) return false;
        f.queries.push_back(q);
      }
    }
    // The size holds from frame to frame until a 1 announces a new one, starting from 0 x 0.
    uint8_t sized = r.Byte();
    if (sized > 1) return false;
    if (sized) {
      uint64_t w = r.Varint(), h = r.Varint();
      if (w > UINT32_MAX || h > UINT32_MAX) return false;
      width = static_cast<uint32_t>(w);
      height = static_cast<uint32_t>(h);
    }
    f.width = width;
    f.height = height;
  }
  return r.Ok();
}

uint32_t Crc(std::string_view bytes) {
  return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The checked frame around the body: magic, format, version, summary, sizes, body, CRC. Leaves the reader
// after the summary and gives the body's sizes.
bool OpenFrame(std::string_view bytes, std::string* version, ReplaySummary* summary, uint64_t* rawSize,
               std::string_view* body, std::string* error) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    *error = !bytes.empty() && bytes.size() < sizeof kMagic && std::memcmp(bytes.data(), kMagic, bytes.size()) == 0
                 ? "the replay is cut short"
                 : "this is not a replay file";
    return false;
  }
  Reader r(bytes.substr(sizeof kMagic));
  uint64_t format = r.Varint();
  *version = r.Text();
  ReadSummary(r, summary);
  *rawSize = r.Varint();
  uint64_t packed = r.Varint();
  size_t headerEnd = sizeof kMagic + r.Position();
  // packed is tested alone first, so the sum cannot wrap round. The 4 is the checksum's length.
  if (!r.Ok() || packed > bytes.size() || headerEnd + packed + 4 > bytes.size()) {
    *error = "the replay is cut short";
    return false;
  }
  if (headerEnd + packed + 4 != bytes.size()) {
    *error = "the replay is damaged (it is longer than it says)";
    return false;
  }
  // The checksum covers everything before its own four bytes, magic and summary included.
  std::string_view content = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  if (tail.Fixed32() != Crc(content)) {
    *error = "the replay is damaged (its checksum does not match)";
    return false;
  }
  // Judged only after the checksum, so a damaged file is reported as damaged and not as another
  // version's.
  if (format != kFormat || *version != ReplayGameVersion()) {
    *error = "the replay was made by another version of the game (" + *version + ")";
    return false;
  }
  // Deflate packs at most about 1032 to 1: more than that is no body this writer made.
  if (*rawSize > kMaxBody || *rawSize > packed * 1040 + 64) {
    *error = "the replay is damaged (its size is out of range)";
    return false;
  }
  *body = bytes.substr(headerEnd, packed);
  return true;
}

}  // namespace

struct ReplayWriter::Body {
  Writer out;
};

ReplayWriter::ReplayWriter(const ReplayStart& start) : body_(std::make_unique<Body>()), counter_(start.counter) {
  WriteStart(body_->out, start);
}

// Defaulted here, where Body is complete, since its owner needs the whole type to delete it.
ReplayWriter::~ReplayWriter() = default;

// Most of a frame's answers are the previous frame's at the same place: runs of those cost one number.
void ReplayWriter::AddFrame(const ReplayFrame& f) {
  Writer& w = body_->out;
  // What is stored is the change of the step, near 0 at an even frame rate: from a start of 100,
  // counters 116, 132 and 149 have steps 16, 16 and 17 and are written as 16, 0 and 1.
  int64_t step = static_cast<int64_t>(f.counter - counter_);
  w.Signed(step - step_);
  step_ = step;
  counter_ = f.counter;
  w.Varint(f.messages.size());
  for (const ReplayMessage& m : f.messages) {
    w.Varint(m.message);
    w.Varint(m.wParam);
    w.Signed(m.lParam);
  }
  const std::vector<ReplayQuery>& q = f.queries;
  w.Varint(q.size());
  size_t i = 0;
  // Runs and single answers alternate. After A B C D, a frame of A B X D is written as run 2, X in
  // full, run 1.
  while (i < q.size()) {
    size_t run = 0;
    while (i + run < q.size() && i + run < previous_.size() && q[i + run] == previous_[i + run]) ++run;
    w.Varint(run);
    i += run;
    if (i < q.size()) WriteQuery(w, q[i++]);
  }
  previous_ = q;
  if (f.width == width_ && f.height == height_) {
    w.Byte(0);
  } else {
    w.Byte(1);
    w.Varint(f.width);
    w.Varint(f.height);
    width_ = f.width;
    height_ = f.height;
  }
  ++frames_;
}

std::string ReplayWriter::Finish(const std::string& gameVersion, ReplaySummary& summary) {
  // The body has no end mark, so the reader depends on this count. The caller's summary receives
  // it too.
  summary.frames = frames_;
  return PackReplay(body_->out.Out(), gameVersion, summary);
}

std::string PackReplay(std::string_view raw, const std::string& gameVersion, const ReplaySummary& summary) {
  // The worst-case size gives compress2 enough room; it then sets packedSize to the length used,
  // and the string is cut to that.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);

  Writer out;
  out.Out().append(kMagic, sizeof kMagic);
  out.Varint(kFormat);
  out.Text(gameVersion);
  WriteSummary(out, summary);
  out.Varint(raw.size());
  out.Varint(packed.size());
  out.Out() += packed;
  // The checksum is worked out before Fixed32 appends, so it covers exactly the bytes written so
  // far.
  out.Fixed32(Crc(out.Out()));
  return std::move(out.Out());
}

// Changing this string makes replays written under the old one unreadable, as OpenFrame wants an
// exact match.
std::string_view ReplayGameVersion() { return "trevox 0.1.0"; }

std::string EncodeReplay(const Replay& replay) {
  ReplayWriter writer(replay.start);
  for (const ReplayFrame& f : replay.frames) writer.AddFrame(f);
  // A copy, because Finish writes the frame count into it.
  ReplaySummary summary = replay.summary;
  return writer.Finish(replay.gameVersion, summary);
}

bool DecodeReplaySummary(std::string_view bytes, ReplaySummary* out, std::string* error) {
  std::string version;
  ReplaySummary summary;
  uint64_t rawSize = 0;
  std::string_view body;
  if (!OpenFrame(bytes, &version, &summary, &rawSize, &body, error)) return false;
  *out = summary;
  return true;
}

bool DecodeReplay(std::string_view bytes, Replay* out, std::string* error) {
  // Filled locally and moved out at the end, so a failure leaves the caller's replay as it was.
  Replay replay;
  uint64_t rawSize = 0;
  std::string_view body;
  if (!OpenFrame(bytes, &replay.gameVersion, &replay.summary, &rawSize, &body, error)) return false;
  // OpenFrame has capped this size at 256 MiB.
  std::string raw(rawSize, '\0');
  uLongf size = static_cast<uLongf>(rawSize);
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                 static_cast<uLong>(body.size())) != Z_OK ||
      size != rawSize) {
    *error = "the replay is damaged (its frames cannot be unpacked)";
    return false;
  }
  Reader r(raw);
  ReadStart(r, &replay.start);
  // Bytes left over after the last frame count as damage too.
  if (!r.Ok() || !ReadFrames(r, &replay.frames, replay.summary.frames, replay.start.counter) || !r.AtEnd()) {
    *error = "the replay is damaged (its frames do not read)";
    return false;
  }
  *out = std::move(replay);
  return true;
}

}  // namespace trevox
