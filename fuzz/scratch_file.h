// A scratch file for fuzz targets whose reader takes a path: one per process
// in the temporary folder, rewritten for every input and removed at exit.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kw::fuzz {

// The file's path, made from `name` and the process id; `name` must be the
// same on every call within a process.
inline const std::filesystem::path& ScratchFile(const char* name) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
  static const bool cleanUp = [] {
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove(file, error);
    });
    return true;
  }();
  (void)cleanUp;
  return file;
}

// Writes the input as the scratch file's whole contents.
inline const std::filesystem::path& WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
  const std::filesystem::path& file = ScratchFile(name);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (size) out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return file;
}

}  // namespace kw::fuzz
