// The plug-in module instantiated and opened through its entry sequence against the fake host.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "FakeHost.h"
#include "Host/EffectProxy.h"
#include "OmbrelDM.h"
#include "OmbrelParameters.h"

// Parameter settings as a host sends them: index, normalised value.
using TSettings = std::vector<std::pair<int, float>>;

class PluginFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Effect = TEffectProxy(CreateVSTEffect<TOmbrelDataModule>(&TFakeHost::Callback));
    ASSERT_TRUE(Effect);
    Effect.Open();
  }
  void TearDown() override {
    if (Effect) Effect.Close();
  }

  // A freshly opened instance in place of this one, at the rate, with the settings, resumed.
  void Reopen(const TSettings& Settings, float SampleRate = 44100.0f) {
    Effect.Close();
    Effect = TEffectProxy(CreateVSTEffect<TOmbrelDataModule>(&TFakeHost::Callback));
    Effect.Open();
    Effect.SetSampleRate(SampleRate);
    for (auto [Index, Value] : Settings) Effect.SetParameter(Index, Value);
    Effect.Resume();
  }

  TOmbrelDataModule& Module() { return *static_cast<TOmbrelDataModule*>(static_cast<TBasicVSTModule*>(Effect->User)); }

  // Runs Frames frames of the given signal (one value per frame, the same on both channels) in 64-frame blocks.
  template <typename TSignal>
  std::vector<float> Run(int Frames, TSignal Signal, int Channel = 0) {
    std::vector<float> Result;
    for (int Done = 0; Done < Frames; Done += 64) {
      const int n = std::min(64, Frames - Done);
      std::vector<float> In0(n), In1(n), Out0(n), Out1(n);
      for (int i = 0; i < n; ++i) In0[i] = In1[i] = Signal(Done + i);
      float* In[2] = {In0.data(), In1.data()};
      float* Out[2] = {Out0.data(), Out1.data()};
      Effect.Process(In, Out, n);
      const std::vector<float>& Chosen = Channel == 0 ? Out0 : Out1;
      Result.insert(Result.end(), Chosen.begin(), Chosen.end());
    }
    return Result;
  }

  TFakeHost Host;
  TEffectProxy Effect;
};
