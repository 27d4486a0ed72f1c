#include <gtest/gtest.h>

#include "DSP/ButterworthFilter.h"
#include "DSP/DspErrors.h"
#include "DSP/DspPersistent.h"
#include "DSP/DspRegistry.h"
#include "DSP/LevelingAmplifier.h"
#include "ChangeCounter.h"
#include "ErrorMessage.h"

namespace {

// Counts change notifications of the object it is attached to.
TEST(DspSampleRatePersistent, NegativeRateIsStoredAsMagnitudeOnce) {
  TDspSampleRatePersistent Object;
  TChangeCounter Changes;
  Changes.Attach(Object);
  EXPECT_EQ(Object.SampleRate(), 44100);
  Object.SetSampleRate(-48000);
  EXPECT_EQ(Object.SampleRate(), 48000);
  EXPECT_EQ(Changes.Count, 1);
  Object.SetSampleRate(48000);
  EXPECT_EQ(Changes.Count, 1);
}

TEST(DspSampleRatePersistent, ZeroRateIsRefused) {
  TDspSampleRatePersistent Object;
  Object.SetSampleRate(96000);
  EXPECT_EQ(MessageOf<EDspError>([&] { Object.SetSampleRate(0); }), "Invalid Samplerate!");
  EXPECT_EQ(Object.SampleRate(), 96000);
}

TEST(NotifiablePersistent, ChangesInsideABracketAreLost) {
  TDspSampleRatePersistent Object;
  TChangeCounter Changes;
  Changes.Attach(Object);
  Object.BeginUpdate();
  Object.Changed();
  Object.EndUpdate();
  EXPECT_EQ(Changes.Count, 0);
  Object.Changed();
  EXPECT_EQ(Changes.Count, 1);
}

TEST(NotifiablePersistent, UnpairedEndUpdateIsAnAssertionFailure) {
  TDspSampleRatePersistent Object;
  TChangeCounter Changes;
  Changes.Attach(Object);
  EXPECT_EQ(MessageOf<EAssertionFailed>([&] { Object.EndUpdate(); }), "Unpaired TThreadPersistent.EndUpdate");
  Object.Changed();  // the count was left at 0
  EXPECT_EQ(Changes.Count, 1);
}

TEST(DspSampleRatePersistent, AssignCopiesRateCallbackAndUpdateCount) {
  TDspSampleRatePersistent Source, Dest;
  TChangeCounter SourceChanges, DestChanges;
  SourceChanges.Attach(Source);
  DestChanges.Attach(Dest);
  Source.SetSampleRate(22050);
  Source.BeginUpdate();
  Dest.Assign(Source);
  EXPECT_EQ(Dest.SampleRate(), 22050);
  EXPECT_EQ(DestChanges.Count, 0);  // the destination's hook did not run
  Dest.Changed();                   // inside the copied bracket
  EXPECT_EQ(SourceChanges.Count, 1);
  Dest.EndUpdate();
  Dest.Changed();  // the copied callback reports to the source's counter
  EXPECT_EQ(SourceChanges.Count, 2);
  EXPECT_EQ(DestChanges.Count, 0);
}

TEST(DspPersistent, AssignBetweenUnrelatedObjectsIsRefused) {
  struct TPlain : TPersistent {};
  TPlain Plain;
  TDspSampleRatePersistent Dsp;
  EXPECT_THROW(Plain.Assign(Dsp), EConvertError);
  EXPECT_THROW(Dsp.Assign(Plain), EConvertError);
}

TEST(DspRegistry, UnitsRegisterTheirProcessorsAtLoad) {
  EXPECT_TRUE(DspProcessors32().Contains(typeid(TButterworthHighPassFilter)));
  EXPECT_TRUE(DspProcessors32().Contains(typeid(TButterworthLowPassFilterAutomatable)));
  EXPECT_FALSE(DspProcessors32().Contains(typeid(TLevelingAmplifier)));
  EXPECT_TRUE(DspProcessors64().Contains(typeid(TButterworthLowPassFilter)));
  EXPECT_TRUE(DspProcessors64().Contains(typeid(TButterworthHighPassFilterAutomatable)));
  EXPECT_TRUE(DspProcessors64().Contains(typeid(TLevelingAmplifier)));
  EXPECT_TRUE(DspProcessors64().Contains(typeid(TLevelingAmplifierProgramDependentRelease)));
  EXPECT_EQ(DspProcessors32().Count(), 4u);
  EXPECT_EQ(DspProcessors64().Count(), 6u);
}

TEST(DspRegistry, DuplicateRegistrationIsAnError) {
  EXPECT_EQ(MessageOf<EDspError>([] { DspProcessors64().Add<TLevelingAmplifier>("TLevelingAmplifier"); }),
            "DSP Processor registered twice! (TLevelingAmplifier)");
  EXPECT_EQ(DspProcessors64().Count(), 6u);
}

}  // namespace
