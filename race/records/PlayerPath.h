#pragma once
// The app's file places: the writable data folder and the read-only one as file-request addresses.
#include <string>

class PlayerPath {
 public:
  static std::string PPath();  // the writable data folder
  static std::string SAPath();  // SPFILE of the read-only data folder
  // "file://" + path when the runtime platform number is 0, else the path unchanged.
  static std::string SPFILE(const std::string& path);
  // Where the track editor's level store lists and reads level files: the read-only folder (as an
  // address) for built-in career tracks, else the writable folder.
  static std::string PORSPath();
};
