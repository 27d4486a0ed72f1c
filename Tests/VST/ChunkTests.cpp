// State chunks: program and bank images both ways, malformed banks, and the
// begin-load queries.
#include "ParameterModule.h"

namespace {

class ChunkTests : public ParameterFixture {
 protected:
  // Chunk mode with Count programs whose streams hold the given bytes.
  void UseChunks(const std::vector<std::vector<std::uint8_t>>& Streams) {
    TEffFlags Flags = Module().Flags();
    Flags.Include(effFlagsProgramChunks);
    Module().SetFlags(Flags);
    for (const auto& Bytes : Streams) {
      TVstProgram& p = Module().Programs().Add();
      p.Chunk()->Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
      p.OnStoreChunk = TChunkEvent::Bind<&TParameterModule::StoreChunk>(&Module());
      p.OnLoadChunk = TChunkEvent::Bind<&TParameterModule::LoadChunk>(&Module());
    }
  }
  std::vector<std::uint8_t> Contents(int Program) {
    TMemoryStream& s = *Module().Programs().Items(Program).Chunk();
    return {s.Memory(), s.Memory() + s.Size()};
  }
  std::vector<std::uint8_t> GetChunk(TVstInt32 Index) {
    void* Data = nullptr;
    const TVstIntPtr Size = Effect.Dispatch(effGetChunk, Index, 0, &Data);
    const auto* Bytes = static_cast<const std::uint8_t*>(Data);
    return Size > 0 ? std::vector<std::uint8_t>(Bytes, Bytes + Size) : std::vector<std::uint8_t>{};
  }
  std::vector<std::string>& Log() { return Module().Log; }
};

const std::vector<std::uint8_t> kBank = {5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 0, 2, 0, 0, 0, 6, 7};

TEST_F(ChunkTests, BankImageHoldsEachStreamBehindItsLength) {
  UseChunks({{1, 2, 3, 4, 5}, {}, {6, 7}});
  EXPECT_EQ(GetChunk(0), kBank);
  EXPECT_EQ(Log(), (std::vector<std::string>{"store 0 bank", "store 1 bank", "store 2 bank"}));
}

TEST_F(ChunkTests, SettingABankRestoresEveryStreamThenTheCurrentProgramAgain) {
  UseChunks({{9}, {9, 9, 9}, {}});
  Module().SetCurrentProgram(1);
  Module().SetEditorNeedUpdate(false);
  EXPECT_EQ(
      Effect.Dispatch(effSetChunk, 0, static_cast<TVstIntPtr>(kBank.size()), const_cast<std::uint8_t*>(kBank.data())),
      19);
  EXPECT_EQ(Contents(0), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Contents(1), std::vector<std::uint8_t>{});
  EXPECT_EQ(Contents(2), (std::vector<std::uint8_t>{6, 7}));
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"load 0 bank 5@0", "load 1 bank 0@0", "load 2 bank 2@0", "load 1 bank 0@0"}));
  EXPECT_TRUE(Module().EditorNeedUpdate());
}

TEST_F(ChunkTests, MalformedBanksAreRefusedWholeAndNeverReadPastTheirEnd) {
  const std::vector<std::vector<std::uint8_t>> Images = {
      {},                                               // no length field at all
      {5, 0, 0, 0, 1, 2},                               // shorter than its first length claims
      {0, 0, 0, 0, 0, 0},                               // the second length field cut short
      {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},             // negative length
      {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}  // a length far past the end
  };
  UseChunks({{1}, {2}});
  for (const auto& Image : Images) {
    // A copy of exactly the given size, so the sanitizer catches any read beyond it.
    auto Bytes = std::make_unique<std::uint8_t[]>(Image.size() + (Image.empty() ? 1 : 0));
    std::copy(Image.begin(), Image.end(), Bytes.get());
    EXPECT_EQ(Effect.Dispatch(effSetChunk, 0, static_cast<TVstIntPtr>(Image.size()), Bytes.get()), 0) << Image.size();
  }
  EXPECT_EQ(Effect.Dispatch(effSetChunk, 0, -1, Module().Chunk().Memory()), 0);
  EXPECT_EQ(Contents(0), std::vector<std::uint8_t>{1});
  EXPECT_EQ(Contents(1), std::vector<std::uint8_t>{2});
  EXPECT_TRUE(Log().empty());
}

TEST_F(ChunkTests, ProgramChunkIsTheCurrentStreamRewrittenFromItsStart) {
  UseChunks({{}, {}});
  EXPECT_EQ(Effect.Dispatch(effGetChunk, 1, 0, nullptr), 0);
  EXPECT_EQ(GetChunk(1), std::vector<std::uint8_t>{});
  Module().ChunkBytes = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(GetChunk(1), Module().ChunkBytes);
  Module().ChunkBytes = {8, 9};
  EXPECT_EQ(GetChunk(1), (std::vector<std::uint8_t>{8, 9, 3, 4, 5, 6}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"store 0 preset", "store 0 preset", "store 0 preset"}));

  Log().clear();
  std::uint8_t Preset[] = {7, 7, 7};
  EXPECT_EQ(Effect.Dispatch(effSetChunk, 1, 3, Preset), 3);
  EXPECT_EQ(Contents(0), (std::vector<std::uint8_t>{7, 7, 7}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"load 0 preset 3@0"}));
}

TEST_F(ChunkTests, ParameterModeHasNoChunks) {
  Module().Programs().Add();
  std::uint8_t Data[19] = {};
  void* Out = nullptr;
  EXPECT_EQ(Effect.Dispatch(effGetChunk, 0, 0, &Out), 0);
  EXPECT_EQ(Effect.Dispatch(effGetChunk, 1, 0, &Out), 0);
  EXPECT_EQ(Out, nullptr);
  EXPECT_EQ(Effect.Dispatch(effSetChunk, 0, 19, Data), 0);
  EXPECT_EQ(Effect.Dispatch(effSetChunk, 1, 19, Data), 0);
  EXPECT_EQ(Module().Programs().Items(0).Chunk(), nullptr);
}

TEST_F(ChunkTests, BeginLoadComparesTheUniqueIdAndRunsTheEventEitherWay) {
  Module().SetUniqueID("OMBL");
  Module().OnBeginLoadBank = TOnBeginLoadBankEvent::Bind<&TParameterModule::BeginLoad>(&Module());
  Module().OnBeginLoadProgram = TOnBeginLoadProgramEvent::Bind<&TParameterModule::BeginLoad>(&Module());
  TVstPatchChunkInfo Info{};
  Info.NumElements = 3;
  for (TVstInt32 Opcode : {effBeginLoadBank, effBeginLoadProgram}) {
    Info.PluginUniqueID = Effect->UniqueID + 1;
    EXPECT_EQ(Effect.Dispatch(Opcode, 0, 0, &Info), -1);
    Info.PluginUniqueID = Effect->UniqueID;
    EXPECT_EQ(Effect.Dispatch(Opcode, 0, 0, &Info), 1);
    EXPECT_EQ(Effect.Dispatch(Opcode, 0, 0, nullptr), 0);
  }
  EXPECT_EQ(Log(), std::vector<std::string>(4, "begin load 3"));
}

TEST_F(ChunkTests, ChunkModeValuesComeFromThePlugin) {
  UseChunks({{}});
  TCustomVstParameterProperty& p = AddParameter(0, 10);
  p.OnParameterChange = TParameterChangeEvent::Bind<&TParameterModule::ParameterChanged>(&Module());
  EXPECT_EQ(Module().GetParameter(0), 0.0f);
  EXPECT_EQ(Module().GetParameterDisplay(0), "error");
  Module().OnGetChunkParameter = TGetChunkParameterEvent::Bind<&TParameterModule::ChunkParameter>(&Module());
  EXPECT_EQ(Module().GetParameterDisplay(0), "0.123456791043282");
  Effect.SetParameter(0, 0.5f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"param 0=5"}));
  EXPECT_EQ(Module().GetParameter(0), 0.123456789f);
  EXPECT_EQ(Module().Programs().Items(0).ParameterCount(), 0);
}

}  // namespace
