#include "GUI/Png.h"

#include <fstream>
#include <iterator>
#include <memory>

// The decoder and encoder are compiled into this unit only, with internal
// linkage, so they never clash with another copy inside the host process.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

TPixelMap DecodePng(const std::uint8_t* Data, std::size_t Size) {
  int W = 0, H = 0, Channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> Rgba(
      stbi_load_from_memory(Data, static_cast<int>(Size), &W, &H, &Channels, 4), stbi_image_free);
  if (!Rgba) throw EGraphicError("Invalid PNG image");
  TPixelMap Map(W, H);
  const stbi_uc* P = Rgba.get();
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X, P += 4) Map.SetPixel(X, Y, MakeColor(P[0], P[1], P[2], P[3]));
  return Map;
}

TPixelMap LoadPngFile(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  if (!In) throw EGraphicError("Cannot open " + FileName);
  std::vector<std::uint8_t> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  return DecodePng(Bytes.data(), Bytes.size());
}

std::vector<std::uint8_t> EncodePng(const TPixelMap& Map) {
  std::vector<std::uint8_t> Rgba;
  Rgba.reserve(static_cast<std::size_t>(Map.Width()) * Map.Height() * 4);
  for (int Y = 0; Y < Map.Height(); ++Y)
    for (int X = 0; X < Map.Width(); ++X) {
      TColor C = Map.Pixel(X, Y);
      Rgba.insert(Rgba.end(), {RedOf(C), GreenOf(C), BlueOf(C), AlphaOf(C)});
    }
  std::vector<std::uint8_t> Out;
  auto Append = [](void* Context, void* Data, int Size) {
    auto* Bytes = static_cast<std::uint8_t*>(Data);
    static_cast<std::vector<std::uint8_t>*>(Context)->insert(static_cast<std::vector<std::uint8_t>*>(Context)->end(),
                                                             Bytes, Bytes + Size);
  };
  if (!stbi_write_png_to_func(Append, &Out, Map.Width(), Map.Height(), 4, Rgba.data(), Map.Width() * 4))
    throw EGraphicError("Cannot encode PNG image");
  return Out;
}

void SavePngFile(const TPixelMap& Map, const std::string& FileName) {
  std::vector<std::uint8_t> Bytes = EncodePng(Map);
  std::ofstream Out(FileName, std::ios::binary);
  Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (!Out) throw EGraphicError("Cannot write " + FileName);
}
