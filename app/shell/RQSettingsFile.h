// RQSettingsFile: whether the settings file is one the program could have
// written, before the settings are read from it. The program writes a small
// text file of groups and "key=value" lines; anything else (a file too big
// for settings, bytes that are not text, a line that is neither, a folder, a
// device, a file that cannot be read) is not read at all but set aside:
// renamed beside itself, never deleted, so that the program starts on its
// defaults at once and the user can still look at the file. No window.
#pragma once

#include <cstddef>
#include <string>

namespace RQSettingsFile {

// No settings file the program writes comes near this size.
inline constexpr std::size_t MaxSize = std::size_t{1} << 20;

// Why the file at path is not one the program writes (Russian, to follow
// "файл настроек"), or empty when it is, or when there is none.
std::string Problem(const std::string& path);

// Renames the file at path to "<path>.поврежден-YYYYMMDD-HHMMSS" (a number
// added when that exists); the new path, or empty when it cannot be renamed
// (*error: the errno value).
std::string SetAside(const std::string& path, int* error = nullptr);

}  // namespace RQSettingsFile
