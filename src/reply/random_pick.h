// The random choice among records that share a question.
#pragma once

#include <ctime>

namespace zorvan {

// The first number, 0 to 32767, of a 15-bit generator seeded with seed. The
// generator is reseeded with the time in seconds before every pick, so this
// is all of it that a pick uses.
int firstDrawAfterSeed(unsigned seed);

// Reduces a draw r (0 to 32767) to a candidate number 1 .. n: first subtract
// n + 100 while r > n + 100, then n while r > n; a draw of 0 counts as n + 100.
int reduceDraw(int r, int n);

// Candidate number 1 .. n for a pick made at the given time.
int pickCandidateNumber(std::time_t now, int n);

}  // namespace zorvan
