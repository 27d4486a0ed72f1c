#include "PendingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Host/HostError.h"

namespace {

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
  const int Descriptor = mkstemp(Name.data());
  if (Descriptor < 0) throw EHostError("cannot write " + Target + ": " + std::strerror(errno));
  GiveDefaultMode(Descriptor);
  close(Descriptor);
  FPath = Name;
}

TPendingFile::~TPendingFile() {
  if (!FCommitted) std::remove(FPath.c_str());
}

void TPendingFile::Commit() {
  if (std::rename(FPath.c_str(), FTarget.c_str()) != 0)
    throw EHostError("cannot write " + FTarget + ": " + std::strerror(errno));
  FCommitted = true;
}
