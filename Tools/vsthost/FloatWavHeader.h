// A float WAV header that sox reads without a warning. libsndfile writes a
// WAVE_FORMAT_EXTENSIBLE format chunk of 40 bytes; sox, having read the
// extension, takes the float sub-format for a plain float format and looks
// for that format's extension size after it, warning that the chunk misses
// it. We have libsndfile reserve a small JUNK chunk ahead of the data, and
// once the file is complete move two of its bytes to the end of the format
// chunk: the data stays where it is, and the format chunk holds the 40 bytes
// and two of padding that satisfy every reader.
#pragma once

#include <sndfile.h>

#include <string>

#include "OutputStream.h"

// Whether a libsndfile format is one whose header this fixes.
bool IsFloatWav(int Format);
// Called on a file just opened for writing, before its first sample.
void ReserveFormatChunkPadding(SNDFILE* File);
// Called on the complete file after libsndfile has closed it; throws
// EHostError when the header is not the one libsndfile wrote with the reservation.
void PadFormatChunk(TOutputStream& Stream, const std::string& Target);
