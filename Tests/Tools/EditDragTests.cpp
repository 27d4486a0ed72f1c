// vsthost edit with a dial dragged in its window: the line it prints when the
// window closes holds the dragged value, and a render given the line sounds as
// the drag left the plug-in.
#include <algorithm>
#include <string>

#include "RunHost.h"
#include "TestFiles.h"
// Xlib's headers last; its macro Status would rename TRun's member.
#include "../XTestScene.h"
#undef Status

namespace {

constexpr TSpot kDialRatio{208, 68};
constexpr TArea kRatioText{176, 98, 64, 17};

class EditInX : public XTestScene {
 protected:
  void Idle() override {
    XSync(Host, False);
    usleep(1000);
  }
  // vsthost's window: a top-level window titled with the effect's name.
  Window HostWindow() {
    for (const Window W : Children(DefaultRootWindow(Host))) {
      char* Name = nullptr;
      const bool Ours = XFetchName(Host, W, &Name) && std::string(Name) == "Ombrel Leveling Amplifier";
      if (Name) XFree(Name);
      if (Ours && Viewable(W) && !Children(W).empty()) return W;
    }
    return 0;
  }
  // Whether an area shows anything but its background: the editor has drawn it.
  static bool Shows(const TPixels& Area) {
    return std::any_of(Area.begin(), Area.end(), [&](unsigned long P) { return P != Area.front(); });
  }
};

TEST_F(EditInX, TheLineHoldsADraggedDial) {
  TScratch scratch;
  TRunningHost edit(scratch, "edit " + std::string(OMBREL_PLUGIN) + " --silence");
  Window W = 0;
  ASSERT_TRUE(AwaitCondition([&] { return (W = HostWindow()) != 0; }));
  TPixels Text;
  ASSERT_TRUE(AwaitCondition([&] { return Shows(Text = Capture(W, kRatioText)); })) << "the ratio's read-out";
  Drag(W, kDialRatio, -40);
  ASSERT_TRUE(AwaitCondition([&] { return Capture(W, kRatioText) != Text; })) << "the ratio's read-out";
  AskToClose(W);
  const TRun run = edit.Wait();
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::size_t at = run.Out.find("\n--set ");
  ASSERT_NE(at, std::string::npos) << run.Out;
  const std::string line = run.Out.substr(at + 1, run.Out.find('\n', at + 1) - at - 1);
  EXPECT_NE(line.find("--set 'Ratio="), std::string::npos) << line;

  WriteTestTone(scratch.Path("in.wav"), 2, 44100, 0.5);
  const std::string render = "render " + std::string(OMBREL_PLUGIN) + " " + scratch.Path("in.wav") + " ";
  ASSERT_EQ(RunHost(scratch, render + scratch.Path("pasted.wav") + " " + line).Status, 0);
  ASSERT_EQ(RunHost(scratch, render + scratch.Path("plain.wav")).Status, 0);
  EXPECT_NE(Slurp(scratch.Path("pasted.wav")), Slurp(scratch.Path("plain.wav")));
}

}  // namespace
