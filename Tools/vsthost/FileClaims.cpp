#include "FileClaims.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Host/HostError.h"

namespace {

std::string Folder(const std::string& Path) {
  const std::string Parent = std::filesystem::path(Path).parent_path().string();
  return Parent.empty() ? "." : Parent;
}

std::string SystemError(const std::string& What, const std::string& Path, int Error) {
  return What + " " + Path + ": " + std::strerror(Error);
}

}  // namespace

const TFileClaims::TClaim* TFileClaims::Claimed(const TIdentity& Identity) const {
  for (const TClaim& C : FClaims)
    if (C.Identity == Identity) return &C;
  return nullptr;
}

void TFileClaims::ClaimInput(const std::string& Path) {
  struct stat Status {};
  if (stat(Path.c_str(), &Status) != 0) throw EHostError(SystemError("cannot read audio file", Path, errno));
  if (S_ISDIR(Status.st_mode)) throw EHostError(SystemError("cannot read audio file", Path, EISDIR));
  FClaims.push_back({{Status.st_dev, Status.st_ino, ""}, Path, "", ""});
}

void TFileClaims::RefuseClash(const TClaim& Earlier, const std::string& Path, const std::string& Kind,
                              const std::string& Source) const {
  const std::string Spelled = Path == Earlier.Path ? "" : " (" + Path + ")";  // through a link or another spelling
  if (Earlier.Kind.empty()) {
    const std::string Whose = Source == Earlier.Path ? "its own " + Kind : "the " + Kind + " of " + Source;
    throw EHostError(Earlier.Path + " would be replaced by " + Whose + Spelled + FHint);
  }
  throw EHostError(Earlier.Path + " would be written twice, as the " + Earlier.Kind + " of " + Earlier.Source +
                   " and as the " + Kind + " of " + Source + Spelled);
}

bool TFileClaims::ClaimOutput(const std::string& Path, const std::string& Kind, const std::string& Source) {
  std::string Directory = Folder(Path);
  struct stat Status {};
  while (FFoldersToBeMade && stat(Directory.c_str(), &Status) != 0 && errno == ENOENT && Directory != ".")
    Directory = Folder(Directory);
  if (stat(Directory.c_str(), &Status) != 0) throw EHostError(SystemError("cannot write", Path, errno));
  if (access(Directory.c_str(), W_OK | X_OK) != 0) throw EHostError(SystemError("cannot write", Path, errno));
  TIdentity Identity{Status.st_dev, Status.st_ino, std::filesystem::path(Path).lexically_relative(Directory).string()};
  const bool Exists = lstat(Path.c_str(), &Status) == 0;
  if (Exists && stat(Path.c_str(), &Status) == 0) {
    if (S_ISDIR(Status.st_mode)) throw EHostError(SystemError("cannot write", Path, EISDIR));
    Identity = {Status.st_dev, Status.st_ino, ""};
  }
  if (const TClaim* Earlier = Claimed(Identity)) RefuseClash(*Earlier, Path, Kind, Source);
  if (Exists && !FForce) throw EHostError(Path + " exists; give --force to replace it" + FHint);
  FClaims.push_back({Identity, Path, Kind, Source});
  return Exists;
}
