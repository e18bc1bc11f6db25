// The records of one run of the map program, owned by main.
#pragma once

#include "control/options.h"
#include "control/version.h"
#include "material/data_set.h"
#include "platform/files.h"
#include "platform/io.h"

namespace control {

struct Program {
  Program(platform::Io io, const BuildConfig& build, std::vector<std::string> arguments)
      : io(io), build(build), arguments(std::move(arguments)) {}

  platform::Io io;
  BuildConfig build;
  RunOptions options;
  material::MaterialDataSet material;
  platform::TextWriter diagnostic_file;  // open in the diagnostic build
  std::vector<std::string> arguments;    // the command line after the program name
};

// Runs the map program with the arguments that follow the program's name,
// from start-up to its end; returns the exit code.
int run_korvel(platform::Io io, const BuildConfig& build, const std::vector<std::string>& args);

}  // namespace control
