#include "PendingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HostError.h"

namespace {

// The name a temporary file takes: hidden, beside the target, so that the
// rename stays within one file system.
std::string TemplateFor(const std::string& Target) {
  const std::size_t slash = Target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : Target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? Target : Target.substr(slash + 1);
  return directory + "." + name + ".vsthost-XXXXXX";
}

// mkstemp creates the file for the owner only; give it the mode a new file gets.
void GiveDefaultMode(int Descriptor) {
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(Descriptor, 0666 & ~mask);
}

}  // namespace

TPendingFile::TPendingFile(const std::string& Target) : FTarget(Target) {
  std::string name = TemplateFor(Target);
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) throw EHostError("cannot write " + Target + ": " + std::strerror(errno));
  GiveDefaultMode(descriptor);
  close(descriptor);
  FPath = name;
}

TPendingFile::~TPendingFile() {
  if (!FCommitted) std::remove(FPath.c_str());
}

void TPendingFile::Commit() {
  if (std::rename(FPath.c_str(), FTarget.c_str()) != 0)
    throw EHostError("cannot write " + FTarget + ": " + std::strerror(errno));
  FCommitted = true;
}
