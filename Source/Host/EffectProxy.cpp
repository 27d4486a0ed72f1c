#include "Host/EffectProxy.h"

#include <array>
#include <cstring>

namespace {

// Plug-ins should write at most 64 bytes for any text. The buffer absorbs
// careless ones many times over; a text reads up to kTextLimit bytes.
constexpr std::size_t kTextBuffer = 1024;
constexpr std::size_t kTextLimit = 256;

}  // namespace

std::string TEffectProxy::Text(TVstInt32 Opcode, TVstInt32 Index) const {
  std::array<char, kTextBuffer> Buffer{};
  Dispatch(Opcode, Index, 0, Buffer.data());
  return std::string(Buffer.data(), strnlen(Buffer.data(), kTextLimit));
}

TVstIntPtr TEffectProxy::Close() {
  const TVstIntPtr Answer = Dispatch(effClose);
  FEffect = nullptr;
  return Answer;
}

ERect* TEffectProxy::EditRect() const {
  ERect* Rect = nullptr;
  Dispatch(effEditGetRect, 0, 0, &Rect);
  return Rect;
}
