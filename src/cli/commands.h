// The commands of etabli-cli; each returns the process's exit status.
#pragma once

#include "cli/options.h"

namespace etabli::cli {

// Analyses the source, prints the program listing, writes the S19 file.
int asmCommand(const Options& options);
// Analyses the source and runs it as the step command does.
int runCommand(const Options& options);
// Analyses the source and prints its listing as a PDF file.
int printCommand(const Options& options);
// Runs many sources in parallel and writes one CSV line for each.
int batchCommand(const Options& options);

}  // namespace etabli::cli
