// A pending file written through a descriptor of our own, so that no failure
// goes unseen: every write, the flush to the device and the close are
// checked, and the first failure is kept with its cause. libsndfile writes
// through it by callbacks that must not throw, hence the kept failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "PendingFile.h"

class TOutputStream {
 public:
  // Opens the pending file for writing; throws EHostError.
  explicit TOutputStream(const TPendingFile& File);
  ~TOutputStream();
  TOutputStream(const TOutputStream&) = delete;
  TOutputStream& operator=(const TOutputStream&) = delete;

  // Write returns the bytes written, fewer after a failure; Seek and Read
  // answer as lseek and read do, -1 after a failure.
  std::int64_t Write(const void* Data, std::int64_t Bytes);
  std::int64_t Read(void* Data, std::int64_t Bytes);
  std::int64_t Seek(std::int64_t Offset, int Whence);
  std::int64_t Length();

  // The cause of the first failure so far ("No space left on device"); empty when none.
  std::string Failure() const;
  // Puts the data on the device and closes the file; throws EHostError
  // naming the target and the first failure of a write, the flush or the close.
  void Close();

 private:
  // Keeps errno as the first failure; returns -1.
  std::int64_t Fail();

  std::string FTarget;
  int FDescriptor = -1;
  int FError = 0;
};

// Writes Bytes into the pending file and closes it; throws EHostError.
void WriteWholeFile(const TPendingFile& File, const void* Data, std::size_t Bytes);
