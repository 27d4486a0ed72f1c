// Our plug-in's editor through CLAP's GUI extension, embedded in a host window
// of the test's on a private Xvfb: its fixed size, its idle from the host's
// timer (or a file descriptor the host watches), an edit on the editor
// reaching the host as a parameter value event, and a dial's drag as a
// gesture around its values.
#include <poll.h>

#include <optional>
#include <string>
#include <vector>

#include "../XTestScene.h"
#include "ClapEventLists.h"
#include "ClapInstance.h"
#include "ClapLibrary.h"
#include "ClapTestHost.h"

namespace {

constexpr char kPluginId[] = "urn:ombrel:leveling-amplifier";
constexpr TSpot kLED{85, 151};
constexpr TSpot kDialRatio{208, 68};
constexpr TClapId kOnOff = 0;
constexpr TClapId kRatio = 5;

// Each parameter event of the list as its kind and parameter.
std::vector<std::string> ParamEvents(const TClapOutputEventList& Events) {
  std::vector<std::string> Seen;
  for (const TClapEventHeader* Event : Events.Events()) {
    const bool Value = Event->Type == cetParamValue;
    const TClapId Param = Value ? reinterpret_cast<const TClapEventParamValue*>(Event)->ParamId
                                : reinterpret_cast<const TClapEventParamGesture*>(Event)->ParamId;
    const char* Kind = Value ? "value " : Event->Type == cetParamGestureBegin ? "begin " : "end ";
    Seen.push_back(Kind + std::to_string(Param));
  }
  return Seen;
}

// A gesture on Param as the host hears it: its begin, Values values, its end.
std::vector<std::string> Gesture(TClapId Param, std::size_t Values) {
  std::vector<std::string> Events(Values, "value " + std::to_string(Param));
  Events.insert(Events.begin(), "begin " + std::to_string(Param));
  Events.push_back("end " + std::to_string(Param));
  return Events;
}

class OmbrelClapEditor : public XTestScene {
 protected:
  // Opens the instance on a host that idles it with Service, and its editor in a new host window.
  bool Open(TClapTestHost::TIdleService Service) {
    ClapHost.emplace(Service);
    Instance.emplace(Library, *ClapHost, kPluginId);
    Plugin = &Instance->Plugin();
    Gui = Instance->Extension<TClapPluginGui>(kClapExtGui);
    Parent = NewHostWindow(20);
    TClapWindow Window = {kClapWindowApiX11, {}};
    Window.X11 = Parent;
    return Gui && Gui->Create(Plugin, kClapWindowApiX11, false) && Gui->SetParent(Plugin, &Window) &&
           Gui->Show(Plugin) && IdleUntil([&] { return Viewable(Editor()); });
  }
  void TearDown() override {
    Instance.reset();
    if (Parent) XDestroyWindow(Host, Parent);
    XTestScene::TearDown();
  }

  // The host's main loop: every timer fires, every watched descriptor that is readable is served.
  void Idle() override {
    XSync(Host, False);
    if (!Instance) return;
    const auto* Timers = Instance->Extension<TClapPluginTimerSupport>(kClapExtTimerSupport);
    for (const auto& [Timer, Period] : ClapHost->Timers()) Timers->OnTimer(Plugin, Timer);
    const auto* Fds = Instance->Extension<TClapPluginPosixFdSupport>(kClapExtPosixFdSupport);
    for (const auto& [Fd, Flags] : ClapHost->Fds()) {
      pollfd Poll = {Fd, POLLIN, 0};
      if (poll(&Poll, 1, 0) == 1) Fds->OnFd(Plugin, Fd, cfdRead);
    }
  }

  Window Editor() {
    const std::vector<Window> Kids = Children(Parent);
    return Kids.size() == 1 ? Kids[0] : 0;
  }
  // Drags the ratio dial by DY pixels; the events the host receives until the gesture ends, from flushes or,
  // while processing, from blocks.
  std::vector<std::string> DragTheRatioDial(int DY, bool Processing) {
    TClapOutputEventList Out;
    Drag(Editor(), kDialRatio, DY);
    IdleUntil([&] {
      TClapInputEventList In;
      if (Processing) {
        TClapInstance::TChannels<float> Input(2, std::vector<float>(64)), Output;
        Instance->Process(Input, Output, In, Out);
      } else {
        Instance->Extension<TClapPluginParams>(kClapExtParams)->Flush(Plugin, In.Record(), Out.Record());
      }
      const std::vector<std::string> Seen = ParamEvents(Out);
      return !Seen.empty() && Seen.back() == "end 5";
    });
    return ParamEvents(Out);
  }
  void ClickTheLamp() {
    MoveTo(Editor(), kLED);
    Button(1, true);
    Button(1, false);
  }

  TClapLibrary Library{OMBREL_CLAP_PATH};
  std::optional<TClapTestHost> ClapHost;
  std::optional<TClapInstance> Instance;
  const TClapPlugin* Plugin = nullptr;
  const TClapPluginGui* Gui = nullptr;
  Window Parent = 0;
};

// A parameter value event of the list for Param, or none.
std::optional<double> ValueEvent(const TClapOutputEventList& Events, TClapId Param) {
  for (const TClapEventHeader* Event : Events.Events())
    if (Event->Type == cetParamValue && reinterpret_cast<const TClapEventParamValue*>(Event)->ParamId == Param)
      return reinterpret_cast<const TClapEventParamValue*>(Event)->Value;
  return std::nullopt;
}

TEST_F(OmbrelClapEditor, EmbedsAtItsFixedSizeAndIdlesOnAHostTimer) {
  ASSERT_TRUE(Open(TClapTestHost::TIdleService::Timers));
  EXPECT_FALSE(Gui->IsApiSupported(Plugin, kClapWindowApiX11, true)) << "embedded only";
  EXPECT_FALSE(Gui->IsApiSupported(Plugin, kClapWindowApiWin32, false));
  std::uint32_t Width = 0, Height = 0;
  ASSERT_TRUE(Gui->GetSize(Plugin, &Width, &Height));
  EXPECT_EQ(Width, 338u);
  EXPECT_EQ(Height, 310u);
  EXPECT_FALSE(Gui->CanResize(Plugin));
  EXPECT_TRUE(Gui->SetSize(Plugin, 338, 310));
  EXPECT_FALSE(Gui->SetSize(Plugin, 400, 310));
  Window Root;
  int X, Y;
  unsigned W, H, Border, Depth;
  XGetGeometry(Host, Editor(), &Root, &X, &Y, &W, &H, &Border, &Depth);
  EXPECT_EQ((std::vector<int>{X, Y, int(W), int(H)}), (std::vector<int>{0, 0, 338, 310}));
  ASSERT_EQ(ClapHost->Timers().size(), 1u);
  EXPECT_EQ(ClapHost->Timers().begin()->second, 15u);
  Gui->Destroy(Plugin);
  EXPECT_TRUE(ClapHost->Timers().empty());
  EXPECT_TRUE(Children(Parent).empty());
}

// A host without timers watches a timer descriptor of the editor's instead.
TEST_F(OmbrelClapEditor, WithoutHostTimersItIdlesOnAWatchedDescriptor) {
  ASSERT_TRUE(Open(TClapTestHost::TIdleService::FileDescriptors));
  ASSERT_EQ(ClapHost->Fds().size(), 1u);
  EXPECT_EQ(ClapHost->Fds().begin()->second, cfdRead);
  ClickTheLamp();
  EXPECT_TRUE(IdleUntil([&] { return Instance->ParamValue(kOnOff) == 1; })) << "the editor runs";
  Gui->Destroy(Plugin);
  EXPECT_TRUE(ClapHost->Fds().empty());
}

// Not processing, the plug-in asks for a flush, which carries the new value.
TEST_F(OmbrelClapEditor, AnEditWhileNotProcessingReachesTheHostThroughAFlush) {
  ASSERT_TRUE(Open(TClapTestHost::TIdleService::Timers));
  ClickTheLamp();
  ASSERT_TRUE(IdleUntil([&] { return ClapHost->FlushRequests() > 0; }));
  EXPECT_EQ(Instance->ParamValue(kOnOff), 1);
  TClapInputEventList In;
  TClapOutputEventList Out;
  Instance->Extension<TClapPluginParams>(kClapExtParams)->Flush(Plugin, In.Record(), Out.Record());
  EXPECT_EQ(ValueEvent(Out, kOnOff), 1.0);
}

// Processing, the next block carries it, and no flush is asked for.
TEST_F(OmbrelClapEditor, AnEditWhileProcessingReachesTheHostWithTheNextBlock) {
  ASSERT_TRUE(Open(TClapTestHost::TIdleService::Timers));
  Instance->Activate(48000, 256);
  ClickTheLamp();
  ASSERT_TRUE(IdleUntil([&] { return Instance->ParamValue(kOnOff) == 1; }));
  TClapInstance::TChannels<float> Input(2, std::vector<float>(256)), Output;
  TClapInputEventList In;
  TClapOutputEventList Out;
  ASSERT_EQ(Instance->Process(Input, Output, In, Out), cpsContinue);
  EXPECT_EQ(ValueEvent(Out, kOnOff), 1.0);
  EXPECT_EQ(ClapHost->FlushRequests(), 0);
}

// The editor frames a drag with its edit's begin and end: a gesture around the values, whichever road carries it.
TEST_F(OmbrelClapEditor, ADialDragReachesTheHostAsAGestureAroundItsValues) {
  ASSERT_TRUE(Open(TClapTestHost::TIdleService::Timers));
  const std::vector<std::string> Flushed = DragTheRatioDial(-40, false);
  ASSERT_GT(Flushed.size(), 2u);
  EXPECT_EQ(Flushed, Gesture(kRatio, Flushed.size() - 2)) << "through flushes";
  const double Raised = Instance->ParamValue(kRatio);
  EXPECT_GT(Raised, 10) << "the dial went up from its default";
  Instance->Activate(48000, 64);
  const std::vector<std::string> Processed = DragTheRatioDial(30, true);
  ASSERT_GT(Processed.size(), 2u);
  EXPECT_EQ(Processed, Gesture(kRatio, Processed.size() - 2)) << "through blocks";
  EXPECT_LT(Instance->ParamValue(kRatio), Raised) << "and down again";
}

}  // namespace
