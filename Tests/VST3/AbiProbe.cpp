// Compiles only: the declarations after the platform's window-system header,
// and on Windows the interface ids against the COM GUIDs of the same text.
#ifdef _WIN32
#include <windows.h>
#else
#include <X11/Xlib.h>
#endif

#include "VST3/VST3Interfaces.h"

#include <array>
#include <bit>

#ifdef _WIN32
namespace {

using TBytes = std::array<char, 16>;

constexpr TBytes Bytes(const Vst3::TFUID& Id) { return std::bit_cast<TBytes>(Id); }

// {7A4D811C-5211-4A1F-AED9-D2EE0B43BF9F}, {E831FF31-F2D5-4301-928E-BBEE25697802}, and COM's IUnknown,
// which FUnknown is.
constexpr GUID kUnknownGuid = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kPluginFactoryGuid = {0x7A4D811C, 0x5211, 0x4A1F, {0xAE, 0xD9, 0xD2, 0xEE, 0x0B, 0x43, 0xBF, 0x9F}};
constexpr GUID kComponentGuid = {0xE831FF31, 0xF2D5, 0x4301, {0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02}};
static_assert(std::bit_cast<TBytes>(kPluginFactoryGuid) == Bytes(Vst3::IPluginFactory::Iid));
static_assert(std::bit_cast<TBytes>(kComponentGuid) == Bytes(Vst3::IComponent::Iid));
static_assert(std::bit_cast<TBytes>(kUnknownGuid) == Bytes(Vst3::FUnknown::Iid));

}  // namespace

static_assert(Vst3::kNoInterface == E_NOINTERFACE && Vst3::kResultFalse == S_FALSE &&
              Vst3::kInvalidArgument == E_INVALIDARG && Vst3::kNotImplemented == E_NOTIMPL);
#endif
