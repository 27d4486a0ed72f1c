// The plug-in module instantiated and opened through its entry sequence against the fake host.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "FakeHost.h"
#include "OmbrelDM.h"
#include "OmbrelParameters.h"

class PluginFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Effect = CreateVSTEffect<TOmbrelDataModule>(&TFakeHost::Callback);
    ASSERT_NE(Effect, nullptr);
    Dispatch(effOpen);
  }
  void TearDown() override {
    if (Effect) Dispatch(effClose);
  }

  TOmbrelDataModule& Module() { return *static_cast<TOmbrelDataModule*>(static_cast<TBasicVSTModule*>(Effect->User)); }
  TVstIntPtr Dispatch(TVstInt32 Opcode, TVstInt32 Index = 0, TVstIntPtr Value = 0, void* Ptr = nullptr,
                      float Opt = 0.0f) {
    return Effect->Dispatcher(Effect, Opcode, Index, Value, Ptr, Opt);
  }
  std::string Text(TVstInt32 Opcode, TVstInt32 Index) {
    char Buffer[256] = {};
    Dispatch(Opcode, Index, 0, Buffer);
    return Buffer;
  }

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
      Effect->Process32Replacing(Effect, In, Out, n);
      const std::vector<float>& Chosen = Channel == 0 ? Out0 : Out1;
      Result.insert(Result.end(), Chosen.begin(), Chosen.end());
    }
    return Result;
  }

  TFakeHost Host;
  TVSTEffect* Effect = nullptr;
};
