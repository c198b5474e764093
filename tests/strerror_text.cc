// Prints the C library's text for an error number, for tests of programs
// built with another C library than the tests' own.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[]) {
  if (argc != 2)
    return 64;
  std::puts(std::strerror(std::atoi(argv[1])));
  return 0;
}
