#pragma once

// Applying one update file in a directory: the library that the update names is rebuilt as
//
//   "VEX-DATA" 03 | the update's block through its first FF (one FF added when the update
//   ends first) | every byte after the library's first FE and the filler byte after it
//
// The new library is written to "pokus.tmp", flushed to disk and then renamed over the old one,
// so the library's name holds the old file or the new one at every moment, power cuts included.
// Any failure removes "pokus.tmp" and leaves every library as it was. Both files are read in
// blocks; memory does not grow with their size. The whole step holds the folder's update lock,
// so runs in other processes wait for it or are refused.

#include "update/UpdateFiles.h"
#include "update/UpdateOutcome.h"

#include <functional>
#include <string>

// Called with 25, 50, 75 and 100 as the four parts of the work are done.
using UpdateProgress = std::function<void(int percent)>;

class UpdateApplier {
public:
    explicit UpdateApplier(UpdateFiles& files, std::size_t blockSize = 0);

    // `updateName` is a plain file name of the directory, as the file system spells it.
    UpdateOutcome apply(const std::string& updateName, const UpdateProgress& progress = {});

private:
    bool run(UpdateOutcome& outcome, const UpdateProgress& progress);

    UpdateFiles& m_files;
    std::size_t m_blockSize;
};
