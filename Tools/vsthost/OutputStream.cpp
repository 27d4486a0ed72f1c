#include "OutputStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Host/HostError.h"

TOutputStream::TOutputStream(const TPendingFile& File)
    : FTarget(File.Target()), FDescriptor(open(File.Path().c_str(), O_RDWR | O_TRUNC | O_CLOEXEC)) {
  if (FDescriptor < 0) throw EHostError("cannot write " + FTarget + ": " + std::strerror(errno));
}

TOutputStream::~TOutputStream() {
  if (FDescriptor >= 0) close(FDescriptor);
}

std::int64_t TOutputStream::Fail() {
  if (!FError) FError = errno ? errno : EIO;
  return -1;
}

std::int64_t TOutputStream::Write(const void* Data, std::int64_t Bytes) {
  const char* Next = static_cast<const char*>(Data);
  std::int64_t Written = 0;
  while (Written < Bytes && !FError) {
    const ssize_t Result = write(FDescriptor, Next + Written, static_cast<std::size_t>(Bytes - Written));
    if (Result < 0 && errno == EINTR) continue;
    if (Result <= 0)
      Fail();
    else
      Written += Result;
  }
  return Written;
}

std::int64_t TOutputStream::Read(void* Data, std::int64_t Bytes) {
  const ssize_t Result = read(FDescriptor, Data, static_cast<std::size_t>(Bytes));
  return Result < 0 ? Fail() : Result;
}

std::int64_t TOutputStream::Seek(std::int64_t Offset, int Whence) {
  const off_t Result = lseek(FDescriptor, Offset, Whence);
  return Result < 0 ? Fail() : Result;
}

std::int64_t TOutputStream::Length() {
  struct stat Status {};
  return fstat(FDescriptor, &Status) != 0 ? Fail() : Status.st_size;
}

std::string TOutputStream::Failure() const { return FError ? std::strerror(FError) : ""; }

void TOutputStream::Close() {
  if (fsync(FDescriptor) != 0) Fail();
  if (close(FDescriptor) != 0) Fail();
  FDescriptor = -1;
  if (FError) throw EHostError("cannot write " + FTarget + ": " + Failure());
}

void WriteWholeFile(const TPendingFile& File, const void* Data, std::size_t Bytes) {
  TOutputStream Stream(File);
  Stream.Write(Data, static_cast<std::int64_t>(Bytes));
  Stream.Close();
}
