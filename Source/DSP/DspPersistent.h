// Base chain of every DSP object: settings copied between objects of one
// family, change notification with update brackets, and a sample rate.
#pragma once

#include <cstdint>

#include "Core/Component.h"
#include "Core/Event.h"

// An object whose settings can be copied into another object.
class TPersistent : public TObject {
 public:
  virtual ~TPersistent() = default;
  // Takes over Source's settings; refused with EConvertError for unrelated objects.
  void Assign(const TPersistent& Source) { Source.AssignTo(*this); }

 protected:
  TPersistent() = default;
  TPersistent(const TPersistent&) = default;
  TPersistent& operator=(const TPersistent&) = default;
  virtual void AssignTo(TPersistent& Dest) const;
};

class TNotifiablePersistent : public TPersistent {
 public:
  // Called with the object as Sender.
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

  // Calls OnChange unless an update bracket is open.
  virtual void Changed();
  virtual void BeginUpdate();
  // Closes a bracket; changes suppressed inside it are not reported afterwards.
  virtual void EndUpdate();

 protected:
  void AssignTo(TPersistent& Dest) const override;

 private:
  int32_t FUpdateCount = 0;
  TNotifyEvent FOnChange;
};

// Marks DSP objects.
class TDspPersistent : public TNotifiablePersistent {};

class TDspSampleRatePersistent : public TDspPersistent {
 public:
  double SampleRate() const { return FSampleRate; }
  // 0 is refused with "Invalid Samplerate!"; a negative rate is stored as its magnitude.
  void SetSampleRate(double Value);

 protected:
  virtual void SampleRateChanged();
  void AssignTo(TPersistent& Dest) const override;

  double FSampleRate = 44100;
};
