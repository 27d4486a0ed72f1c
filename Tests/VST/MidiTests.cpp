// Events: the host's event list dispatched by type (through the component
// filter), and the outgoing queue sent at the end of each process call.
#include <gtest/gtest.h>

#include <functional>

#include "ModuleFixture.h"

namespace {

// Records the module's event callbacks in order.
struct TEventLog {
  std::vector<std::string> Entries;
  void Events(TObject*, TVstEvents* List) { Entries.push_back("events:" + std::to_string(List->NumEvents)); }
  void Midi(TObject*, const TVstMidiEvent& Event) { Entries.push_back("midi:" + std::to_string(Event.MidiData[1])); }
  void SysEx(TObject*, const TVstMidiSysExEvent& Event) {
    Entries.push_back("sysex:" + std::to_string(Event.DumpBytes));
  }
  void Other(TObject*, const TVstEvent& Event) { Entries.push_back("event:" + std::to_string(Event.EventType)); }
};

// A host list of up to four events.
struct THostEvents {
  TVstInt32 NumEvents = 0;
  TVstIntPtr Reserved = 0;
  TVstEvent* Events[4] = {};
  TVstEvents* List() { return reinterpret_cast<TVstEvents*>(this); }
};

TVstMidiEvent MidiEvent(std::uint8_t Note) {
  TVstMidiEvent Event{};
  Event.EventType = etMidi;
  Event.ByteSize = 24;
  Event.DeltaFrames = 3;
  Event.NoteLength = 100;
  Event.MidiData[0] = 0x90;
  Event.MidiData[1] = Note;
  Event.MidiData[2] = 64;
  Event.Detune = -5;
  return Event;
}

class MidiTests : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    Effect.Open();
  }
  void BindAll() {
    Module().OnProcessEvents = TProcessEvents::Bind<&TEventLog::Events>(&Log);
    Module().OnProcessMidi = TProcessMidiEvent::Bind<&TEventLog::Midi>(&Log);
    Module().OnProcessMidiSysEx = TProcessMidiSysExEvent::Bind<&TEventLog::SysEx>(&Log);
    Module().OnProcessEvent = TProcessEvent::Bind<&TEventLog::Other>(&Log);
  }
  // One process call during which Queue runs, as a plug-in's process handler would.
  void ProcessWhile(std::function<void(TTestModule&)> Queue) {
    QueueDuringProcess = std::move(Queue);
    Module().SetOnProcess32Replacing(TProcessAudio32Event::Bind<&MidiTests::QueueingProcess>(this));
    TStereoBuffers<float> Buffers(4);
    Effect.Process(Buffers.InPtr, Buffers.OutPtr, 4);
  }
  void QueueingProcess(const float* const*, float* const*, std::uint32_t) { QueueDuringProcess(Module()); }

  TEventLog Log;
  std::function<void(TTestModule&)> QueueDuringProcess;
};

TEST_F(MidiTests, NullListAnswersOneAndCallsNothing) {
  BindAll();
  EXPECT_EQ(Effect.Dispatch(effProcessEvents, 0, 0, nullptr), 1);
  EXPECT_TRUE(Log.Entries.empty());
}

TEST_F(MidiTests, EventsAreDispatchedByType) {
  TVstMidiEvent Midi = MidiEvent(60);
  char Dump[3] = {'\xF0', 1, '\xF7'};
  TVstMidiSysExEvent SysEx{etSysEx, 24, 0, 0, 3, 0, Dump, 0};
  TVstEvent Parameter{etParameter, 24, 0, 0, {}};
  THostEvents List{3, 0, {reinterpret_cast<TVstEvent*>(&Midi), reinterpret_cast<TVstEvent*>(&SysEx), &Parameter}};
  BindAll();
  EXPECT_EQ(Effect.Dispatch(effProcessEvents, 0, 0, List.List()), 1);
  EXPECT_EQ(Log.Entries, (std::vector<std::string>{"events:3", "midi:60", "sysex:3", "event:4"}));

  Log.Entries.clear();
  Module().OnProcessEvents = {};
  Module().OnProcessMidiSysEx = {};
  Module().OnProcessEvent = {};
  List.Events[3] = nullptr;  // a hole in the list is passed over
  List.NumEvents = 4;
  EXPECT_EQ(Effect.Dispatch(effProcessEvents, 0, 0, List.List()), 1);
  EXPECT_EQ(Log.Entries, (std::vector<std::string>{"midi:60"}));
}

class TFilter : public TQivProcessingComponent {
 public:
  TFilter(std::vector<std::string>& ALog, std::string AName, bool AFilters)
      : TQivProcessingComponent(nullptr), Log(ALog), Name(std::move(AName)), Filters(AFilters) {}
  bool Enabled() const override { return true; }
  void SetEnabled(bool) override {}
  bool Bypass() const override { return false; }
  void SetBypass(bool) override {}
  std::int32_t Channels() const override { return 0; }
  void SetChannels(std::int32_t) override {}
  float SampleRate() const override { return 0; }
  void SetSampleRate(float) override {}
  std::int32_t TrailingSamples() const override { return 0; }
  void SetTrailingSamples(std::int32_t) override {}
  std::int32_t TrailingSamplesQueue() const override { return 0; }
  void Init() override {}
  void Reset() override {}
  void ResetQueue() override {}
  void NoteOff() override {}
  void NoteOffQueue() override {}
  void ProcessMidiEvent(const TQivMidiEvent&, bool&) override {}
  void ProcessMidiEventQueue(const TQivMidiEvent& Event, bool& FilterEvent) override {
    EXPECT_FALSE(FilterEvent);
    Received = Event;
    Log.push_back(Name);
    FilterEvent = Filters;
  }
  std::vector<std::string>& Log;
  std::string Name;
  bool Filters;
  TQivMidiEvent Received{};
};

// Every component sees the event, the last registered first; any one filtering keeps it from OnProcessMidi.
TEST_F(MidiTests, ComponentsSeeMidiFirstAndMayFilterIt) {
  TFilter First(Log.Entries, "first", false), Second(Log.Entries, "second", false);
  Module().RegisterDSPItem(&First);
  Module().RegisterDSPItem(&Second);
  BindAll();
  Module().OnProcessEvents = {};
  TVstMidiEvent Midi = MidiEvent(61);
  THostEvents List{1, 0, {reinterpret_cast<TVstEvent*>(&Midi)}};
  Effect.Dispatch(effProcessEvents, 0, 0, List.List());
  EXPECT_EQ(Log.Entries, (std::vector<std::string>{"second", "first", "midi:61"}));
  EXPECT_EQ(First.Received.MidiData[1], 61);
  EXPECT_EQ(First.Received.DeltaFrames, 3);
  EXPECT_EQ(First.Received.NoteLength, 100);
  EXPECT_EQ(First.Received.Detune, -5);

  Log.Entries.clear();
  Second.Filters = true;
  Effect.Dispatch(effProcessEvents, 0, 0, List.List());
  EXPECT_EQ(Log.Entries, (std::vector<std::string>{"second", "first"}));
  Module().UnRegisterDSPItem(&First);
  Module().UnRegisterDSPItem(&Second);
}

// Outgoing

struct TOutCase {
  const char* Name;
  std::function<void(TTestModule&)> Queue;
  std::uint8_t Bytes[3];
  TVstInt32 DeltaFrames;
};

class OutgoingMidi : public MidiTests, public ::testing::WithParamInterface<TOutCase> {};

TEST_P(OutgoingMidi, WritesStatusAndDataBytes) {
  const TOutCase& Case = GetParam();
  ProcessWhile(Case.Queue);
  ASSERT_EQ(Host.SentEvents.size(), 1u);
  ASSERT_EQ(Host.SentEvents[0].size(), 1u);
  const TVstMidiEvent& Sent = Host.SentEvents[0][0].Midi;
  EXPECT_EQ(Sent.EventType, etMidi);
  EXPECT_EQ(Sent.ByteSize, 24);
  EXPECT_EQ(Sent.DeltaFrames, Case.DeltaFrames);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Sent.MidiData[i], Case.Bytes[i]) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, OutgoingMidi,
    ::testing::Values(
        TOutCase{"noteOn", [](TTestModule& M) { M.MidiNoteOn(2, 60, 100, 16); }, {0x92, 60, 100}, 16},
        TOutCase{"noteOff", [](TTestModule& M) { M.MidiNoteOff(0, 61, 0, 1); }, {0x80, 61, 0}, 1},
        TOutCase{"polyAftertouch", [](TTestModule& M) { M.MidiPolyAftertouch(15, 1, 2); }, {0xAF, 1, 2}, 0},
        TOutCase{"cc", [](TTestModule& M) { M.MidiCC(1, 7, 127, 5); }, {0xB1, 7, 127}, 5},
        TOutCase{"programChange", [](TTestModule& M) { M.MidiProgramChange(3, 9); }, {0xC3, 9, 0}, 0},
        TOutCase{"channelAftertouch", [](TTestModule& M) { M.MidiChannelAftertouch(4, 33); }, {0xD4, 33, 0}, 0},
        TOutCase{"pitchBendCentre", [](TTestModule& M) { M.MidiPitchBend(0, 0); }, {0xE0, 0, 64}, 0},
        TOutCase{"pitchBendTop", [](TTestModule& M) { M.MidiPitchBend(0, 8191); }, {0xE0, 127, 127}, 0},
        TOutCase{"pitchBendBottom", [](TTestModule& M) { M.MidiPitchBend(0, -8192); }, {0xE0, 0, 0}, 0},
        TOutCase{"pitchBendMinusOne", [](TTestModule& M) { M.MidiPitchBend(1, -1); }, {0xE1, 127, 63}, 0},
        TOutCase{"pitchBend2", [](TTestModule& M) { M.MidiPitchBend2(2, 5, 6, 7); }, {0xE2, 5, 6}, 7},
        TOutCase{"midiOut", [](TTestModule& M) { M.MidiOut(0xF8, 1, 2, 3, 9); }, {0xF8, 1, 2}, 9},
        TOutCase{"channelUnmasked", [](TTestModule& M) { M.MidiNoteOn(16, 1, 1); }, {0xA0, 1, 1}, 0},
        TOutCase{"lowEightBits", [](TTestModule& M) { M.MidiCC(0x150, 300, -1); }, {0x00, 44, 255}, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(MidiTests, QueueIsSentOnceAfterEachKindOfProcessCall) {
  TStereoBuffers<float> Floats(4);
  TStereoBuffers<double> Doubles(4);
  Module().MidiNoteOn(0, 1, 1);  // queued outside a process call: waits for the next one
  EXPECT_EQ(Host.Count(amProcessEvents), 0);
  Effect.ProcessAccumulating(Floats.InPtr, Floats.OutPtr, 4);
  Module().MidiNoteOn(0, 2, 1);
  Effect.Process(Doubles.InPtr, Doubles.OutPtr, 4);
  Effect.Process(Floats.InPtr, Floats.OutPtr, 4);  // nothing queued: nothing sent
  ASSERT_EQ(Host.SentEvents.size(), 2u);
  EXPECT_EQ(Host.SentEvents[0][0].Midi.MidiData[1], 1);
  EXPECT_EQ(Host.SentEvents[1][0].Midi.MidiData[1], 2);
  EXPECT_EQ(Module().QueuedEventCount(), 0);
}

TEST_F(MidiTests, At1100EventsTheFirst1023AreSent) {
  ProcessWhile([](TTestModule& M) {
    for (int i = 0; i < 1100; ++i) M.MidiNoteOn(0, i % 128, 1, i);
  });
  ASSERT_EQ(Host.SentEvents.size(), 1u);
  const std::vector<TSentEvent>& Sent = Host.SentEvents[0];
  ASSERT_EQ(Sent.size(), 1023u);
  for (int i = 0; i < 1023; ++i) ASSERT_EQ(Sent[static_cast<size_t>(i)].Midi.DeltaFrames, i);
  EXPECT_EQ(Module().QueuedEventCount(), 0);
}

// Length is the index of the last byte: Length + 1 bytes go out, the closing F7 included.
TEST_F(MidiTests, SysExSendsLengthPlusOneBytes) {
  const char Dump[] = {'\xF0', 0x7E, 0x7F, '\xF7'};
  const std::pair<TVstInt32, std::string> Cases[] = {{3, std::string(Dump, 4)}, {0, "\xF0"}, {-1, ""}};
  for (const auto& [Length, Expected] : Cases) {
    Host.SentEvents.clear();
    ProcessWhile([&](TTestModule& M) { M.MidiSendSysEx(Dump, Length, 12); });
    ASSERT_EQ(Host.SentEvents.size(), 1u);
    const TSentEvent& SysEx = Host.SentEvents[0][0];
    EXPECT_EQ(SysEx.Midi.EventType, etSysEx);
    EXPECT_EQ(SysEx.Midi.ByteSize, 24);
    EXPECT_EQ(SysEx.Midi.DeltaFrames, 12);
    EXPECT_EQ(SysEx.SysExDump, Expected) << "Length " << Length;
  }
}

TEST_F(MidiTests, SysExSlotServesMidiAfterwards) {
  const char Dump[] = {'\xF0', 0x7E, 0x7F, '\xF7'};
  ProcessWhile([&](TTestModule& M) { M.MidiSendSysEx(Dump, 3, 12); });
  ASSERT_EQ(Host.SentEvents.size(), 1u);
  EXPECT_EQ(Host.SentEvents[0][0].Midi.EventType, etSysEx);

  ProcessWhile([](TTestModule& M) { M.MidiNoteOn(0, 60, 100); });
  const TVstMidiEvent& Midi = Host.SentEvents[1][0].Midi;
  EXPECT_EQ(Midi.EventType, etMidi);
  EXPECT_EQ(Midi.NoteLength, 0);
  EXPECT_EQ(Midi.Detune, 0);
  EXPECT_EQ(Midi.MidiData[3], 0);
}

TEST_F(MidiTests, ChannelMessagesKeepTheFourthByteOfTheirSlot) {
  ProcessWhile([](TTestModule& M) { M.MidiOut(0x90, 1, 2, 0x55); });
  ProcessWhile([](TTestModule& M) { M.MidiNoteOn(0, 3, 4); });
  EXPECT_EQ(Host.SentEvents[1][0].Midi.MidiData[3], 0x55);
}

}  // namespace
