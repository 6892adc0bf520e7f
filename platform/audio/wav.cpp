/*
 * Converts between WAV bytes and float clips. Reading goes from loadWav, which takes the whole
 * file into memory, to decodeWav, which walks the chunks, checks the format and only then decodes
 * the samples into a clip. Writing goes through WavWriter: open puts down a header for zero
 * frames, write appends samples and counts frames, and close returns to the start and writes the
 * header again with the real sizes. saveWav runs that sequence for a single clip.
 */
#include "platform/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace bh::audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Little-endian: the bytes 44 AC 00 00 give 0xAC44, which is 44100. Each byte is widened before
// its shift, so a high top byte cannot run into the sign bit of an int.
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Returns a null clip, so a decoder can report and leave in one statement.
ClipPtr fail(std::string* error, const std::string& name, const std::string& why) {
  if (error) *error = "wav \"" + name + "\": " + why;
  return nullptr;
}

// Relies on decodeWav having checked format and bits: a float that is not 32-bit is read as
// 64-bit, and PCM of an unlisted width as 32-bit.
float decodeSample(const std::uint8_t* p, std::uint16_t format, int bits) {
  if (format == kFormatFloat) {
    if (bits == 32) {
      float f;
      // Sample data may sit at any address, so the bytes are copied instead of being read through
      // a float pointer.
      std::memcpy(&f, p, 4);
      return f;
    }
    double d;
    std::memcpy(&d, p, 8);
    return static_cast<float>(d);
  }
  switch (bits) {
    case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
    case 16: return static_cast<float>(static_cast<std::int16_t>(u16(p))) / 32768.0f;
    case 24: {
      std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      // Extends the sign by hand: FF FF FF reads as 16777215, and taking away 16777216 gives -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<std::int32_t>(u32(p))) / 2147483648.0f;
  }
}

void put16(std::FILE* f, std::uint16_t v) {
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, std::uint32_t v) {
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

// Writes 44 bytes whatever the frame count, which lets close() replace the header without touching
// the samples after it. For 100 stereo 16-bit frames the data size is 400 and the RIFF size 436.
void writeHeader(std::FILE* f, int channels, int rate, WavSampleFormat format, std::uint64_t frames) {
  const std::uint16_t bytesPerSample = format == WavSampleFormat::Int16 ? 2 : 4;
  const std::uint64_t dataBytes = frames * static_cast<std::uint64_t>(channels) * bytesPerSample;
  // The size fields hold 32 bits. The cap leaves room for the 36 header bytes added below, so the
  // RIFF size cannot wrap around.
  const auto data32 = static_cast<std::uint32_t>(std::min<std::uint64_t>(dataBytes, 0xFFFFFFFFull - 36));
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + data32);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, format == WavSampleFormat::Int16 ? kFormatPcm : kFormatFloat);
  put16(f, static_cast<std::uint16_t>(channels));
  put32(f, static_cast<std::uint32_t>(rate));
  put32(f, static_cast<std::uint32_t>(rate * channels * bytesPerSample));
  put16(f, static_cast<std::uint16_t>(channels * bytesPerSample));
  put16(f, static_cast<std::uint16_t>(bytesPerSample * 8));
  std::fwrite("data", 1, 4, f);
  put32(f, data32);
}

}  // namespace

ClipPtr decodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
  const std::uint8_t* d = bytes.data();
  const std::size_t n = bytes.size();
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
    return fail(error, name, "not a RIFF/WAVE file");

  bool haveFormat = false;
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;

  std::size_t pos = 12;
  // Unknown chunks are skipped, and a repeated one replaces the earlier. Decoding waits until the
  // loop ends, so the data chunk may come before the format chunk.
  while (pos + 8 <= n) {
    const std::uint8_t* chunk = d + pos;
    const std::uint32_t size = u32(chunk + 4);
    const std::size_t body = pos + 8;
    // Comparing with the bytes left avoids adding an unchecked size to an offset. The loop
    // condition guarantees that body is at most n.
    if (size > n - body) return fail(error, name, "chunk extends past the end of the file (truncated?)");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail(error, name, "format chunk too short");
      format = u16(d + body);
      channels = u16(d + body + 2);
      rate = u32(d + body + 4);
      blockAlign = u16(d + body + 12);
      bits = u16(d + body + 14);
      if (format == kFormatExtensible) {
        if (size < 40) return fail(error, name, "extensible format chunk too short");
        format = u16(d + body + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = d + body;
      dataSize = size;
    }
    pos = body + size + (size & 1u);  // chunks are padded to even sizes
  }

  if (!haveFormat) return fail(error, name, "no format chunk");
  if (!data) return fail(error, name, "no data chunk");
  if (format != kFormatPcm && format != kFormatFloat)
    return fail(error, name, "unsupported sample encoding " + std::to_string(format));
  const bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                           : (bits == 32 || bits == 64);
  if (!bitsOk) return fail(error, name, "unsupported bits per sample " + std::to_string(bits));
  if (channels != 1 && channels != 2)
    return fail(error, name, "only mono and stereo are supported, got " + std::to_string(channels) + " channels");
  if (rate < 8000 || rate > 192000) return fail(error, name, "unsupported sample rate " + std::to_string(rate));
  const std::size_t bytesPerSample = bits / 8u;
  // Besides catching odd layouts, this makes blockAlign non-zero for the division below, since
  // channels and bytes per sample were already checked.
  if (blockAlign != channels * bytesPerSample) return fail(error, name, "inconsistent block alignment");

  // A trailing partial frame is dropped: 10 data bytes with 4-byte frames give 2 frames.
  const std::size_t frames = dataSize / blockAlign;
  std::vector<float> samples(frames * channels);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    float v = decodeSample(data + i * bytesPerSample, format, bits);
    // Float files can carry NaN or infinity, which become silence; other values are clamped to the
    // -1..1 range.
    samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  }
  return makeClip(std::move(name), std::move(samples), channels, static_cast<int>(rate));
}

ClipPtr loadWav(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, path.string(), "cannot open file");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The clip is named after the file without folder or extension, so sounds/door.wav becomes
  // "door".
  return decodeWav(bytes, path.stem().string(), error);
}

bool saveWav(const std::filesystem::path& path, const AudioClip& clip, WavSampleFormat format,
             std::string* error) {
  WavWriter writer;
  if (!writer.open(path, clip.channels(), clip.sampleRate(), format, error)) return false;
  writer.write(clip.samples());
  writer.close();
  return true;
}

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::filesystem::path& path, int channels, int sampleRate, WavSampleFormat format,
                     std::string* error) {
  // Finishes a file that is still open, header included, before its fields are overwritten.
  close();
  file_ = std::fopen(path.string().c_str(), "wb");
  if (!file_) {
    if (error) *error = "wav \"" + path.string() + "\": cannot create file: " + std::strerror(errno);
    return false;
  }
  channels_ = channels;
  sampleRate_ = sampleRate;
  format_ = format;
  frames_ = 0;
  writeHeader(file_, channels_, sampleRate_, format_, 0);
  return true;
}

void WavWriter::write(std::span<const float> interleaved) {
  if (!file_) return;
  if (format_ == WavSampleFormat::Float32) {
    std::fwrite(interleaved.data(), sizeof(float), interleaved.size(), file_);
  } else {
    std::vector<std::uint8_t> out(interleaved.size() * 2);
    for (std::size_t i = 0; i < interleaved.size(); ++i) {
      // Without the clamp 1.0 would become 32768 and wrap to the most negative sample.
      const auto s = static_cast<std::int16_t>(std::clamp(std::lrint(interleaved[i] * 32768.0f), -32768L, 32767L));
      out[2 * i] = static_cast<std::uint8_t>(s);
      out[2 * i + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8);
    }
    std::fwrite(out.data(), 1, out.size(), file_);
  }
  // Expects whole frames: 960 floats in stereo count as 480. The total becomes the header's data
  // size in close().
  frames_ += interleaved.size() / static_cast<std::size_t>(channels_);
}

void WavWriter::close() {
  if (!file_) return;
  std::fseek(file_, 0, SEEK_SET);
  writeHeader(file_, channels_, sampleRate_, format_, frames_);
  std::fclose(file_);
  // Makes a second close, or the destructor after one, do nothing. The frame count is kept until
  // the next open.
  file_ = nullptr;
}

}  // namespace bh::audio
