// The chunk reader alone: effSetChunk with any bytes on a fresh module in chunk
// mode, as a bank image (index 0) or as the current program's chunk (index 1).
// An image the module takes reads back through effGetChunk as the bytes it
// consumed; one it refuses changes no program.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FuzzHost.h"
#include "Host/EffectProxy.h"
#include "VST/VSTModule.h"

using fuzzhost::Check;

namespace {

class TChunkModule : public TVSTModule {
 public:
  explicit TChunkModule(TComponent* AOwner) : TVSTModule(AOwner) {}

  // Reads a stream the way a plug-in would: values from where it stands until it runs out.
  void LoadChunk(TObject* Sender, int, bool) {
    TMemoryStream& Stream = *static_cast<TVstProgram*>(Sender)->Chunk();
    std::uint32_t Word;
    while (Stream.Read(&Word, sizeof(Word)) == sizeof(Word)) {
    }
  }
};

std::vector<std::uint8_t> Contents(TMemoryStream& Stream) { return {Stream.Memory(), Stream.Memory() + Stream.Size()}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  FuzzedDataProvider In(Data, Size);
  const bool Bank = In.ConsumeBool();
  const int Programs = In.ConsumeIntegralInRange(1, 4);
  const std::vector<std::uint8_t> Image = In.ConsumeRemainingBytes<std::uint8_t>();

  TEffectProxy Effect(CreateVSTEffect<TChunkModule>(&fuzzhost::Callback));
  Check(static_cast<bool>(Effect), "the entry gives a record");
  auto& Module = *static_cast<TChunkModule*>(static_cast<TBasicVSTModule*>(Effect->User));
  TEffFlags Flags = Module.Flags();
  Flags.Include(effFlagsProgramChunks);
  Module.SetFlags(Flags);
  for (int i = 0; i < Programs; ++i) {
    TVstProgram& Program = Module.Programs().Add();
    const std::uint8_t Mark = static_cast<std::uint8_t>(i + 1);
    Program.Chunk()->Write(&Mark, 1);
    Program.OnLoadChunk = TChunkEvent::Bind<&TChunkModule::LoadChunk>(&Module);
  }
  Effect.Open();

  // Exactly the host's bytes: a read past them is a read past the allocation.
  auto Copy = std::make_unique<std::uint8_t[]>(Image.size());
  if (!Image.empty()) std::memcpy(Copy.get(), Image.data(), Image.size());
  const TVstIntPtr Taken =
      Effect.Dispatch(effSetChunk, Bank ? 0 : 1, static_cast<TVstIntPtr>(Image.size()), Copy.get());

  void* Back = nullptr;
  const TVstIntPtr BackSize = Effect.Dispatch(effGetChunk, Bank ? 0 : 1, 0, &Back);
  const auto* BackBytes = static_cast<const std::uint8_t*>(Back);
  if (Taken != 0) {
    Check(Taken == static_cast<TVstIntPtr>(Image.size()), "a taken chunk answers its size");
    Check(BackSize >= 0 && static_cast<size_t>(BackSize) <= Image.size() &&
              (BackSize == 0 || std::memcmp(BackBytes, Image.data(), static_cast<size_t>(BackSize)) == 0),
          "a taken chunk reads back as the bytes it consumed");
    if (!Bank) Check(static_cast<size_t>(BackSize) == Image.size(), "a program chunk is kept whole");
  } else {
    for (int i = 0; i < Programs; ++i) {
      if (!Bank && i == Module.CurrentProgram() && Image.empty()) continue;
      const std::vector<std::uint8_t> Stream = Contents(*Module.Programs().Items(i).Chunk());
      Check(Stream == std::vector<std::uint8_t>{static_cast<std::uint8_t>(i + 1)}, "a refused chunk changes nothing");
    }
  }
  Effect.Close();
  return 0;
}
