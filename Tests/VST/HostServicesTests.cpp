// The calls into the host: what each wrapper sends and how it reads the answer.
#include "ModuleFixture.h"

namespace {

using HostServicesTests = ModuleFixture;

TEST_F(HostServicesTests, WrappersSendTheirArgumentsAndConvertAnswers) {
  TTestModule& M = Module();
  Host.Calls.clear();
  M.Automate(3, 0.75f);
  ASSERT_EQ(Host.Calls.size(), 1u);
  EXPECT_EQ(Host.Calls[0].Opcode, amAutomate);
  EXPECT_EQ(Host.Calls[0].Index, 3);
  EXPECT_EQ(Host.Calls[0].Opt, 0.75f);

  Host.VersionAnswer = 0;
  EXPECT_EQ(M.GetMasterVersion(), 1);
  Host.PinConnectedAnswer = 0;
  EXPECT_TRUE(M.IsInputConnected(1));
  Host.PinConnectedAnswer = 1;
  EXPECT_FALSE(M.IsOutputConnected(1));
  EXPECT_EQ(Host.Last(amPinConnected)->Value, 1);
  EXPECT_EQ(Host.Last(amPinConnected)->Index, 1);
  Host.ProcessEventsAnswer = 2;
  EXPECT_FALSE(M.SendVstEventsToHost(nullptr));
  Host.ProcessEventsAnswer = 1;
  EXPECT_TRUE(M.SendVstEventsToHost(nullptr));
  EXPECT_FALSE(M.SizeWindow(338, 310));  // the fake host answers 0
  EXPECT_EQ(Host.Last(amSizeWindow)->Index, 338);
  EXPECT_EQ(Host.Last(amSizeWindow)->Value, 310);
  Host.CanDoAnswers["sendVstEvents"] = -1;
  EXPECT_EQ(M.GetCanHostDo("sendVstEvents"), -1);
  EXPECT_EQ(Host.Last(amCanDo)->Text, "sendVstEvents");
  EXPECT_EQ(M.GetCanHostDo("unknownThing"), 0);
}

TEST(HostServices, WithoutCallbackNothingIsSent) {
  TTestModule Module(nullptr);
  EXPECT_EQ(Module.CallAudioMaster(amGetSampleRate), 0);
  EXPECT_EQ(Module.GetMasterVersion(), 1);
  EXPECT_TRUE(Module.IsInputConnected(0));
  EXPECT_FALSE(Module.SendVstEventsToHost(nullptr));
  EXPECT_FALSE(Module.UpdateHostDisplay());
  EXPECT_FALSE(Module.IOChanged());
  EXPECT_EQ(Module.HostProduct(), "Unknown");
}

TEST_F(HostServicesTests, HostProductIsCachedOnceTheHostAnswered) {
  EXPECT_EQ(Host.Count(amGetProductString), 2);  // the handshake, then the cache
  EXPECT_EQ(Module().HostProduct(), "Ombrel Test Host");
  EXPECT_EQ(Module().HostVendor(), "Ombrel");
  EXPECT_EQ(Module().HostVendor(), "Ombrel");
  EXPECT_EQ(Host.Count(amGetProductString), 2);
  EXPECT_EQ(Host.Count(amGetVendorString), 1);
}

TEST(HostServices, SilentHostIsUnknownAndAskedAgain) {
  TFakeHost Host;
  Host.AnswersIdentity = false;
  TEffectProxy Effect(CreateVSTEffect<TTestModule>(&TFakeHost::Callback));
  auto& Module = *static_cast<TTestModule*>(static_cast<TBasicVSTModule*>(Effect->User));
  EXPECT_EQ(Module.HostVendor(), "Unknown");
  EXPECT_EQ(Module.HostVendor(), "Unknown");
  EXPECT_EQ(Host.Count(amGetVendorString), 2);
  Effect.Close();
}

TEST(HostServices, ProductTextIsReadWholeOrTruncated) {
  struct {
    size_t Length;
    bool Truncate;
    size_t Expected;
  } Cases[] = {{255, false, 255}, {70, false, 70}, {70, true, 64}, {64, true, 64}};
  for (auto& c : Cases) {
    TFakeHost Host;
    Host.Product = std::string(c.Length, 'p');
    TTestModule Module(nullptr);
    Module.SetTruncateStrings(c.Truncate);
    Module.SetAudioMaster(&TFakeHost::Callback);
    EXPECT_EQ(Module.HostProduct(), std::string(c.Expected, 'p')) << c.Length << " " << c.Truncate;
  }
}

TEST_F(HostServicesTests, UpdateSampleRateAndBlockSizeAdoptPositiveAnswersOnly) {
  Module().OnSampleRateChange = TSampleRateChangeEvent::Bind<&TTestModule::RateChanged>(&Module());
  Module().OnBlockSizeChange = TBlockSizeChangeEvent::Bind<&TTestModule::SizeChanged>(&Module());
  TTestModule::Log.clear();
  for (TVstIntPtr Bad : {0, -48000}) {
    Host.SampleRateAnswer = Bad;
    Host.BlockSizeAnswer = Bad;
    EXPECT_EQ(Module().UpdateSampleRate(), static_cast<double>(Bad));
    EXPECT_EQ(Module().UpdateBlockSize(), Bad);
  }
  EXPECT_TRUE(TTestModule::Log.empty());
  EXPECT_EQ(Module().SampleRate(), 44100.0f);
  Host.SampleRateAnswer = 96000;
  Host.BlockSizeAnswer = 256;
  EXPECT_EQ(Module().UpdateSampleRate(), 96000.0);
  EXPECT_EQ(Module().UpdateBlockSize(), 256);
  EXPECT_EQ(Module().UpdateSampleRate(), 96000.0);
  EXPECT_EQ(TTestModule::Log, (std::vector<std::string>{"rate:96000", "size:256"}));
}

TEST_F(HostServicesTests, KeysRequiredAlwaysAsksForADisplayUpdate) {
  int Before = Host.Count(amUpdateDisplay);
  Module().SetKeysRequired(false);
  Module().SetKeysRequired(false);
  EXPECT_EQ(Host.Count(amUpdateDisplay), Before + 2);
}

}  // namespace
