// Serialisation of a module in the FastTracker 2 layout (version 1.04, linear frequencies, delta-coded samples).
#include "contentgen/xm_writer.h"

#include <algorithm>

namespace contentgen {

namespace {

// Lays out a complete module as little-endian bytes: header, all patterns, then each instrument
// directly followed by its sample header and sample data. SerializeXm fixes that order, and the
// Put functions append to one shared Bytes buffer without seeking back. Sizes are therefore
// written before the data they describe, and the size constants must match the fields actually
// emitted.
constexpr uint32_t kHeaderSize = 276;  // from the header-size field to the end of the order table
constexpr uint32_t kInstrumentHeaderSize = 263;
constexpr uint32_t kSampleHeaderSize = 40;

class Bytes {
 public:
  void u8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v & 0xFF);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  // A fixed-width text field, cut or padded with the given fill byte.
  void text(const std::string& s, size_t width, uint8_t fill = 0) {
    for (size_t i = 0; i < width; ++i) u8(i < s.size() ? static_cast<uint8_t>(s[i]) : fill);
  }
  void zeros(size_t n) { out.insert(out.end(), n, 0); }
  void append(const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }
  std::vector<uint8_t> out;
};

void PutHeader(Bytes& b, const XmModule& m) {
  b.text("Extended Module: ", 17);
  b.text(m.name, 20);
  b.u8(0x1A);
  b.text(m.trackerName, 20);
  b.u16(0x0104);
  b.u32(kHeaderSize);
  b.u16(static_cast<uint32_t>(m.orders.size()));
  b.u16(static_cast<uint32_t>(m.restartPosition));
  b.u16(static_cast<uint32_t>(m.channels));
  b.u16(static_cast<uint32_t>(m.patterns.size()));
  b.u16(static_cast<uint32_t>(m.instruments.size()));
  b.u16(1);  // linear frequency table
  b.u16(static_cast<uint32_t>(m.tempo));
  b.u16(static_cast<uint32_t>(m.bpm));
  for (size_t i = 0; i < 256; ++i) b.u8(i < m.orders.size() ? m.orders[i] : 0);
}

void PutPattern(Bytes& b, const XmPattern& p) {
  std::vector<uint8_t> packed = PackXmPattern(p);
  // Pattern header length, counting itself: 4 + 1 + 2 + 2 bytes.
  b.u32(9);
  b.u8(0);  // packing type
  b.u16(static_cast<uint32_t>(p.rows));
  b.u16(static_cast<uint32_t>(packed.size()));
  b.append(packed);
}

void PutEnvelope(Bytes& b, const std::vector<XmEnvelopePoint>& points) {
  // The format reserves 12 points of 4 bytes whatever the number used; unused ones are zero and
  // further ones are dropped.
  for (size_t i = 0; i < 12; ++i) {
    b.u16(i < points.size() ? points[i].tick : 0);
    b.u16(i < points.size() ? points[i].value : 0);
  }
}

void PutInstrument(Bytes& b, const XmInstrument& in) {
  const XmSample& s = in.sample;
  b.u32(kInstrumentHeaderSize);
  b.text(in.name, 22);
  b.u8(0);
  b.u16(1);  // one sample
  b.u32(kSampleHeaderSize);
  b.zeros(96);  // every note plays sample 0
  PutEnvelope(b, in.volumeEnvelope);
  PutEnvelope(b, {});
  size_t points = std::min<size_t>(in.volumeEnvelope.size(), 12);
  b.u8(static_cast<uint32_t>(points));
  b.u8(0);
  // A negative sustain point means none: the byte is 0 and bit 2 of the type stays clear, so 0 is
  // not taken for point 0.
  b.u8(in.sustainPoint < 0 ? 0 : static_cast<uint32_t>(in.sustainPoint));
  b.u8(0);
  b.u8(0);
  b.zeros(3);  // panning sustain and loop
  uint32_t volumeType = points > 0 ? 1u : 0u;
  if (points > 0 && in.sustainPoint >= 0) volumeType |= 2u;
  b.u8(volumeType);
  b.u8(0);
  b.u8(in.vibratoType);
  b.u8(in.vibratoSweep);
  b.u8(in.vibratoDepth);
  b.u8(in.vibratoRate);
  b.u16(in.fadeout);
  // The fields above fill 241 bytes, leaving 22. Adding or removing a field means changing this
  // number.
  b.zeros(kInstrumentHeaderSize - 241);  // reserved to the end of the header

  uint32_t size = static_cast<uint32_t>(s.data.size());
  // Trims the loop to the sample; testing the start first keeps the unsigned subtraction from
  // wrapping. With 400 values, start 100 and length 500, 300 remain, stored as 200 and 600 bytes.
  uint32_t loopLength = s.loopStart < size ? std::min(s.loopLength, size - s.loopStart) : 0;
  b.u32(static_cast<uint32_t>(s.data.size() * 2));
  b.u32(loopLength > 0 ? s.loopStart * 2 : 0);
  b.u32(loopLength * 2);
  b.u8(s.volume);
  b.u8(static_cast<uint8_t>(s.finetune));
  b.u8((loopLength > 0 ? 1u : 0u) | 0x10u);  // forward loop, 16-bit
  b.u8(s.panning);
  b.u8(static_cast<uint8_t>(s.relativeNote));
  b.u8(0);
  b.text(s.name, 22);

  int16_t previous = 0;
  for (int16_t v : s.data) {
    // Stores differences, wrapping at 16 bits. From 30000 to -30000 the step -60000 becomes 5536,
    // and a reader adding with the same wrap gets -30000 back.
    b.u16(static_cast<uint16_t>(static_cast<int16_t>(v - previous)));
    previous = v;
  }
}

}  // namespace

std::vector<uint8_t> PackXmPattern(const XmPattern& pattern) {
  std::vector<uint8_t> out;
  for (const XmCell& c : pattern.cells) {
    // A cell costs one flag byte plus only the fields it uses.
    uint8_t flags = 0x80;
    if (c.note) flags |= 0x01;
    if (c.instrument) flags |= 0x02;
    if (c.volume) flags |= 0x04;
    if (c.effect) flags |= 0x08;
    if (c.param) flags |= 0x10;
    // The high bit tells a flag byte from a plain note. An empty cell is just 0x80; note 49 with
    // instrument 1 gives 0x83, 49, 1. Fields must follow in flag-bit order.
    out.push_back(flags);
    if (c.note) out.push_back(c.note);
    if (c.instrument) out.push_back(c.instrument);
    if (c.volume) out.push_back(c.volume);
    if (c.effect) out.push_back(c.effect);
    if (c.param) out.push_back(c.param);
  }
  return out;
}

std::vector<uint8_t> SerializeXm(const XmModule& module) {
  Bytes b;
  PutHeader(b, module);
  for (const XmPattern& p : module.patterns) PutPattern(b, p);
  for (const XmInstrument& in : module.instruments) PutInstrument(b, in);
  return b.out;
}

}  // namespace contentgen
