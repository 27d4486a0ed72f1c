// The audio files a batch's inputs name: each file as given, and with
// --recursive every audio file under each folder given, with the path its
// output takes under the output folder.
#pragma once

#include <string>
#include <vector>

struct TBatchInput {
  std::string Path;
  std::string Relative;  // under the output folder: a file's name, or its path under the folder given
};

// Whether a path names an audio file by its extension, in any format libsndfile knows.
bool NamesAudioFile(const std::string& Path);

// The inputs in order, a folder's files sorted by path. A folder is walked
// only when Recursive (else it stays an input, which fails as one), links
// followed, each folder once (a link that loops is walked no further), and
// Skip, the output folder, left out where it lies inside one. Throws
// EHostError for a folder that cannot be read or holds no audio file.
std::vector<TBatchInput> BatchInputs(const std::vector<std::string>& Paths, bool Recursive, const std::string& Skip);
