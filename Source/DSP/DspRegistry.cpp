#include "DSP/DspRegistry.h"

#include <algorithm>

#include "DSP/DspErrors.h"

bool TDspProcessorClassList::Contains(const std::type_info& Class) const {
  return std::any_of(FClasses.begin(), FClasses.end(), [&](const auto& Entry) { return Entry.first == Class; });
}

void TDspProcessorClassList::Add(const std::type_info& Class, std::string_view Name) {
  if (Contains(Class)) throw EDspError("DSP Processor registered twice! (" + std::string(Name) + ")");
  FClasses.emplace_back(Class, Name);
}

// Created on first use, so that units registering at load find them whatever
// the order of static initialisation.
TDspProcessorClassList& DspProcessors32() {
  static TDspProcessorClassList List;
  return List;
}

TDspProcessorClassList& DspProcessors64() {
  static TDspProcessorClassList List;
  return List;
}
