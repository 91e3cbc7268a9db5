// One value of an INI-style settings file, read and written the way the Windows profile
// functions do it: section and key names without regard to case, every other line of the
// file kept as it is.
#pragma once

#include <QString>

#include <optional>

namespace juv {

// A file that is not 8-bit or UTF-8 text (a NUL byte, a UTF-16 byte-order mark) counts as
// one that cannot be read; a UTF-8 byte-order mark is allowed and kept.

// The value of `key` in `section`, blanks around it removed (and one pair of enclosing
// double quotes). Nothing when the file cannot be read or holds no such key.
std::optional<QString> readIniValue(const QString& file, const QString& section,
                                    const QString& key);

// Sets `key` in `section` to `value`, creating the file, the section or the key as needed;
// a file that cannot be read is replaced by one that holds just that key. The new file is
// written beside the old one and renamed over it. False when the file cannot be written
// that way (also when its folder cannot be written); it is then left as it was.
bool writeIniValue(const QString& file, const QString& section, const QString& key,
                   const QString& value);

}  // namespace juv
