// A growable byte stream with a read/write position.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TMemoryStream {
 public:
  int64_t Size() const { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t NewSize);
  int64_t Position() const { return FPosition; }
  void SetPosition(int64_t NewPosition) { Seek(NewPosition, TSeekOrigin::soBeginning); }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin);

  // Read copies up to Count bytes and answers how many it copied; ReadBuffer insists on all.
  int64_t Read(void* Buffer, int64_t Count);
  void ReadBuffer(void* Buffer, int64_t Count);
  int64_t Write(const void* Buffer, int64_t Count);
  void Clear();

  const uint8_t* Memory() const { return FData.data(); }
  uint8_t* Memory() { return FData.data(); }

  template <typename T>
  T ReadValue() {
    T Value;
    ReadBuffer(&Value, sizeof(T));
    return Value;
  }
  template <typename T>
  void WriteValue(const T& Value) {
    Write(&Value, sizeof(T));
  }

 private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};
