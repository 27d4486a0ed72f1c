#include "TestFiles.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>

bool Exists(const std::string& Path) { return access(Path.c_str(), R_OK) == 0; }

TScratch::TScratch() {
  std::string name = (std::filesystem::temp_directory_path() / "vsthost-test-XXXXXX").string();
  FDirectory = mkdtemp(name.data());
}

TScratch::~TScratch() { std::filesystem::remove_all(FDirectory); }

std::vector<std::string> TScratch::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FDirectory)) names.push_back(entry.path().filename());
  return names;
}

namespace {

// Writes every frame and closes the file; a short write or a failed close fails the test.
void WriteAndClose(SNDFILE* File, const std::string& Path, const double* Samples, sf_count_t Frames) {
  EXPECT_EQ(sf_writef_double(File, Samples, Frames), Frames) << Path << ": " << sf_strerror(File);
  EXPECT_EQ(sf_close(File), 0) << Path;
}

}  // namespace

void WriteTestTone(const std::string& Path, int Channels, int SampleRate, double Seconds) {
  SF_INFO info{};
  info.samplerate = SampleRate;
  info.channels = Channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(Path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  const std::size_t frames = static_cast<std::size_t>(Seconds * SampleRate);
  std::vector<double> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    const double amplitude = i < frames / 2 ? 0.89 : 0.01;
    for (int c = 0; c < Channels; ++c)
      samples.push_back(amplitude * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / SampleRate));
  }
  WriteAndClose(file, Path, samples.data(), static_cast<sf_count_t>(frames));
}

TSound ReadSound(const std::string& Path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(Path.c_str(), SFM_READ, &info);
  if (!file) {
    ADD_FAILURE() << Path << ": " << sf_strerror(nullptr);
    return {};
  }
  TSound sound{info.samplerate, info.channels, info.format,
               std::vector<double>(static_cast<std::size_t>(info.frames) * info.channels)};
  const sf_count_t read = sf_readf_double(file, sound.Samples.data(), info.frames);
  EXPECT_EQ(read, info.frames) << Path << ": " << sf_strerror(file);
  sf_close(file);
  return sound;
}

double Peak(const TSound& Sound, int Channel, std::size_t FirstFrame, std::size_t EndFrame) {
  double peak = 0.0;
  for (std::size_t f = FirstFrame; f < EndFrame; ++f)
    peak = std::max(peak, std::abs(Sound.Samples[f * Sound.Channels + Channel]));
  return peak;
}

void WriteSound(const std::string& Path, const TSound& Sound) {
  SF_INFO info{};
  info.samplerate = Sound.SampleRate;
  info.channels = Sound.Channels;
  info.format = Sound.Format;
  SNDFILE* file = sf_open(Path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << Path << ": " << sf_strerror(nullptr);
  WriteAndClose(file, Path, Sound.Samples.data(), static_cast<sf_count_t>(Sound.Samples.size() / Sound.Channels));
}

TSound Sine(int SampleRate, int Channels, double Seconds, double Amplitude, double Frequency) {
  TSound sound{SampleRate, Channels, SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}};
  const auto frames = static_cast<std::size_t>(Seconds * SampleRate);
  for (std::size_t i = 0; i < frames; ++i) {
    const double sample = Amplitude * std::sin(2 * std::numbers::pi * Frequency * static_cast<double>(i) / SampleRate);
    sound.Samples.insert(sound.Samples.end(), Channels, sample);
  }
  return sound;
}
