// The files a command reads and writes, checked before any work. Files are
// told apart by identity, not by spelling: an existing file by its device
// and inode (so links and "./a.wav" are seen through), a file yet to be made
// by its folder's identity and its name. An output never replaces an input
// or another output, and replaces an existing file only when forced.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class TFileClaims {
 public:
  // Hint ends the message of an output that would replace an input or an
  // existing file. FoldersToBeMade: an output's missing folders count as
  // made, checked where the nearest existing folder above them stands.
  TFileClaims(bool Force, std::string Hint, bool FoldersToBeMade = false)
      : FForce(Force), FFoldersToBeMade(FoldersToBeMade), FHint(std::move(Hint)) {}

  // Throws EHostError when the input does not exist or is a folder.
  void ClaimInput(const std::string& Path);
  // Kind names the output ("output", "plot", "CSV") of its input Source.
  // Throws EHostError when its folder is missing or not writable, it is a
  // folder, it is a file claimed before, or it exists and is not forced.
  // Returns whether it replaces an existing file.
  bool ClaimOutput(const std::string& Path, const std::string& Kind, const std::string& Source);

 private:
  struct TIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    std::string Name;  // of a file yet to be made in the folder Device, Inode (a path under it)
    bool operator==(const TIdentity&) const = default;
  };
  struct TClaim {
    TIdentity Identity;
    std::string Path, Kind, Source;  // Kind empty: an input
  };
  const TClaim* Claimed(const TIdentity& Identity) const;
  void RefuseClash(const TClaim& Earlier, const std::string& Path, const std::string& Kind,
                   const std::string& Source) const;

  bool FForce, FFoldersToBeMade;
  std::string FHint;
  std::vector<TClaim> FClaims;
};
