#include "SmallDisk.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

// Once per process: a mount namespace of its own, whose mounts do not
// propagate back to the machine's.
bool OwnMountNamespace() {
  static const bool Own = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return Own;
}

std::size_t PageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace

std::size_t PagesFor(std::size_t Bytes) { return (Bytes + PageSize() - 1) / PageSize(); }

TSmallDisk::TSmallDisk(const std::string& Directory, std::size_t Pages) : FDirectory(Directory) {
  std::filesystem::create_directories(Directory);
  // size=0 would mean no limit at all.
  const std::string Options = "size=" + std::to_string(std::max<std::size_t>(Pages, 1) * PageSize());
  FMounted =
      OwnMountNamespace() && mount("tmpfs", Directory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, Options.c_str()) == 0;
}

TSmallDisk::~TSmallDisk() {
  if (FMounted) umount(FDirectory.c_str());
}
