/* The floor the programs are measured against: the least a C program that
 * prints its argument does, built with the same toolchain. */
#include <stdio.h>

int main(int argc, char *argv[]) {
  if (argc > 1)
    puts(argv[1]);
  return 0;
}
