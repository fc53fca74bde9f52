// Answers every command line, a listing request included, with a complaint.
#include <cstdio>

int main() {
  std::fputs("not a harness program\n", stderr);
  return 3;
}
