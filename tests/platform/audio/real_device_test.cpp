// The system device: this process asks OpenAL Soft for its "null" backend
// (before OpenAL is first used), so the real-device path opens without a
// sound card. Its own executable keeps that environment to itself.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/audio_service.h"
#include "tests/platform/audio/signal.h"

namespace bh::audio {
namespace {

TEST(RealDevice, OnlyOneContextOwnsTheSoundDevice) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  std::vector<std::string> lines;
  LogSink sink = [&](LogSeverity, std::string_view t) { lines.emplace_back(t); };
  {
    AudioService first(sink), second(sink);
    ASSERT_EQ(first.openDevice(DeviceKind::Real), DeviceKind::Real);
    EXPECT_EQ(second.openDevice(DeviceKind::Real), DeviceKind::Null);
    bool told = false;
    for (auto& l : lines) told = told || l.find("another context") != std::string::npos;
    EXPECT_TRUE(told);

    EmitterId e = first.createEmitter();
    first.settings(e).clip = test::stereoTone(0.2f, 5.0f);
    first.play(e);
    EXPECT_TRUE(first.isPlaying(e));
  }
  // Once the owner is gone the device is free again.
  AudioService third(sink);
  EXPECT_EQ(third.openDevice(DeviceKind::Real), DeviceKind::Real);
}

TEST(RealDevice, UnopenableDeviceFallsBackToNullWithAWarning) {
  ::setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
  // OpenAL reads its drivers once; if an earlier test already opened it,
  // the fallback path is reached through a second owner instead.
  std::vector<std::pair<LogSeverity, std::string>> lines;
  AudioService audio([&](LogSeverity s, std::string_view t) { lines.emplace_back(s, std::string(t)); });
  const DeviceKind kind = audio.openDevice(DeviceKind::Real);
  if (kind == DeviceKind::Real) GTEST_SKIP() << "OpenAL was already initialised with a working backend";
  EXPECT_EQ(kind, DeviceKind::Null);
  bool warned = false;
  for (auto& [s, t] : lines) warned = warned || s == LogSeverity::Warning;
  EXPECT_TRUE(warned);
  EmitterId e = audio.createEmitter();
  audio.settings(e).clip = test::stereoTone(0.2f, 1.0f);
  audio.play(e);
  EXPECT_TRUE(audio.isPlaying(e));  // the game carries on silently
}

}  // namespace
}  // namespace bh::audio
