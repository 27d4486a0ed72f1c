// The two process-wide lists of processor classes: those offering 32-bit and
// 64-bit processing, and those offering 64-bit processing. Each DSP unit adds
// its classes when it is loaded; nothing in the plug-in looks them up.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

class TDspProcessorClassList {
 public:
  // Refuses a class the list already holds: "DSP Processor registered twice! (Name)".
  template <class TProcessor>
  void Add(std::string_view Name) {
    Add(typeid(TProcessor), Name);
  }
  bool Contains(const std::type_info& Class) const;
  size_t Count() const { return FClasses.size(); }

 private:
  void Add(const std::type_info& Class, std::string_view Name);

  std::vector<std::pair<std::type_index, std::string>> FClasses;
};

TDspProcessorClassList& DspProcessors32();
TDspProcessorClassList& DspProcessors64();
