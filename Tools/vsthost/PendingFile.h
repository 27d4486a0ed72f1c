// An output file that appears only when it is complete: it is written under a
// temporary name beside the target and renamed over the target by Commit.
// Destroyed uncommitted, it removes the temporary file.
//
// The process keeps a list of its pending files, so that an interruption can
// remove them all (AbandonPendingFiles).
#pragma once

#include <string>
#include <vector>

class TPendingFile {
 public:
  // Creates the temporary file; throws EHostError when the directory cannot take it.
  explicit TPendingFile(const std::string& Target);
  ~TPendingFile();
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;

  // Where the writer writes until Commit.
  const std::string& Path() const { return FPath; }
  const std::string& Target() const { return FTarget; }
  void Commit();

 private:
  std::string FTarget, FPath;
  bool FCommitted = false;
};

// For a process about to end: removes every pending file's temporary file,
// keeps any other from being made or committed from then on, and returns the
// targets committed so far, in the order they were.
std::vector<std::string> AbandonPendingFiles();
