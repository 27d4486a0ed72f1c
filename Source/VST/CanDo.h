// The can-do texts the module answers, one per TVstCanDo member.
#pragma once

#include <optional>
#include <string_view>

#include "Core/EnumSet.h"
#include "VST/VSTEffect.h"

using TVstCanDos = TEnumSet<TVstCanDo>;
using TEffFlags = TEnumSet<TEffFlag>;

std::string_view CanDoText(TVstCanDo Member);
// Exact, case-sensitive match of the whole text.
std::optional<TVstCanDo> CanDoFromText(std::string_view Text);
