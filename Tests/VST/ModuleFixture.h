// A test module instantiated through the entry sequence against the fake host.
#pragma once

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "Host/EffectProxy.h"
#include "TestModule.h"

class ModuleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TTestModule::Log.clear();
    TTestModule::ThrowEverywhere = false;
    Effect = TEffectProxy(CreateVSTEffect<TTestModule>(&TFakeHost::Callback));
    ASSERT_TRUE(Effect);
  }
  void TearDown() override {
    TTestModule::ThrowEverywhere = false;
    if (Effect) Effect.Close();
  }

  TTestModule& Module() {
    void* p = Effect->User ? Effect->User : Effect->AudioEffectPtr;
    return *static_cast<TTestModule*>(static_cast<TBasicVSTModule*>(p));
  }
  bool Logged(const std::string& Entry) const {
    return std::find(TTestModule::Log.begin(), TTestModule::Log.end(), Entry) != TTestModule::Log.end();
  }

  TFakeHost Host;
  TEffectProxy Effect;
};

// Two-channel buffers for process calls.
template <typename T>
struct TStereoBuffers {
  explicit TStereoBuffers(int Frames, T Fill = T(0.5), T OutFill = T(-7))
      : In{std::vector<T>(Frames, Fill), std::vector<T>(Frames, Fill)},
        Out{std::vector<T>(Frames, OutFill), std::vector<T>(Frames, OutFill)} {}
  std::vector<T> In[2], Out[2];
  T* InPtr[2] = {In[0].data(), In[1].data()};
  T* OutPtr[2] = {Out[0].data(), Out[1].data()};
};
