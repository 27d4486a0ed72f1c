// An output file that appears only when it is complete: it is written under a
// temporary name beside the target and renamed over the target by Commit.
// Destroyed uncommitted, it removes the temporary file.
#pragma once

#include <string>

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
