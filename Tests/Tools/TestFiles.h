// Files the host's tests share: the peer plug-ins, a scratch directory, and
// generated audio.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Peers from Debian's zam-plugins: a stereo compressor with a sidechain input
// (3 in, 2 out) and its mono twin (2 in, 1 out).
inline const std::string kZamCompX2 = "/usr/lib/vst/ZamCompX2-vst.so";
inline const std::string kZamComp = "/usr/lib/vst/ZamComp-vst.so";
// A peer from lsp-plugins-vst with choice parameters ("scm": Peak, RMS, ...).
inline const std::string kLspCompressor = "/usr/lib/vst/lsp-plugins/compressor-stereo.so";

bool Exists(const std::string& Path);

#define REQUIRE_PEER(Path) \
  if (!Exists(Path)) GTEST_SKIP() << "peer plug-in not installed: " << (Path)

// A fresh directory, removed with everything in it at the end of the test.
class TScratch {
 public:
  TScratch();
  ~TScratch();
  std::string Path(const std::string& Name) const { return FDirectory + "/" + Name; }
  std::vector<std::string> Names() const;

 private:
  std::string FDirectory;
};

// A 440 Hz sine, Seconds long, loud (-1 dBFS) in its first half and quiet
// (-40 dBFS) in its second, the same in every channel; 16-bit WAV.
void WriteTestTone(const std::string& Path, int Channels, int SampleRate = 44100, double Seconds = 1.0);

struct TSound {
  int SampleRate = 0, Channels = 0, Format = 0;
  std::vector<double> Samples;  // interleaved
};
TSound ReadSound(const std::string& Path);
// Writes the samples in the sound's format (a libsndfile format code).
void WriteSound(const std::string& Path, const TSound& Sound);

// A steady sine of the given peak amplitude in every channel, 32-bit float.
TSound Sine(int SampleRate, int Channels, double Seconds, double Amplitude, double Frequency = 997.0);

// The peak of one channel over a range of frames.
double Peak(const TSound& Sound, int Channel, std::size_t FirstFrame, std::size_t EndFrame);
