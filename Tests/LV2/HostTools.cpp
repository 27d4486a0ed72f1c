#include "HostTools.h"

#include <sndfile.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TScratch::TScratch() {
  std::string Name = (std::filesystem::temp_directory_path() / "ombrel-lv2-XXXXXX").string();
  if (!mkdtemp(Name.data())) throw std::runtime_error("cannot make a scratch directory");
  FDirectory = Name;
}

TScratch::~TScratch() { std::filesystem::remove_all(FDirectory); }

std::string Quoted(const std::string& Text) {
  std::string Result = "'";
  for (char c : Text) Result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return Result + "'";
}

std::string FileBytes(const std::string& Path) {
  std::ifstream File(Path, std::ios::binary);
  std::stringstream Bytes;
  Bytes << File.rdbuf();
  return Bytes.str();
}

TCommandResult RunCommand(const std::string& CommandLine, int Seconds) {
  const std::filesystem::path Log =
      std::filesystem::temp_directory_path() / ("ombrel-lv2-" + std::to_string(getpid()) + ".log");
  const std::string Line = "timeout -k 5 " + std::to_string(Seconds) + " sh -c " + Quoted(CommandLine) + " >" +
                           Quoted(Log.string()) + " 2>&1 </dev/null";
  const int Status = std::system(Line.c_str());
  TCommandResult Result{WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, FileBytes(Log.string())};
  std::filesystem::remove(Log);
  return Result;
}

void WriteWav(const std::string& Path, const std::vector<std::vector<float>>& Channels, int SampleRate) {
  SF_INFO Info{};
  Info.samplerate = SampleRate;
  Info.channels = static_cast<int>(Channels.size());
  Info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* File = sf_open(Path.c_str(), SFM_WRITE, &Info);
  if (!File) throw std::runtime_error("cannot write " + Path + ": " + sf_strerror(nullptr));
  std::vector<float> Frames;
  for (std::size_t i = 0; i < Channels[0].size(); ++i)
    for (const auto& Channel : Channels) Frames.push_back(Channel[i]);
  sf_writef_float(File, Frames.data(), static_cast<sf_count_t>(Channels[0].size()));
  sf_close(File);
}

std::vector<std::vector<float>> ReadWav(const std::string& Path, int* SampleRate) {
  SF_INFO Info{};
  SNDFILE* File = sf_open(Path.c_str(), SFM_READ, &Info);
  if (!File) return {};
  std::vector<float> Frames(static_cast<std::size_t>(Info.frames) * static_cast<std::size_t>(Info.channels));
  sf_readf_float(File, Frames.data(), Info.frames);
  sf_close(File);
  std::vector<std::vector<float>> Channels(static_cast<std::size_t>(Info.channels));
  for (std::size_t i = 0; i < Frames.size(); ++i) Channels[i % Channels.size()].push_back(Frames[i]);
  if (SampleRate) *SampleRate = Info.samplerate;
  return Channels;
}
