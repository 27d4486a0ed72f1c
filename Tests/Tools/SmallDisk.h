// A small tmpfs to fill up on purpose: mounted on a fresh directory inside a
// mount namespace of this test process's own (its children, the vsthost runs,
// share it; nothing outside sees it) and unmounted at the end. Mounting needs
// root; where it cannot be had, Mounted() is false and the test skips.
#pragma once

#include <cstddef>
#include <string>

class TSmallDisk {
 public:
  // Room for Pages memory pages (at least one) of file data.
  TSmallDisk(const std::string& Directory, std::size_t Pages);
  ~TSmallDisk();
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return FMounted; }
  std::string Path(const std::string& Name) const { return FDirectory + "/" + Name; }

 private:
  std::string FDirectory;
  bool FMounted = false;
};

// The pages a file of Bytes takes on the small disk.
std::size_t PagesFor(std::size_t Bytes);

#define REQUIRE_SMALL_DISK(Disk) \
  if (!(Disk).Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (it needs root)"
