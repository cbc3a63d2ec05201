#include "reply/random_pick.h"

namespace zorvan {

int firstDrawAfterSeed(unsigned seed) {
  // A linear congruential generator that keeps 15 bits of its state, as the
  // C library of the bot's first platform did; the same on every platform.
  const unsigned state = seed * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

int reduceDraw(int r, int n) {
  if (r == 0) r = n + 100;
  // Subtracting in whole steps gives what the repeated subtraction gives.
  if (r > n + 100) r -= ((r - (n + 100) + (n + 100) - 1) / (n + 100)) * (n + 100);
  if (r > n) r -= ((r - n + n - 1) / n) * n;
  return r;
}

int pickCandidateNumber(std::time_t now, int n) {
  return reduceDraw(firstDrawAfterSeed(static_cast<unsigned>(now)), n);
}

}  // namespace zorvan
