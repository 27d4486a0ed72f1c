#include "HostApplication.h"

#include <algorithm>
#include <string_view>

using namespace Vst3;

TResult THostApplication::GetName(TString128 Name) {
  constexpr std::u16string_view kName = u"Ombrel VST 3 test host";
  std::fill_n(std::copy(kName.begin(), kName.end(), Name), 128 - kName.size(), u'\0');
  return kResultOk;
}

TResult THostApplication::CreateInstance(TUID, TUID, void** Object) {
  *Object = nullptr;
  return kNotImplemented;
}

TResult TComponentHandler::BeginEdit(TParamID Id) {
  FEdits.push_back({ekBegin, Id, 0});
  return kResultOk;
}

TResult TComponentHandler::PerformEdit(TParamID Id, TParamValue ValueNormalized) {
  FEdits.push_back({ekPerform, Id, ValueNormalized});
  return kResultOk;
}

TResult TComponentHandler::EndEdit(TParamID Id) {
  FEdits.push_back({ekEnd, Id, 0});
  return kResultOk;
}
