// Lets tests make the file layer's writes fail part-way, as a full disk does,
// so that every writer can be shown to leave the old file whole.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace zorvan {

// From now on, writes succeed for `budget` more bytes in all, then fail.
void failWritesAfterBytes(std::size_t budget);
// Writes succeed again.
void clearWriteFaults();

// Writes all of data to file; false on any failure, the injected one included.
bool writeBytes(std::FILE* file, std::string_view data);

}  // namespace zorvan
