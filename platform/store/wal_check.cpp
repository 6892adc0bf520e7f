/*
 * Reads a whole write-ahead log into memory and verifies it without calling SQLite or changing the
 * file. The log's header is checked first, because it supplies the page size, the salts and the
 * checksum's word order that the walk over the frames depends on. One running checksum goes from
 * the header through each frame in turn, so frames can only be checked in order from the start.
 */
#include "platform/store/wal_check.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace bh::store {

namespace {

constexpr size_t kHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagicLittle = 0x377f0682;  // checksums over little-endian words
constexpr std::uint32_t kMagicBig = 0x377f0683;     // checksums over big-endian words
constexpr std::uint32_t kFormatVersion = 3007000;

std::uint32_t bigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t littleEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// SQLite's running checksum over `n` bytes (a multiple of 8).
void checksum(const std::uint8_t* data, size_t n, bool big, std::uint32_t& s0, std::uint32_t& s1) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    const std::uint32_t a = big ? bigEndian(data + i) : littleEndian(data + i);
    const std::uint32_t b = big ? bigEndian(data + i + 4) : littleEndian(data + i + 4);
    // The sums wrap modulo 2^32, and each feeds the other, so word order matters. From 0, 0 the
    // words 1, 2 give s0 = 1, s1 = 3; the words 3, 4 then give s0 = 7, s1 = 14.
    s0 += a + s1;
    s1 += b + s0;
  }
}

}  // namespace

std::optional<std::string> walDamage(const std::filesystem::path& dbFile) {
  const std::filesystem::path wal = dbFile.string() + "-wal";
  std::ifstream in(wal, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return std::nullopt;
  if (bytes.size() < kHeaderBytes) return "its write-ahead log is cut short (" + std::to_string(bytes.size()) + " bytes)";

  const std::uint8_t* h = bytes.data();
  // Header fields are big-endian under either magic; the magic only selects the word order used
  // inside the checksum.
  const std::uint32_t magic = bigEndian(h);
  const std::uint32_t pageSize = bigEndian(h + 8);
  if (magic != kMagicLittle && magic != kMagicBig) return std::string("its write-ahead log header is damaged");
  const bool big = magic == kMagicBig;
  // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 is
  // 992 and is refused.
  const bool pageSizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  std::uint32_t s0 = 0, s1 = 0;
  checksum(h, 24, big, s0, s1);
  if (bigEndian(h + 4) != kFormatVersion || !pageSizeOk || s0 != bigEndian(h + 24) || s1 != bigEndian(h + 28))
    return std::string("its write-ahead log header is damaged");
  const std::uint32_t salt1 = bigEndian(h + 16), salt2 = bigEndian(h + 20);

  // With 4096-byte pages a frame takes 4120 bytes, so frames start at 32, 4152, 8272 and so on.
  const size_t frameBytes = kFrameHeaderBytes + pageSize;
  size_t badFrame = 0;  // 1-based; 0 while every frame checks out
  for (size_t at = kHeaderBytes, frame = 1; at + frameBytes <= bytes.size(); at += frameBytes, ++frame) {
    const std::uint8_t* f = bytes.data() + at;
    // Frames of an earlier generation of the log carry other salts: the
    // current log ends there.
    if (bigEndian(f + 8) != salt1 || bigEndian(f + 12) != salt2) break;
    // Reached only when another frame of the same generation follows the bad one. If frame 2 of 3
    // fails, it is reported here on the third pass; if frame 3 fails, the loop ends and the
    // message below is used.
    if (badFrame) return "frame " + std::to_string(badFrame) + " of its write-ahead log fails its checksum";
    // Covers the first 8 bytes of the frame header and then the page, leaving out the salts and
    // the stored checksum. s0 and s1 are not cleared between frames.
    checksum(f, 8, big, s0, s1);
    checksum(f + kFrameHeaderBytes, pageSize, big, s0, s1);
    if (s0 != bigEndian(f + 16) || s1 != bigEndian(f + 20)) badFrame = frame;
  }
  if (badFrame)
    return "the last frame (" + std::to_string(badFrame) +
           ") of its write-ahead log fails its checksum (a write cut short by a crash or power cut?)";
  return std::nullopt;
}

}  // namespace bh::store
