// The reference a format that times parameter changes within a block must
// match bit for bit: the same render through our VST 2.4 library, its blocks
// split where a change falls, with the change's setParameter between the two
// pieces.
#pragma once

#include "Host/EffectLibrary.h"

namespace ReferenceRender {

// A VST 2.4 host that answers its version and nothing else.
inline TVstIntPtr VST_CALL Host(TVSTEffect*, TVstInt32 Opcode, TVstInt32, TVstIntPtr, void*, float) {
  return Opcode == amVersion ? 2400 : 0;
}

// Runs Blocks blocks of BlockSize frames of the two Input channels into the two Output channels through the
// library at Path. Each of Changes names its Block, its Offset in that block, its Param (the index) and the
// Normalised value sent; they come in order of block and offset.
template <typename T, typename TChanges>
void Render(const char* Path, double SampleRate, int BlockSize, int Blocks, const TChanges& Changes,
            const T* const* Input, T* const* Output) {
  TEffectLibrary Library(Path);
  TEffectProxy Effect = Library.CreateEffect(&Host);
  Effect.Open();
  Effect.SetSampleRate(static_cast<float>(SampleRate));
  Effect.SetBlockSize(BlockSize);
  Effect.Resume();
  const auto Run = [&](int From, int To) {
    if (To <= From) return;
    T* In[2] = {const_cast<T*>(Input[0]) + From, const_cast<T*>(Input[1]) + From};
    T* Out[2] = {Output[0] + From, Output[1] + From};
    Effect.Process(In, Out, To - From);
  };
  for (int Block = 0; Block < Blocks; ++Block) {
    int Done = Block * BlockSize;
    for (const auto& Change : Changes) {
      if (Change.Block != Block) continue;
      Run(Done, Block * BlockSize + static_cast<int>(Change.Offset));
      Done = Block * BlockSize + static_cast<int>(Change.Offset);
      Effect.SetParameter(static_cast<TVstInt32>(Change.Param), Change.Normalised);
    }
    Run(Done, (Block + 1) * BlockSize);
  }
  Effect.Close();
}

}  // namespace ReferenceRender
