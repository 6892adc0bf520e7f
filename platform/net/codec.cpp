/*
 * Turns messages into msgpack bytes and back, and prints the protocol as a table. A message lists
 * its fields through a fields() member that takes a visitor, and four visitors share that list:
 * FieldCounter, Encoder, Decoder and Describer, so the order of the calls in fields() is the order
 * on the wire. Encoding appends to the caller's buffer. Decoding walks a packet message by
 * message, finds the variant alternative with the matching id and checks its channel, field count
 * and each field's bounds. One bad message empties the whole result, and DecodeError tells which
 * message and field it was.
 */
#include "platform/net/codec.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include <msgpack.hpp>

namespace bh::net {

namespace {

// ------------------------------------------------------------ field counting

struct FieldCounter {
  // Goes up by one per visitor call, whatever the arguments. A nested object or a list counts as
  // one, because it takes one slot in its parent's array.
  int count = 0;
  template <class... A> void integer(A&&...) { ++count; }
  template <class... A> void enumeration(A&&...) { ++count; }
  template <class... A> void boolean(A&&...) { ++count; }
  template <class... A> void real(A&&...) { ++count; }
  template <class... A> void vec3(A&&...) { ++count; }
  template <class... A> void quat(A&&...) { ++count; }
  template <class... A> void text(A&&...) { ++count; }
  template <class... A> void bytes(A&&...) { ++count; }
  template <class... A> void values(A&&...) { ++count; }
  template <class... A> void properties(A&&...) { ++count; }
  template <class... A> void texts(A&&...) { ++count; }
  template <class... A> void object(A&&...) { ++count; }
  template <class... A> void list(A&&...) { ++count; }
};

// Counts on a default-constructed M, so fields() has to make the same calls whatever the message
// holds. If a call depended on a value, the array header written by Encoder would disagree with
// the items that follow it.
template <class M>
uint32_t fieldCount() {
  FieldCounter c;
  M m{};
  m.fields(c);
  return static_cast<uint32_t>(c.count);
}

// ------------------------------------------------------------ encoding

struct ByteSink {
  // Borrowed, not owned: the buffer has to outlive the sink. The write() below is the interface
  // msgpack::packer expects of its stream.
  Bytes& out;
  void write(const char* data, size_t size) {
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(data),
               reinterpret_cast<const uint8_t*>(data) + size);
  }
};

// The writing visitor. It ignores the bounds that fields() passes (the unnamed parameters), so an
// overlong text is encoded without complaint and refused only by the Decoder that reads it.
class Encoder {
 public:
  explicit Encoder(Bytes& out) : sink_{out}, pk_(sink_) {}

  void beginMessage(uint16_t id, uint32_t fields) {
    // The id shares one flat array with the fields, hence the + 1: a message of 3 fields is an
    // array of 4. decodeAlternative expects the same sum.
    pk_.pack_array(fields + 1);
    pk_.pack_uint16(id);
  }
  template <class T> void integer(const char*, T& v, int64_t, int64_t) {
    // Widening costs no bytes, since msgpack picks the shortest form for the value: 5 takes a
    // single byte.
    pk_.pack_int64(static_cast<int64_t>(v));
  }
  template <class E> void enumeration(const char*, E& v, E) {
    // Enumerators have to fit in 8 bits; a larger one would be cut here without an error.
    pk_.pack_uint8(static_cast<uint8_t>(v));
  }
  void boolean(const char*, bool& v) { v ? pk_.pack_true() : pk_.pack_false(); }
  void real(const char*, float& v) { packFloat(v); }
  void vec3(const char*, glm::vec3& v) { packVec3(v); }
  void quat(const char*, glm::quat& q) { packQuat(q); }
  void text(const char*, std::string& s, int, int) { packText(s); }
  void bytes(const char*, std::vector<uint8_t>& b, int) {
    // Header and body are separate calls, and the size in the header has to equal the bytes that
    // follow, or the reader loses its place in the packet.
    pk_.pack_bin(static_cast<uint32_t>(b.size()));
    pk_.pack_bin_body(reinterpret_cast<const char*>(b.data()), static_cast<uint32_t>(b.size()));
  }
  void values(const char*, std::vector<Value>& vs, int) {
    pk_.pack_array(static_cast<uint32_t>(vs.size()));
    for (const auto& v : vs) packValue(v);
  }
  void properties(const char*, Properties& props) {
    pk_.pack_map(static_cast<uint32_t>(props.size()));
    for (const auto& [k, v] : props) {
      packText(k);
      packValue(v);
    }
  }
  void texts(const char*, std::vector<std::string>& list, int, int) {
    pk_.pack_array(static_cast<uint32_t>(list.size()));
    for (const auto& s : list) packText(s);
  }
  template <class S> void object(const char*, S& sub) {
    // The nested array has its own field count but no id. The same Encoder carries on, so the
    // fields land inline right after this header.
    pk_.pack_array(fieldCount<S>());
    sub.fields(*this);
  }
  template <class S> void list(const char*, std::vector<S>& items, int) {
    pk_.pack_array(static_cast<uint32_t>(items.size()));
    // The count depends on the type alone, so one call serves the whole list, even an empty one.
    const uint32_t n = fieldCount<S>();
    for (auto& item : items) {
      pk_.pack_array(n);
      item.fields(*this);
    }
  }

 private:
  void packText(const std::string& s) {
    // The length is in bytes, not characters: "é" in UTF-8 counts as 2. The decoder's text limits
    // are in bytes as well.
    pk_.pack_str(static_cast<uint32_t>(s.size()));
    pk_.pack_str_body(s.data(), static_cast<uint32_t>(s.size()));
  }
  // Always a msgpack float32. (msgpack-cxx's pack_float writes an integral
  // value as an integer, and converts 2^64 to an integer on the way:
  // undefined behaviour.)
  void packFloat(float f) {
    // The bits are copied out with memcpy because reading a float through an integer pointer is
    // undefined. The shifts then put the high byte first on any host: 1.0f is 0x3F800000 and goes
    // out as CA 3F 80 00 00.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    const char buf[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                         static_cast<char>(bits >> 8), static_cast<char>(bits)};
    // Writes past the packer, straight into the sink. This keeps the order because the packer
    // holds nothing back: its earlier output is already in the buffer.
    sink_.write(buf, sizeof buf);
  }
  void packVec3(const glm::vec3& v) {
    pk_.pack_array(3);
    packFloat(v.x);
    packFloat(v.y);
    packFloat(v.z);
  }
  void packQuat(const glm::quat& q) {
    // On the wire w comes last; readQuat depends on this order.
    pk_.pack_array(4);
    packFloat(q.x);
    packFloat(q.y);
    packFloat(q.z);
    packFloat(q.w);
  }
  void packValue(const Value& v) {
    // A value travels as [kind, value], where the kind is the index in the variant. The
    // alternatives of Value and the enumerators of ValueKind therefore have to stay in the same
    // order, as readValue casts this number back to ValueKind.
    pk_.pack_array(2);
    pk_.pack_uint8(static_cast<uint8_t>(v.index()));
    std::visit(
        [this](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          // The branches match the exact type, with no conversions. A new alternative of Value
          // needs its own branch: without one nothing follows the kind, and the reader would take
          // the next item as the second half of the pair.
          if constexpr (std::is_same_v<T, std::monostate>) pk_.pack_nil();
          else if constexpr (std::is_same_v<T, bool>) x ? pk_.pack_true() : pk_.pack_false();
          else if constexpr (std::is_same_v<T, int32_t>) pk_.pack_int32(x);
          else if constexpr (std::is_same_v<T, float>) packFloat(x);
          else if constexpr (std::is_same_v<T, std::string>) packText(x);
          else if constexpr (std::is_same_v<T, glm::vec3>) packVec3(x);
          else if constexpr (std::is_same_v<T, glm::quat>) packQuat(x);
          else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
            // The elements are bare integers without a kind of their own; the kind of the whole
            // value already tells their type.
            pk_.pack_array(static_cast<uint32_t>(x.size()));
            for (int32_t i : x) pk_.pack_int32(i);
          } else if constexpr (std::is_same_v<T, PlayerRef>) pk_.pack_int32(x.actor);
        },
        v);
  }

  // Has to be declared before pk_, which is constructed from it and keeps a reference to it.
  ByteSink sink_;
  msgpack::packer<ByteSink> pk_;
};

// ------------------------------------------------------------ decoding

struct Failure {
  // A path from the message down to the bad field, in the form list[3].name. decodeSub puts the
  // outer name in front as each nested level returns.
  std::string field;
  std::string reason;
};

// Accepts strict UTF-8 without NUL bytes; an empty text passes.
bool validUtf8(const char* s, size_t n) {
  size_t i = 0;
  const auto* u = reinterpret_cast<const unsigned char*>(s);
  while (i < n) {
    unsigned c = u[i];
    if (c < 0x80) {
      if (c == 0) return false;  // an embedded NUL would cut names short in logs and C APIs
      ++i;
      continue;
    }
    int extra;
    uint32_t cp;
    // The lead byte gives the number of continuation bytes and the first bits of the code point. A
    // stray continuation byte (0x80 to 0xBF) or a lead from 0xF8 up fits no pattern and is
    // refused.
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return false;
    // The last continuation byte sits at i + extra, which has to be below n. A lone 0xC3 with n =
    // 1 gives 0 + 1 >= 1 and fails here, before the loop could read past the end.
    if (i + static_cast<size_t>(extra) >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned cc = u[i + k];
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds 6 bits. C3 A9 starts with cp = 0x03 and becomes (0x03 << 6) |
      // 0x29 = 0xE9, the letter é.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses code points written longer than needed, surrogates and values beyond Unicode.
    // Without the length rule C0 80 would decode to 0 and bring a NUL past the check above.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// The reading visitor. fields() cannot stop halfway, so after the first failure the remaining
// calls run but write nothing. The target may be half filled by then, which is why
// decodeAlternative reads into a temporary and drops it on failure.
class Decoder {
 public:
  explicit Decoder(const msgpack::object* items) : items_(items) {}

  bool failed() const { return failed_; }
  const Failure& failure() const { return failure_; }

  template <class T> void integer(const char* name, T& v, int64_t lo, int64_t hi) {
    const auto& o = next(name);
    if (failed_) return;
    int64_t x;
    if (!readInt(o, x)) return fail(name, "expected an integer");
    // The range is checked on the 64-bit value, before the cast to T could wrap it. That holds as
    // long as fields() passes bounds that fit T.
    if (x < lo || x > hi) return fail(name, "integer out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    v = static_cast<T>(x);
  }
  template <class E> void enumeration(const char* name, E& v, E max) {
    const auto& o = next(name);
    if (failed_) return;
    int64_t x;
    // max is the highest enumerator, and the values from 0 up to it are taken as valid. An
    // enumerator added at the end is refused until fields() passes the new maximum.
    if (!readInt(o, x) || x < 0 || x > static_cast<int64_t>(max)) return fail(name, "unknown enumeration value");
    v = static_cast<E>(x);
  }
  void boolean(const char* name, bool& v) {
    const auto& o = next(name);
    if (failed_) return;
    if (o.type != msgpack::type::BOOLEAN) return fail(name, "expected a bool");
    v = o.via.boolean;
  }
  void real(const char* name, float& v) {
    const auto& o = next(name);
    if (failed_) return;
    if (!readFloat(o, v)) return fail(name, "expected a finite float");
  }
  void vec3(const char* name, glm::vec3& v) {
    const auto& o = next(name);
    if (failed_) return;
    if (!readVec3(o, v)) return fail(name, "expected 3 finite floats");
  }
  void quat(const char* name, glm::quat& q) {
    const auto& o = next(name);
    if (failed_) return;
    if (!readQuat(o, q)) return fail(name, "expected a unit quaternion of 4 finite floats");
  }
  void text(const char* name, std::string& s, int minLen, int maxLen) {
    const auto& o = next(name);
    if (failed_) return;
    if (auto why = readText(o, s, minLen, maxLen)) return fail(name, why);
  }
  void bytes(const char* name, std::vector<uint8_t>& b, int maxLen) {
    const auto& o = next(name);
    if (failed_) return;
    if (o.type != msgpack::type::BIN) return fail(name, "expected binary data");
    if (o.via.bin.size > static_cast<uint32_t>(maxLen)) return fail(name, "binary data longer than " + std::to_string(maxLen));
    // Copies the bytes, because the msgpack object only points into the packet (see
    // referenceBuffer).
    b.assign(reinterpret_cast<const uint8_t*>(o.via.bin.ptr),
             reinterpret_cast<const uint8_t*>(o.via.bin.ptr) + o.via.bin.size);
  }
  void values(const char* name, std::vector<Value>& vs, int maxCount) {
    const auto& o = next(name);
    if (failed_) return;
    if (o.type != msgpack::type::ARRAY) return fail(name, "expected an array of values");
    if (o.via.array.size > static_cast<uint32_t>(maxCount)) return fail(name, "more than " + std::to_string(maxCount) + " values");
    // Comes after the count check, so the vector never grows past maxCount.
    vs.resize(o.via.array.size);
    for (uint32_t i = 0; i < o.via.array.size; ++i) {
      if (auto why = readValue(o.via.array.ptr[i], vs[i]))
        return fail(std::string(name) + "[" + std::to_string(i) + "]", why);
    }
  }
  void properties(const char* name, Properties& props) {
    const auto& o = next(name);
    if (failed_) return;
    if (o.type != msgpack::type::MAP) return fail(name, "expected a map of properties");
    if (o.via.map.size > static_cast<uint32_t>(limits::kPropertiesPerMessage))
      return fail(name, "more than " + std::to_string(limits::kPropertiesPerMessage) + " properties");
    for (uint32_t i = 0; i < o.via.map.size; ++i) {
      const auto& kv = o.via.map.ptr[i];
      std::string key;
      if (auto why = readText(kv.key, key, 1, limits::kPropertyKey)) return fail(std::string(name) + " key", why);
      Value value;
      if (auto why = readValue(kv.val, value)) return fail(std::string(name) + "." + key, why);
      // emplace leaves an existing entry alone and reports false, so a repeated key fails the
      // message instead of one value silently winning. Keys already in props would count as
      // duplicates too, so decoding relies on a fresh message.
      if (!props.emplace(std::move(key), std::move(value)).second) return fail(name, "duplicate key");
    }
  }
  void texts(const char* name, std::vector<std::string>& list, int maxCount, int maxLen) {
    const auto& o = next(name);
    if (failed_) return;
    if (o.type != msgpack::type::ARRAY) return fail(name, "expected an array of texts");
    if (o.via.array.size > static_cast<uint32_t>(maxCount)) return fail(name, "more than " + std::to_string(maxCount) + " texts");
    // Entries of such a list need at least 1 byte, unlike a single text, whose minimum fields()
    // chooses.
    list.resize(o.via.array.size);
    for (uint32_t i = 0; i < o.via.array.size; ++i)
      if (auto why = readText(o.via.array.ptr[i], list[i], 1, maxLen))
        return fail(std::string(name) + "[" + std::to_string(i) + "]", why);
  }
  template <class S> void object(const char* name, S& sub) {
    const auto& o = next(name);
    if (failed_) return;
    decodeSub(name, o, sub);
  }
  template <class S> void list(const char* name, std::vector<S>& items, int maxCount) {
    const auto& o = next(name);
    if (failed_) return;
    if (o.type != msgpack::type::ARRAY) return fail(name, "expected an array");
    if (o.via.array.size > static_cast<uint32_t>(maxCount)) return fail(name, "more than " + std::to_string(maxCount) + " entries");
    items.resize(o.via.array.size);
    // decodeSub reports through fail() instead of a return value, so the loop has to watch failed_
    // to stop at the first bad entry.
    for (uint32_t i = 0; i < o.via.array.size && !failed_; ++i)
      decodeSub(std::string(name) + "[" + std::to_string(i) + "]", o.via.array.ptr[i], items[i]);
  }

 private:
  // Gives the nested structure a Decoder of its own, which starts at item 0 of the inner array,
  // while the outer one moves on by a single slot. An inner failure at name inside entry 3 of list
  // is reported as list[3].name.
  template <class S> void decodeSub(const std::string& name, const msgpack::object& o, S& sub) {
    // This check has to come first, since the inner Decoder does not look at the array's length
    // itself.
    if (o.type != msgpack::type::ARRAY || o.via.array.size != fieldCount<S>())
      return fail(name, "expected an array of " + std::to_string(fieldCount<S>()) + " fields");
    Decoder inner(o.via.array.ptr);
    sub.fields(inner);
    if (inner.failed_) fail(name + "." + inner.failure_.field, inner.failure_.reason);
  }

  // Has no bounds check: whoever creates a Decoder must first compare the array's size with
  // fieldCount. It moves on even after a failure and still stays in range, as each visitor call
  // takes exactly one item.
  const msgpack::object& next(const char*) { return items_[pos_++]; }

  void fail(const std::string& field, const std::string& reason) {
    // Keeps the first failure, the one nearest the cause.
    if (failed_) return;
    failed_ = true;
    failure_ = {field, reason};
  }

  static bool readInt(const msgpack::object& o, int64_t& x) {
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
      // msgpack keeps integers from zero up as unsigned 64-bit. Anything from 2^63 up has no int64
      // counterpart and is refused rather than turned negative.
      if (o.via.u64 > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
      x = static_cast<int64_t>(o.via.u64);
      return true;
    }
    if (o.type == msgpack::type::NEGATIVE_INTEGER) {
      x = o.via.i64;
      return true;
    }
    return false;
  }
  static bool readFloat(const msgpack::object& o, float& v) {
    // msgpack-cxx packs a float with an integral value as an integer.
    double d;
    // The unpacker widens a float32 to double, so both float types are read from the same member.
    if (o.type == msgpack::type::FLOAT32 || o.type == msgpack::type::FLOAT64) d = o.via.f64;
    else if (o.type == msgpack::type::POSITIVE_INTEGER) d = static_cast<double>(o.via.u64);
    else if (o.type == msgpack::type::NEGATIVE_INTEGER) d = static_cast<double>(o.via.i64);
    else return false;
    // Checked as a double because converting an out-of-range value to float is undefined: 1e39 is
    // finite here but above the largest float, about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    v = static_cast<float>(d);
    return true;
  }
  static bool readFloats(const msgpack::object& o, float* out, uint32_t n) {
    if (o.type != msgpack::type::ARRAY || o.via.array.size != n) return false;
    for (uint32_t i = 0; i < n; ++i)
      if (!readFloat(o.via.array.ptr[i], out[i])) return false;
    return true;
  }
  static bool readVec3(const msgpack::object& o, glm::vec3& v) {
    float f[3];
    if (!readFloats(o, f, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
  static bool readQuat(const msgpack::object& o, glm::quat& q) {
    float f[4];
    if (!readFloats(o, f, 4)) return false;
    // A rotation far from unit length would turn into NaN when normalised.
    const double n2 = double(f[0]) * f[0] + double(f[1]) * f[1] + double(f[2]) * f[2] + double(f[3]) * f[3];
    // The bounds are on the squared length, so lengths from about 0.71 to 1.41 pass. The identity
    // (0, 0, 0, 1) gives 1, four zeros give 0 and are refused. The sum is taken in double, where
    // even the largest floats squared do not overflow.
    if (n2 < 0.5 || n2 > 2.0) return false;
    // glm's constructor takes w first, while the wire has it last. The rotation is stored as
    // received, not normalised.
    q = glm::quat(f[3], f[0], f[1], f[2]);
    return true;
  }
  // Returns nullptr on success, otherwise the reason, so a caller's `if (auto why = ...)` is the
  // failure branch. The reasons are string literals and stay valid after the return. The lengths
  // are checked before the UTF-8 scan, so an overlong text is not scanned.
  static const char* readText(const msgpack::object& o, std::string& s, int minLen, int maxLen) {
    if (o.type != msgpack::type::STR) return "expected a text";
    const uint32_t n = o.via.str.size;
    if (n < static_cast<uint32_t>(minLen)) return "text too short";
    if (n > static_cast<uint32_t>(maxLen)) return "text too long";
    if (!validUtf8(o.via.str.ptr, n)) return "text is not valid UTF-8";
    s.assign(o.via.str.ptr, n);
    return nullptr;
  }
  // Follows readText's convention: nullptr means success. v is assigned only once the payload has
  // passed its checks, so a failure leaves it as it was.
  static const char* readValue(const msgpack::object& o, Value& v) {
    if (o.type != msgpack::type::ARRAY || o.via.array.size != 2) return "expected a [kind, value] pair";
    int64_t kind;
    if (!readInt(o.via.array.ptr[0], kind)) return "value kind is not an integer";
    // Checked before the cast: the enumeration is 8 bits wide, so 259 would read as 3.
    if (kind < 0 || kind > static_cast<int64_t>(ValueKind::Player)) return "unknown value kind";
    const msgpack::object& p = o.via.array.ptr[1];
    switch (static_cast<ValueKind>(kind)) {
      case ValueKind::None:
        if (p.type != msgpack::type::NIL) return "expected nil";
        v = std::monostate{};
        return nullptr;
      case ValueKind::Bool:
        if (p.type != msgpack::type::BOOLEAN) return "expected a bool";
        v = p.via.boolean;
        return nullptr;
      case ValueKind::Int: {
        int64_t x;
        // Read as 64 bits first, so 2147483648 is refused instead of wrapping to -2147483648.
        if (!readInt(p, x) || x < INT32_MIN || x > INT32_MAX) return "expected an int32";
        v = static_cast<int32_t>(x);
        return nullptr;
      }
      case ValueKind::Float: {
        float f;
        if (!readFloat(p, f)) return "expected a finite float";
        v = f;
        return nullptr;
      }
      case ValueKind::Text: {
        std::string s;
        // An empty text is a valid value, whereas a property key needs at least 1 byte.
        if (auto why = readText(p, s, 0, limits::kTextValue)) return why;
        v = std::move(s);
        return nullptr;
      }
      case ValueKind::Vec3: {
        glm::vec3 x;
        if (!readVec3(p, x)) return "expected 3 finite floats";
        v = x;
        return nullptr;
      }
      case ValueKind::Quat: {
        glm::quat q;
        if (!readQuat(p, q)) return "expected a unit quaternion";
        v = q;
        return nullptr;
      }
      case ValueKind::IntArray: {
        if (p.type != msgpack::type::ARRAY) return "expected an int32 array";
        // Checked before the vector below is allocated with this size.
        if (p.via.array.size > static_cast<uint32_t>(limits::kIntArray)) return "int32 array too long";
        std::vector<int32_t> a(p.via.array.size);
        for (uint32_t i = 0; i < p.via.array.size; ++i) {
          int64_t x;
          if (!readInt(p.via.array.ptr[i], x) || x < INT32_MIN || x > INT32_MAX) return "expected an int32 array";
          a[i] = static_cast<int32_t>(x);
        }
        v = std::move(a);
        return nullptr;
      }
      case ValueKind::Player: {
        int64_t x;
        // Checks the form only: whether such an actor is in the room is for the caller to find
        // out.
        if (!readInt(p, x) || x < 0 || x > INT32_MAX) return "expected an actor number";
        v = PlayerRef{static_cast<int32_t>(x)};
        return nullptr;
      }
    }
    // Reached if a kind within the checked range has no case in the switch.
    return "unknown value kind";
  }

  // Borrowed from the unpacked message, so a Decoder must not outlive the object handle in
  // decodePacket.
  const msgpack::object* items_;
  uint32_t pos_ = 0;
  bool failed_ = false;
  Failure failure_;
};

// The unpacker asks this for each text or binary field; true makes the object point into the
// packet instead of copying. The objects are thus valid only while the packet is, and Decoder
// copies what it keeps.
bool referenceBuffer(msgpack::type::object_type, std::size_t, void*) { return true; }

// Decodes one message object into the alternative of `Variant` whose id matches.
template <class Variant, size_t I = 0>
bool decodeAlternative(uint16_t id, const msgpack::object& o, Channel channel, Variant& out,
                       DecodeError& error) {
  // The end of the compile-time walk through the alternatives: no id matched. error.message is
  // still empty, so DecodeError::text() falls back to the number.
  if constexpr (I == std::variant_size_v<Variant>) {
    error.reason = "unknown message id";
    return false;
  } else {
    using M = std::variant_alternative_t<I, Variant>;
    if (M::kId != id) return decodeAlternative<Variant, I + 1>(id, o, channel, out, error);
    // Set before the checks below, so their errors carry the message's name.
    error.message = M::kName;
    // A message belongs to one channel; the right id on the other channel is refused.
    if (M::kChannel != channel) {
      error.reason = "arrived on the wrong channel";
      return false;
    }
    const uint32_t n = fieldCount<M>();
    // The count has to match exactly, so adding or removing a field breaks peers that do not have
    // the change. decodePacket has made sure the array has at least the id, so size - 1 in the
    // text below cannot wrap: 5 items are reported as 4 fields.
    if (o.via.array.size != n + 1) {
      error.reason = "expected " + std::to_string(n) + " fields, got " + std::to_string(o.via.array.size - 1);
      return false;
    }
    M m{};
    // Skips the id in slot 0.
    Decoder d(o.via.array.ptr + 1);
    m.fields(d);
    if (d.failed()) {
      error.field = d.failure().field;
      error.reason = d.failure().reason;
      return false;
    }
    out = std::move(m);
    return true;
  }
}

// A packet holds one or more messages back to back, with no count or separator. The result is all
// or nothing: if the third message is bad, the first two are dropped as well.
template <class Variant>
bool decodePacket(std::span<const uint8_t> packet, Channel channel, std::vector<Variant>& out,
                  DecodeError& error, size_t maxPacket, const msgpack::unpack_limit& limit) {
  out.clear();
  error = {};
  if (packet.empty()) {
    error.reason = "empty packet";
    return false;
  }
  // Refused before any parsing, so the work done on a packet is bounded by maxPacket.
  if (packet.size() > maxPacket) {
    error.reason = "packet of " + std::to_string(packet.size()) + " bytes is over the limit";
    return false;
  }
  const char* data = reinterpret_cast<const char*>(packet.data());
  size_t offset = 0;
  try {
    while (offset < packet.size()) {
      msgpack::object_handle handle;
      // Reads one object and moves offset past it, which is what advances the loop. Truncated
      // input or an exceeded limit throws and ends in the catch below. The handle owns the object
      // tree, so `o` is valid only within this round.
      msgpack::unpack(handle, data, packet.size(), offset, referenceBuffer, nullptr, limit);
      const msgpack::object& o = handle.get();
      if (o.type != msgpack::type::ARRAY || o.via.array.size < 1) {
        error.reason = "a message must be an array starting with its id";
        out.clear();
        return false;
      }
      int64_t id = -1;
      const auto& idObj = o.via.array.ptr[0];
      // Compared before the cast to 16 bits; otherwise 65537 would pass as id 1. Any other type
      // leaves id at -1.
      if (idObj.type == msgpack::type::POSITIVE_INTEGER && idObj.via.u64 <= 0xFFFF) id = static_cast<int64_t>(idObj.via.u64);
      if (id < 0) {
        error.reason = "message id is not a 16-bit unsigned integer";
        out.clear();
        return false;
      }
      error.messageId = static_cast<int>(id);
      Variant v;
      if (!decodeAlternative<Variant>(static_cast<uint16_t>(id), o, channel, v, error)) {
        out.clear();
        return false;
      }
      out.push_back(std::move(v));
      // Clears the id and name of the message just read, so a failure in the next one is not
      // blamed on it.
      error = {};
    }
  } catch (const std::exception& e) {
    error.reason = std::string("not valid msgpack: ") + e.what();
    out.clear();
    return false;
  }
  return true;
}

// ------------------------------------------------------------ description

struct Describer {
  std::ostringstream& os;
  // Decides whether sep() writes a separator. describeAll also reads it afterwards: still true
  // means the message has no fields.
  bool first = true;
  void sep() { os << (first ? "" : "; "); first = false; }
  static std::string range(int64_t lo, int64_t hi) {
    auto s = [](int64_t x) {
      // Shortens the int32 limits for the table: 0 to 2147483647 prints as 0..2^31-1.
      if (x == INT32_MAX) return std::string("2^31-1");
      if (x == -INT32_MAX) return std::string("-(2^31-1)");
      return std::to_string(x);
    };
    return s(lo) + ".." + s(hi);
  }
  template <class T> void integer(const char* n, T&, int64_t lo, int64_t hi) { sep(); os << "`" << n << "` int " << range(lo, hi); }
  template <class E> void enumeration(const char* n, E&, E max) { sep(); os << "`" << n << "` enum 0.." << int(max); }
  void boolean(const char* n, bool&) { sep(); os << "`" << n << "` bool"; }
  void real(const char* n, float&) { sep(); os << "`" << n << "` float (finite)"; }
  void vec3(const char* n, glm::vec3&) { sep(); os << "`" << n << "` vec3"; }
  void quat(const char* n, glm::quat&) { sep(); os << "`" << n << "` quat"; }
  void text(const char* n, std::string&, int lo, int hi) { sep(); os << "`" << n << "` text " << lo << ".." << hi << " bytes"; }
  void bytes(const char* n, std::vector<uint8_t>&, int hi) { sep(); os << "`" << n << "` bin 0.." << hi << " bytes"; }
  void values(const char* n, std::vector<Value>&, int hi) { sep(); os << "`" << n << "` values 0.." << hi; }
  void properties(const char* n, Properties&) { sep(); os << "`" << n << "` properties 0.." << limits::kPropertiesPerMessage; }
  void texts(const char* n, std::vector<std::string>&, int hi, int len) { sep(); os << "`" << n << "` texts 0.." << hi << " of 1.." << len << " bytes"; }
  template <class S> void object(const char* n, S& s) { sep(); os << "`" << n << "` {"; nested(s); os << "}"; }
  template <class S> void list(const char* n, std::vector<S>&, int hi) {
    sep();
    // There is no entry to visit in a description, so a default one supplies the field list.
    S s{};
    os << "`" << n << "` list 0.." << hi << " of {";
    nested(s);
    os << "}";
  }
  template <class S> void nested(S& s) {
    // A fresh Describer on the same stream, so the first nested field gets no separator and the
    // outer `first` is left alone.
    Describer d{os};
    s.fields(d);
  }
};

// Writes one table row per alternative, in the variant's order, by compile-time recursion. The
// cells have to match the five columns of the header in describeProtocol.
template <class Variant, size_t I = 0>
void describeAll(std::ostringstream& os) {
  if constexpr (I < std::variant_size_v<Variant>) {
    using M = std::variant_alternative_t<I, Variant>;
    M m{};
    os << "| " << M::kId << " | `" << M::kName << "` | "
       << (M::kDirection == Direction::ToServer ? "client → server" : "server → client") << " | "
       << (M::kChannel == Channel::Reliable ? "0 reliable" : "1 unreliable sequenced") << " | ";
    Describer d{os};
    m.fields(d);
    if (d.first) os << "none";
    os << " |\n";
    describeAll<Variant, I + 1>(os);
  }
}

// The pointers serve only to deduce the two type lists; they are null and never dereferenced. Each
// pair of ids is compared once, at compile time.
template <class... A, class... B>
constexpr bool idsAreUnique(std::variant<A...>*, std::variant<B...>*) {
  constexpr uint16_t ids[] = {A::kId..., B::kId...};
  for (size_t i = 0; i < sizeof(ids) / sizeof(ids[0]); ++i)
    for (size_t j = i + 1; j < sizeof(ids) / sizeof(ids[0]); ++j)
      if (ids[i] == ids[j]) return false;
  return true;
}
// Ids are unique across both directions, not just within one, so a number alone names a message.
static_assert(idsAreUnique(static_cast<msg::ToServer*>(nullptr), static_cast<msg::ToClient*>(nullptr)),
              "two messages share a wire id");

// The unpacker applies these to any container or text, before Decoder sees a field. They have to
// be at least as large as the largest bound in fields(), or a valid message would fail as bad
// msgpack. The array limit also covers the message's own array, id included.
const msgpack::unpack_limit kToServerLimit(/*array*/ 128, /*map*/ limits::kPropertiesPerMessage,
                                           /*str*/ 1024, /*bin*/ limits::kStreamPayload,
                                           /*ext*/ 0, /*depth*/ 6);
// Depth adds up quickly: a list of objects with properties nests message, list, object, map, value
// pair and integer array, six levels.
const msgpack::unpack_limit kToClientLimit(/*array*/ limits::kListedRooms + 8,
                                           /*map*/ limits::kPropertiesPerMessage, /*str*/ 1024,
                                           /*bin*/ limits::kStreamPayload, /*ext*/ 0, /*depth*/ 8);

}  // namespace

// ------------------------------------------------------------ public

template <class M>
void encode(const M& message, Bytes& out) {
  // Appends without clearing, so several messages can be put into one packet; a caller that wants
  // just one clears the buffer first, as ClientSession::sendRaw does.
  Encoder e(out);
  e.beginMessage(M::kId, fieldCount<M>());
  const_cast<M&>(message).fields(e);  // the encoder only reads
}

// The body of encode is visible only here, so each message type has to be instantiated by name. A
// new message left out of the list still compiles elsewhere but fails to link where it is encoded.
#define BH_ENCODE(M) template void encode<msg::M>(const msg::M&, Bytes&);
BH_ENCODE(Hello) BH_ENCODE(SetNickname) BH_ENCODE(JoinLobby) BH_ENCODE(LeaveLobby)
BH_ENCODE(CreateRoom) BH_ENCODE(JoinRoom) BH_ENCODE(JoinRandomRoom) BH_ENCODE(LeaveRoom)
BH_ENCODE(SetRoomProperties) BH_ENCODE(SetRoomOpen) BH_ENCODE(SetRoomVisible)
BH_ENCODE(SetPlayerProperties) BH_ENCODE(Instantiate) BH_ENCODE(Destroy) BH_ENCODE(Rpc)
BH_ENCODE(Stream) BH_ENCODE(LoadScene) BH_ENCODE(PostScore) BH_ENCODE(GetLeaderboard)
BH_ENCODE(Welcome) BH_ENCODE(Disconnecting) BH_ENCODE(OperationRefused) BH_ENCODE(AppStats)
BH_ENCODE(JoinedLobby) BH_ENCODE(LeftLobby) BH_ENCODE(RoomList) BH_ENCODE(CreateRoomFailed)
BH_ENCODE(JoinRoomFailed) BH_ENCODE(JoinRandomFailed) BH_ENCODE(JoinedRoom) BH_ENCODE(LeftRoom)
BH_ENCODE(PlayerEntered) BH_ENCODE(PlayerLeft) BH_ENCODE(MasterSwitched)
BH_ENCODE(RoomPropertiesChanged) BH_ENCODE(RoomFlagsChanged) BH_ENCODE(PlayerPropertiesChanged)
BH_ENCODE(NicknameChanged) BH_ENCODE(ObjectCreated) BH_ENCODE(ObjectDestroyed)
BH_ENCODE(ObjectState) BH_ENCODE(RpcRelay) BH_ENCODE(StreamRelay) BH_ENCODE(SceneLoad)
BH_ENCODE(Leaderboard) BH_ENCODE(JoinReserved) BH_ENCODE(ServerNotice) BH_ENCODE(Redirect)
#undef BH_ENCODE

std::string DecodeError::text() const {
  // Builds "name.field: reason". Without a name the id stands in, as in "message 999: unknown
  // message id"; with neither, the text speaks of the packet as a whole.
  std::string s;
  if (!message.empty()) s += message;
  else if (messageId >= 0) s += "message " + std::to_string(messageId);
  else s += "packet";
  if (!field.empty()) s += "." + field;
  return s + ": " + reason;
}

bool decodeToServer(std::span<const uint8_t> packet, Channel channel,
                    std::vector<msg::ToServer>& out, DecodeError& error) {
  // The server's side. The size limit is the one ClientSession::kMaxMessageBytes is defined by, so
  // a client's longest permitted packet is accepted here.
  return decodePacket(packet, channel, out, error, limits::kClientPacketBytes, kToServerLimit);
}

bool decodeToClient(std::span<const uint8_t> packet, Channel channel,
                    std::vector<msg::ToClient>& out, DecodeError& error) {
  // The client's side, with the packet size and unpacker limits for what a server sends.
  return decodePacket(packet, channel, out, error, limits::kServerPacketBytes, kToClientLimit);
}

uint16_t messageId(const msg::ToServer& m) {
  // The id is a static member of the message type, so only the type of the held alternative
  // matters, not its contents.
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kId; }, m);
}
uint16_t messageId(const msg::ToClient& m) {
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kId; }, m);
}
const char* messageName(const msg::ToServer& m) {
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kName; }, m);
}
const char* messageName(const msg::ToClient& m) {
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kName; }, m);
}

// Returns a Markdown table built from the same fields() lists the decoder runs on, so the bounds
// it prints are the ones Decoder enforces.
std::string describeProtocol() {
  std::ostringstream os;
  os << "| id | message | direction | channel | fields |\n|---|---|---|---|---|\n";
  describeAll<msg::ToServer>(os);
  describeAll<msg::ToClient>(os);
  return os.str();
}

}  // namespace bh::net
