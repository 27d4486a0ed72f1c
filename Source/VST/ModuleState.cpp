#include "VST/ModuleState.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "VST/VSTModuleWithPrograms.h"

namespace {

constexpr std::size_t kValueSize = sizeof(std::uint32_t);

void WriteValue(std::uint8_t* Bytes, float Value) {
  const auto Bits = std::bit_cast<std::uint32_t>(Value);
  for (std::size_t i = 0; i < kValueSize; ++i) Bytes[i] = static_cast<std::uint8_t>(Bits >> (8 * i));
}

float ReadValue(const std::uint8_t* Bytes) {
  std::uint32_t Bits = 0;
  for (std::size_t i = 0; i < kValueSize; ++i) Bits |= static_cast<std::uint32_t>(Bytes[i]) << (8 * i);
  return std::bit_cast<float>(Bits);
}

bool IsValueState(const TVSTModuleWithPrograms& Module, std::span<const std::uint8_t> State) {
  if (State.size() % kValueSize != 0 || State.size() / kValueSize > std::size_t(Module.ParameterProperties().Count()))
    return false;
  for (std::size_t Offset = 0; Offset < State.size(); Offset += kValueSize)
    if (!std::isfinite(ReadValue(State.data() + Offset))) return false;
  return true;
}

}  // namespace

std::vector<std::uint8_t> SaveModuleState(TVSTModuleWithPrograms& Module) {
  if (Module.ChunkMode()) {
    const std::span<const std::uint8_t> Chunk = Module.ProgramChunk();
    return {Chunk.begin(), Chunk.end()};
  }
  const int Count = Module.ParameterProperties().Count();
  std::vector<std::uint8_t> State(static_cast<std::size_t>(Count) * kValueSize);
  for (int i = 0; i < Count; ++i)
    WriteValue(State.data() + static_cast<std::size_t>(i) * kValueSize, Module.GetParameter(i));
  return State;
}

bool LoadModuleState(TVSTModuleWithPrograms& Module, std::span<const std::uint8_t> State) {
  if (Module.ChunkMode()) return Module.LoadProgramChunk(State);
  if (!IsValueState(Module, State)) return false;
  for (std::size_t i = 0; i < State.size() / kValueSize; ++i) {
    const int Index = static_cast<int>(i);
    Module.StoreParameter(Index,
                          Module.ParameterProperties().Items(Index).InRange(ReadValue(State.data() + i * kValueSize)));
  }
  return true;
}
