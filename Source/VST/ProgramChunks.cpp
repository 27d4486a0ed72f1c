// State chunks: the current program's stream (index != 0) or a bank image of
// every program's stream, each behind its length as a 4-byte little-endian
// signed integer.
#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "VST/VSTModuleWithPrograms.h"

namespace {

constexpr TVstIntPtr kLengthFieldSize = 4;

void WriteLength(TMemoryStream& Stream, std::int64_t Length) {
  const auto Value = static_cast<std::uint32_t>(Length);
  const std::uint8_t Bytes[kLengthFieldSize] = {static_cast<std::uint8_t>(Value), static_cast<std::uint8_t>(Value >> 8),
                                                static_cast<std::uint8_t>(Value >> 16),
                                                static_cast<std::uint8_t>(Value >> 24)};
  Stream.Write(Bytes, kLengthFieldSize);
}

std::int32_t ReadLength(const std::uint8_t* Bytes) {
  const std::uint32_t Value = Bytes[0] | Bytes[1] << 8 | Bytes[2] << 16 | static_cast<std::uint32_t>(Bytes[3]) << 24;
  return static_cast<std::int32_t>(Value);
}

void Replace(TMemoryStream& Stream, const std::uint8_t* Data, std::int64_t Size) {
  Stream.Clear();
  Stream.Write(Data, Size);
  Stream.SetPosition(0);
}

// The entries of a bank image with Count programs: where each one's data starts
// and how long it is. Empty when the image is shorter than its length fields
// claim or holds a negative length.
std::vector<std::pair<TVstIntPtr, std::int32_t>> BankEntries(const std::uint8_t* Data, TVstIntPtr Size, int Count) {
  std::vector<std::pair<TVstIntPtr, std::int32_t>> Entries;
  TVstIntPtr Offset = 0;
  for (int i = 0; i < Count; ++i) {
    if (Size - Offset < kLengthFieldSize) return {};
    const std::int32_t Length = ReadLength(Data + Offset);
    Offset += kLengthFieldSize;
    if (Length < 0 || Size - Offset < Length) return {};
    Entries.emplace_back(Offset, Length);
    Offset += Length;
  }
  return Entries;
}

}  // namespace

// Chunks exist only in chunk mode, and every program involved must have its stream.
bool TVSTModuleWithPrograms::ChunksAvailable(bool Bank) {
  if (!ChunkMode() || FPrograms.Count() == 0) return false;
  if (!Bank) return CurrentProgramItem() && CurrentProgramItem()->Chunk();
  for (int i = 0; i < FPrograms.Count(); ++i)
    if (!FPrograms.Items(i).Chunk()) return false;
  return true;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallGetChunk(TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  if (!Ptr || !ChunksAvailable(Index == 0)) return 0;
  void** Data = static_cast<void**>(Ptr);
  if (Index == 0) return GetBankChunk(Data);
  const std::span<std::uint8_t> Chunk = StoreProgramChunk();
  *Data = Chunk.data();
  return static_cast<TVstIntPtr>(Chunk.size());
}

std::span<const std::uint8_t> TVSTModuleWithPrograms::ProgramChunk() {
  if (!ChunksAvailable(false)) return {};
  return StoreProgramChunk();
}

std::span<std::uint8_t> TVSTModuleWithPrograms::StoreProgramChunk() {
  TVstProgram& Program = *CurrentProgramItem();
  TMemoryStream& Stream = *Program.Chunk();
  Stream.SetPosition(0);  // not emptied: what the handler does not overwrite stays
  if (Program.OnStoreChunk) Program.OnStoreChunk(&Program, FCurrentProgram, true);
  return {Stream.Memory(), static_cast<std::size_t>(Stream.Size())};
}

TVstIntPtr TVSTModuleWithPrograms::GetBankChunk(void** Data) {
  FChunk.Clear();
  for (int i = 0; i < FPrograms.Count(); ++i) {
    TVstProgram& Program = FPrograms.Items(i);
    TMemoryStream& Stream = *Program.Chunk();
    Stream.SetPosition(0);
    if (Program.OnStoreChunk) Program.OnStoreChunk(&Program, i, false);
    const std::int64_t Size = std::min<std::int64_t>(Stream.Size(), std::numeric_limits<std::int32_t>::max());
    WriteLength(FChunk, Size);
    FChunk.Write(Stream.Memory(), Size);
  }
  *Data = FChunk.Memory();
  return static_cast<TVstIntPtr>(FChunk.Size());
}

TVstIntPtr TVSTModuleWithPrograms::HostCallSetChunk(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float) {
  if (!Ptr || Value < 0) return 0;
  const auto* Data = static_cast<const std::uint8_t*>(Ptr);
  if (Index != 0) return LoadProgramChunk({Data, static_cast<std::size_t>(Value)}) ? Value : 0;
  if (!ChunksAvailable(true) || SetBankChunk(Data, Value) == 0) return 0;
  ChunkLoaded();
  return Value;
}

bool TVSTModuleWithPrograms::LoadProgramChunk(std::span<const std::uint8_t> Chunk) {
  if (!ChunksAvailable(false)) return false;
  TVstProgram& Program = *CurrentProgramItem();
  Replace(*Program.Chunk(), Chunk.data(), static_cast<std::int64_t>(Chunk.size()));
  if (Program.OnLoadChunk) Program.OnLoadChunk(&Program, FCurrentProgram, true);
  ChunkLoaded();
  return true;
}

void TVSTModuleWithPrograms::ChunkLoaded() {
  EditorPostUpdate();
  MarkAllParametersChanged();  // the plug-in's chunk events may have changed any value
}

// A malformed image is refused whole, before any program changes.
TVstIntPtr TVSTModuleWithPrograms::SetBankChunk(const std::uint8_t* Data, TVstIntPtr Size) {
  const auto Entries = BankEntries(Data, Size, FPrograms.Count());
  if (static_cast<int>(Entries.size()) != FPrograms.Count()) return 0;
  for (int i = 0; i < FPrograms.Count(); ++i) {
    TVstProgram& Program = FPrograms.Items(i);
    Replace(*Program.Chunk(), Data + Entries[static_cast<size_t>(i)].first, Entries[static_cast<size_t>(i)].second);
    if (Program.OnLoadChunk) Program.OnLoadChunk(&Program, i, false);
  }
  TVstProgram& Current = *CurrentProgramItem();
  if (Current.OnLoadChunk) Current.OnLoadChunk(&Current, FCurrentProgram, false);
  return Size;
}

TVstIntPtr TVSTModuleWithPrograms::BeginLoad(const void* Ptr, const TOnBeginLoadBankEvent& Event) {
  if (!Ptr) return 0;
  const auto& Info = *static_cast<const TVstPatchChunkInfo*>(Ptr);
  const bool SameEffect = std::memcmp(&Info.PluginUniqueID, &FEffect.UniqueID, sizeof(FEffect.UniqueID)) == 0;
  if (Event) Event(this, Info);
  return SameEffect ? 1 : -1;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallBeginLoadBank(TVstInt32, TVstIntPtr, void* Ptr, float) {
  return BeginLoad(Ptr, OnBeginLoadBank);
}

TVstIntPtr TVSTModuleWithPrograms::HostCallBeginLoadProgram(TVstInt32, TVstIntPtr, void* Ptr, float) {
  return BeginLoad(Ptr, OnBeginLoadProgram);
}
