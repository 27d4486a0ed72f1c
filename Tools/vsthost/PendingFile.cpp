#include "PendingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "Host/HostError.h"

namespace {

// The process's pending files and the targets committed; the lock also makes
// creating and committing one file a single step for AbandonPendingFiles.
struct TPendingList {
  std::mutex Mutex;
  std::set<std::string> Temporary;
  std::vector<std::string> Committed;
};

TPendingList& PendingList() {
  static TPendingList List;
  return List;
}

// The name a temporary file takes: hidden, beside the target, so that the
// rename stays within one file system.
std::string TemplateFor(const std::string& Target) {
  const std::size_t Slash = Target.rfind('/');
  const std::string Directory = Slash == std::string::npos ? "" : Target.substr(0, Slash + 1);
  const std::string Name = Slash == std::string::npos ? Target : Target.substr(Slash + 1);
  return Directory + "." + Name + ".vsthost-XXXXXX";
}

// mkstemp creates the file for the owner only; give it the mode a new file gets.
void GiveDefaultMode(int Descriptor) {
  const mode_t Mask = umask(0);
  umask(Mask);
  fchmod(Descriptor, 0666 & ~Mask);
}

}  // namespace

TPendingFile::TPendingFile(const std::string& Target) : FTarget(Target) {
  std::string Name = TemplateFor(Target);
  TPendingList& List = PendingList();
  const std::lock_guard Lock(List.Mutex);
  const int Descriptor = mkstemp(Name.data());
  if (Descriptor < 0) throw EHostError("cannot write " + Target + ": " + std::strerror(errno));
  GiveDefaultMode(Descriptor);
  close(Descriptor);
  FPath = Name;
  List.Temporary.insert(FPath);
}

TPendingFile::~TPendingFile() {
  if (FCommitted) return;
  TPendingList& List = PendingList();
  const std::lock_guard Lock(List.Mutex);
  std::remove(FPath.c_str());
  List.Temporary.erase(FPath);
}

void TPendingFile::Commit() {
  TPendingList& List = PendingList();
  const std::lock_guard Lock(List.Mutex);
  if (std::rename(FPath.c_str(), FTarget.c_str()) != 0)
    throw EHostError("cannot write " + FTarget + ": " + std::strerror(errno));
  FCommitted = true;
  List.Temporary.erase(FPath);
  List.Committed.push_back(FTarget);
}

std::vector<std::string> AbandonPendingFiles() {
  TPendingList& List = PendingList();
  List.Mutex.lock();  // held to the end of the process
  for (const std::string& Path : List.Temporary) std::remove(Path.c_str());
  List.Temporary.clear();
  return List.Committed;
}
