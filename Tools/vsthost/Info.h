// What a host can learn about an effect without processing audio.
#pragma once

#include <string>
#include <vector>

#include "Plugin.h"

struct TParameterInfo {
  std::string Name, Label, Display;
  float Value = 0.0f;  // normalised
  bool Automatable = false;
};

struct TCanDoAnswer {
  std::string Text;
  TVstIntPtr Answer = 0;  // 1 yes, -1 no, 0 don't know
};

struct TPluginInfo {
  std::string Path, EffectName, Vendor, Product;
  TVstInt32 Version = 0, VendorVersion = 0, VstVersion = 0, UniqueId = 0;
  TVstIntPtr Category = 0;
  TVstInt32 Flags = 0;
  int Inputs = 0, Outputs = 0, Latency = 0, TailSize = 0;
  int CurrentProgram = 0;
  std::vector<std::string> Programs;
  std::vector<TParameterInfo> Parameters;
  std::vector<TCanDoAnswer> CanDos;
};

TPluginInfo ReadInfo(const TPlugin& Plugin);

// The unique identifier as its four characters, '.' for unprintable ones.
std::string UniqueIdText(TVstInt32 Id);
std::string CategoryName(TVstIntPtr Category);
std::vector<std::string> FlagNames(TVstInt32 Flags);
