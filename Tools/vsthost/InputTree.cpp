#include "InputTree.h"

#include <sndfile.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "Host/HostError.h"

namespace {

namespace fs = std::filesystem;

using TFolderIdentity = std::pair<dev_t, ino_t>;

bool IsFolder(const std::string& Path, TFolderIdentity& Identity) {
  struct stat Status {};
  if (stat(Path.c_str(), &Status) != 0 || !S_ISDIR(Status.st_mode)) return false;
  Identity = {Status.st_dev, Status.st_ino};
  return true;
}

class TTreeWalk {
 public:
  TTreeWalk(const std::string& Skip, std::vector<TBatchInput>& Inputs) : FInputs(Inputs) { IsFolder(Skip, FSkip); }

  // Every audio file under Folder, its path under it after Prefix; false when Folder was walked before.
  bool Walk(const fs::path& Folder, const fs::path& Prefix, const TFolderIdentity& Identity) {
    if (!FVisited.insert(Identity).second) return false;
    std::vector<fs::path> Entries;
    std::error_code Error;
    for (fs::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
      Entries.push_back(It->path());
    if (Error) throw EHostError("cannot read the folder " + Folder.string() + ": " + Error.message());
    std::sort(Entries.begin(), Entries.end());
    for (const fs::path& Entry : Entries) {
      TFolderIdentity Inner;
      if (IsFolder(Entry, Inner)) {
        if (Inner != FSkip) Walk(Entry, Prefix / Entry.filename(), Inner);
      } else if (NamesAudioFile(Entry)) {
        FInputs.push_back({Entry.string(), (Prefix / Entry.filename()).string()});
      }
    }
    return true;
  }

 private:
  TFolderIdentity FSkip{};
  std::set<TFolderIdentity> FVisited;
  std::vector<TBatchInput>& FInputs;
};

}  // namespace

bool NamesAudioFile(const std::string& Path) {
  const std::string Extension = fs::path(Path).extension().string();
  if (Extension.size() < 2) return false;
  int Count = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &Count, sizeof Count);
  for (int I = 0; I < Count; ++I) {
    SF_FORMAT_INFO Info{};
    Info.format = I;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &Info, sizeof Info);
    if (strcasecmp(Extension.c_str() + 1, Info.extension) == 0) return true;
  }
  for (const char* Other : {".aif", ".mp3", ".ogg", ".opus"})  // names libsndfile's table does not give
    if (strcasecmp(Extension.c_str(), Other) == 0) return true;
  return false;
}

std::vector<TBatchInput> BatchInputs(const std::vector<std::string>& Paths, bool Recursive, const std::string& Skip) {
  std::vector<TBatchInput> Inputs;
  TTreeWalk Tree(Skip, Inputs);
  for (const std::string& Path : Paths) {
    TFolderIdentity Identity;
    if (!Recursive || !IsFolder(Path, Identity)) {
      Inputs.push_back({Path, fs::path(Path).filename().string()});
      continue;
    }
    const std::size_t Before = Inputs.size();
    if (Tree.Walk(Path, "", Identity) && Inputs.size() == Before)
      throw EHostError("no audio files in the folder " + Path);
  }
  return Inputs;
}
