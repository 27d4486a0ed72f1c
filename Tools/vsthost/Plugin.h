// One opened instance of a VST 2.4 effect and what the host asks of it beyond
// single calls: its stream, its precision, its main channels.
#pragma once

#include <string>

#include "Host/LoadedEffect.h"

enum class TPrecision { Single, Double };

class TPlugin : public TLoadedEffect {
 public:
  // Loads the library, creates the effect and opens it (effOpen) at 44.1 kHz
  // with blocks of 512 frames until SetStream says otherwise.
  explicit TPlugin(const std::string& Path);
  // Stops a started effect; the effect then closes and the library unloads.
  ~TPlugin();

  const std::string& Path() const { return Library().Path(); }

  // The channels that carry a stream: min(inputs, outputs), at most two.
  // Further inputs are sidechains.
  int MainChannels() const;

  int NumParams() const { return Record()->numParams; }
  std::string ParameterName(int Index) const { return Text(effGetParamName, Index); }
  std::string ParameterLabel(int Index) const { return Text(effGetParamLabel, Index); }
  std::string ParameterDisplay(int Index) const { return Text(effGetParamDisplay, Index); }

  void SetStream(double SampleRate, int BlockSize) const;
  // Throws EHostError when the effect has no process entry in that precision.
  void SetPrecision(TPrecision Precision) const;
  // Resumes and starts processing (effMainsChanged 1, effStartProcess), as a
  // host does before it sends audio; StopProcessing undoes both.
  void StartProcessing();
  void StopProcessing();

 private:
  bool FStarted = false;
};
