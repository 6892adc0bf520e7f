#pragma once
// WAV files: reading RIFF/WAVE (PCM 8/16/24/32-bit, IEEE float 32/64,
// plain or extensible headers, mono or stereo) into clips, and writing
// 16-bit or float files, whole or streamed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "platform/audio/clip.h"

namespace bh::audio {

enum class WavSampleFormat { Int16, Float32 };

// Decodes a WAV image; on failure returns nullptr and a readable reason in
// `error` (when given).
ClipPtr decodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string* error = nullptr);
ClipPtr loadWav(const std::filesystem::path& path, std::string* error = nullptr);

bool saveWav(const std::filesystem::path& path, const AudioClip& clip,
             WavSampleFormat format = WavSampleFormat::Int16, std::string* error = nullptr);

// Streams frames to a WAV file; the header's sizes are written on close
// (or destruction), so a file is complete once its writer is closed.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool open(const std::filesystem::path& path, int channels, int sampleRate,
            WavSampleFormat format = WavSampleFormat::Int16, std::string* error = nullptr);
  // Interleaved frames; values outside -1..1 are clipped for 16-bit files.
  void write(std::span<const float> interleaved);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  std::uint64_t framesWritten() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  int channels_ = 0;
  int sampleRate_ = 0;
  WavSampleFormat format_ = WavSampleFormat::Int16;
  std::uint64_t frames_ = 0;
};

}  // namespace bh::audio
